/*
 * Shows a paragon's portrait, icon, name, badge and health, and opens its battle popup on a tap.
 * The Initialize overloads lead into one another: an instance is stored first, and the view drawn
 * is then the instance's current one. Portraits and icons arrive through callbacks, which a
 * request number ties to the latest call. Once an instance has been set, events keep the health
 * and the tap state up to date.
 */
#include "cards/ui/ParagonWidget.h"

#include "campaign/CampaignManager.h"
#include "cards/CardModelSeams.h"
#include "cards/CharacterManager.h"
#include "cards/ui/CardKitText.h"
#include "core/assets/VuAssetLoader.h"
#include "core/events/VuEvents.h"
#include "engine/frame/Time.h"
#include "engine/ui/controls/Button.h"
#include "profile/PlayerInfo.h"
#include "rules/tuning/VuStaticVariables.h"
#include "ui/manager/VuUIManager.h"

namespace Zeph {

namespace {
// A null sprite leaves the present one in place, so a failed load never blanks an image.
void SetSprite(Engine::UI::Image* image, std::shared_ptr<Engine::Sprite> sprite) {
    if (image && sprite) image->setSprite(std::move(sprite));
}
void SetAlpha(Engine::UI::Image* image, float alpha) {
    if (!image) return;
    auto color = image->color();
    color.a = alpha;
    image->setColor(color);
}
void Show(Engine::Component* component, bool shown) {
    if (component) component->sceneObject()->SetActive(shown);
}
}  // namespace

// One seam shared by all paragon widgets, created on the first call.
Hexling::Core::Seam<const IParagonBattleSides>& ParagonWidget::battleSides() {
    static Hexling::Core::Seam<const IParagonBattleSides> seam;
    return seam;
}

void ParagonWidget::Awake() {
    VuBaseMonoBehaviour::Awake();
    if (auto* button = sceneObject()->GetComponent<Engine::UI::Button>()) {
        // The listener holds a Ref, so a click that comes after the widget is gone does nothing.
        const Engine::Ref<ParagonWidget> self(this);
        button->onClick.AddListener([self] {
            if (auto* widget = self.Get()) widget->SpawnParagonBattlePopup();
        });
    }
}

void ParagonWidget::OnDestroy() {
    m_instance.reset();
    VuBaseMonoBehaviour::OnDestroy();
}

bool ParagonWidget::isPvpSide() const {
    // Only the paragon of a live battle can stand for a PvP side; in menus the widget never is.
    if (!m_instance || !CardModelSeams::IsBattleLive()) return false;
    // An installed seam has the last word; the campaign's combat type is only asked without one,
    // and no campaign means no PvP.
    if (const auto* sides = battleSides().get()) return sides->IsPvpBattle();
    const auto campaign = CampaignManager::Get();
    return campaign && campaign->combatType() == CombatType::PVP;
}

void ParagonWidget::Initialize(const ParagonView& paragonView) {
    auto catalogue = CharacterManager::Get();
    // Each call takes a new number and a callback only acts if its number is still the latest. If
    // call 1 is answered after call 2 began, m_request is 2 and the late picture is dropped.
    const int request = ++m_request;
    const Engine::Ref<ParagonWidget> self(this);
    auto current = [self, request]() -> ParagonWidget* {
        auto* widget = self.Get();
        return widget && widget->m_request == request ? widget : nullptr;
    };
    if (avatar && catalogue) {
        // A fade of an earlier request would keep showing that paragon's portrait.
        if (m_fade) StopCoroutine(m_fade);
        m_fade = {};
        // Tells whether the loader answered before returning. It is shared because the callback
        // may outlive this function.
        auto answered = std::make_shared<bool>(false);
        catalogue->LoadParagonImage(paragonView, [current, answered](std::shared_ptr<Engine::Sprite> sprite) {
            *answered = true;
            auto* widget = current();
            if (!widget) return;
            if (!sprite) {
                SetAlpha(widget->avatar.Get(), 1.0f);   // none came: the current one stays, shown
                return;
            }
            if (widget->animateInParagonImage) {
                if (widget->m_fade) widget->StopCoroutine(widget->m_fade);
                widget->m_fade = widget->StartCoroutine(widget->FadeIn(std::move(sprite)), "ParagonWidget.FadeIn");
            } else {
                SetSprite(widget->avatar.Get(), std::move(sprite));
                // Needed because the portrait may have been made transparent while the picture was
                // on its way.
                SetAlpha(widget->avatar.Get(), 1.0f);
            }
        });
        // On its way: the portrait shown is another paragon's, so it goes out until this one comes.
        if (!*answered) SetAlpha(avatar.Get(), 0.0f);
    }
    if (paragonIcon && catalogue) {
        catalogue->LoadParagonIcon(paragonView, [current](std::shared_ptr<Engine::Sprite> sprite) {
            if (auto* widget = current()) SetSprite(widget->paragonIcon.Get(), std::move(sprite));
        });
    }
    if (auto* image = background.Get()) SetSprite(image, Hexling::Core::VuAssetLoader::LoadAsset<Engine::Sprite>(paragonView.backgroundID()));
    const auto& definition = paragonView.cardData();
    const std::string name = CardKitText::Translate(definition.nameLocalizationKey);
    if (auto* label = nameLabel.Get()) label->setText(name);
    if (auto* label = shortenNameLabel.Get()) label->setText(name);
    if (auto* badge = factionIcon.Get()) {
        const auto* team = catalogue ? catalogue->GetTeamData(definition.team) : nullptr;
        // The faction badge needs a known team and no PvP side; otherwise the badge goes and an
        // opponent's widget shows the player avatar instead.
        if (team && !isPvpSide()) {
            SetSprite(badge, Hexling::Core::VuAssetLoader::LoadAsset<Engine::Sprite>(team->teamIconPathLowQuality));
            Show(badge, true);
            if (auto* player = playerIconObj.Get()) player->SetActive(false);
        } else {
            Show(badge, false);
            if (auto* player = playerIconObj.Get(); player && !isPlayer) {
                player->SetActive(true);
                const auto* sides = battleSides().get();
                if (catalogue) SetSprite(playerIcon.Get(), catalogue->LoadPlayerAvatar(sides ? sides->OpponentAvatarID() : std::string()));
            }
        }
    }
    // Runs after the badge step and overrides it: the local player's widget shows the chosen
    // avatar even where the faction badge was just switched on.
    if (isPlayer) {
        Show(factionIcon.Get(), false);
        if (auto* player = playerIconObj.Get()) {
            player->SetActive(true);
            const auto profile = PlayerInfo::Get();
            if (catalogue && profile) SetSprite(playerIcon.Get(), catalogue->LoadPlayerAvatar(profile->chosenAvatar.AsString()));
        }
    }
}

// Once an instance is held, the argument is ignored and the instance's current view is drawn; the
// data alone is used only without one.
void ParagonWidget::Initialize(const ParagonDataPtr& paragonData) {
    if (m_instance) {
        Initialize(m_instance->GetCurrentParagonView());
        return;
    }
    if (!paragonData) return;
    Initialize(ParagonView(paragonData, 0));
}

void ParagonWidget::Initialize(std::shared_ptr<ParagonInstance> paragonInstance) {
    // Stored before the call below, which relies on it to draw the instance's view. Passing null
    // drops the old instance and leaves the display as it was.
    m_instance = std::move(paragonInstance);
    if (!m_instance) return;
    Initialize(m_instance->paragonData);
    RefreshHealth();
    // Registered once per widget, so initializing again does not make each event fire twice. The
    // handlers read m_instance when they run and so follow a later instance.
    if (!m_listening) {
        m_listening = true;
        Hexling::Core::VuEvents::RegisterEventListener("paragonHealthChanged", *this, [this] { AnimateHealthChange(); });
        for (const char* event : {"unlockTutorialContent", "temporarilyLockContent", "unlockTemporaryContent", "receivedContentLock"})
            Hexling::Core::VuEvents::RegisterEventListener(event, *this, [this] { RefreshTapState(); });
    }
    // A battle paragon whose tap would open nothing (its details locked, or the start paragon)
    // takes no presses.
    RefreshTapState();
}

void ParagonWidget::RefreshHealth() {
    if (!m_instance) return;
    m_healthValue = m_instance->health();
    bool below = false;
    if (const auto& data = m_instance->paragonData) {
        const int level = m_instance->upgradeLevel;
        // The level is checked against the table before it is used as an index. With health values
        // 30 and 35, level 1 and 33 health the label turns red, as 33 is below 35; a level outside
        // the table leaves it white.
        if (level >= 0 && level < static_cast<int>(data->health.size()) && data->health[static_cast<std::size_t>(level)].hasValue)
            below = m_healthValue < data->health[static_cast<std::size_t>(level)].value;
    }
    if (auto* counter = healthAnimator.Get()) counter->Initialize(m_healthValue);
    if (auto* label = healthReadout.Get()) {
        label->setColor(below ? Engine::Color::red() : Engine::Color::white());
        label->setText(CardKitText::N0(m_healthValue));
    }
}

void ParagonWidget::AnimateHealthChange() {
    // The listener stays registered after a null instance is set, so the instance is tested here
    // as well.
    if (auto* counter = healthAnimator.Get(); counter && m_instance) counter->SetNumberValue(m_instance->health());
}

// Call it after Initialize, which writes the paragon's name into the same label. An empty name
// keeps that one.
void ParagonWidget::SetPlayerName(const std::string& playerName) {
    if (auto* label = nameLabel.Get(); label && !playerName.empty()) {
        label->supportRichText = false;   // a name players chose is plain text
        label->setText(playerName);
    }
}

// The single rule for taps, used for both the button's state and the click itself. Without a
// profile no lock applies, but an instance with data is required.
bool ParagonWidget::OpensBattlePopup() const {
    const auto profile = PlayerInfo::Get();
    if (profile && !profile->IsContentUnlocked("CardDetails", true)) return false;
    if (!m_instance || !m_instance->paragonData) return false;
    if (Pemble::Core::VuStaticVariables::exists()) {
        const auto start = (*Pemble::Core::VuStaticVariables::instance()).GetString("startParagon");
        if (start && *start == m_instance->paragonData->id) return false;
    }
    return true;
}

void ParagonWidget::RefreshTapState() {
    if (auto* button = sceneObject()->GetComponent<Engine::UI::Button>()) button->SetInteractable(OpensBattlePopup());
}

void ParagonWidget::SpawnParagonBattlePopup() {
    // Asked again on the click, since a lock may have changed since the button was last refreshed.
    if (!OpensBattlePopup()) return;
    auto manager = Pemble::Unity::UI::VuUIManager::Get();
    // A popup that is already open is not spawned a second time.
    if (!manager || manager->IsIDSpawned(PARAGON_BATTLE_POPUP)) return;
    Hexling::Core::EventParamsInfo arguments;
    arguments.Set("Instance", m_instance);
    manager->Spawn(PARAGON_BATTLE_POPUP, arguments);
}

Engine::Routine ParagonWidget::FadeIn(std::shared_ptr<Engine::Sprite> sprite) {
    auto* image = avatar.Get();
    if (!image) co_return;
    // Made transparent before the sprite is swapped, so the new portrait is not seen at full
    // strength first.
    image->setColor(Engine::Color{1, 1, 1, 0});
    image->setSprite(std::move(sprite));
    float elapsed = 0.0f;
    // With a length of 0.5 seconds and frames of 0.1, alpha climbs 0.2, 0.4 and so on to 1. A
    // length of 0 skips the loop, and with it the division, and shows the portrait at once.
    while (elapsed < paragonInAnimSeconds) {
        auto frame = Engine::WaitForNextFrame{};
        co_yield frame;
        elapsed += Engine::Time::deltaTime();
        // Fetched again after each wait, because the image may have been destroyed in the
        // meantime.
        if (auto* shown = avatar.Get()) shown->setColor(Engine::Color{1, 1, 1, std::min(1.0f, elapsed / paragonInAnimSeconds)});
    }
    if (auto* shown = avatar.Get()) shown->setColor(Engine::Color::white());
}

}  // namespace Zeph
