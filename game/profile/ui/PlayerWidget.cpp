/*
 * Draws the profile into the badge's labels and images and moves the experience bar from the
 * values last shown to the current ones. OnEnable makes the first draw and then listens, so later
 * draws come from events. Refresh hands the bar to RefreshExperience, which starts the animation
 * when recorded and current values differ; the animation records the new values as it ends, which
 * settles that difference. A release of the held button hides or shows the tooltip, and a routine
 * takes it down after its show time. The avatar art and the checked levels are static, shared by
 * the widgets.
 */
#include "profile/ui/PlayerWidget.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "backend/client/VuPlayFabClient.h"
#include "core/base/TextFormat.h"
#include "core/events/EventParamsInfo.h"
#include "core/events/VuEvents.h"
#include "core/localization/ILocalizer.h"
#include "core/text/VuTextTools.h"
#include "engine/frame/Time.h"
#include "engine/platform/Application.h"
#include "engine/resources/Prototype.h"
#include "engine/resources/Resources.h"
#include "profile/PlayerInfo.h"
#include "profile/ProfileSeams.h"
#include "ui/manager/VuUIManager.h"

namespace Zeph {

namespace {

std::string Localize(const char* key) {
    const auto& localizer = Hexling::Core::VuTextTools::localizer;
    return localizer ? localizer->Translate(key) : std::string(key);
}

std::string Whole(double value) { return Hexling::Core::FormatNumber(value, "N0"); }

}  // namespace

// The seam is built on the first call, so art can be installed before a widget exists.
Hexling::Core::Seam<IPlayerAvatarArt>& PlayerWidget::avatarArt() {
    static Hexling::Core::Seam<IPlayerAvatarArt> seam;
    return seam;
}

std::set<int>& PlayerWidget::levelUpsChecked() {
    static std::set<int> levels;
    return levels;
}

double PlayerWidget::ExperienceNeeded(int level) {
    const auto* campaign = ProfileSeams::campaign().get();
    // Without a campaign the need is 2147483647, so 500 experience fills about 0.0000002 of the
    // bar: it looks empty, and nothing is divided by zero.
    return campaign ? campaign->ExperienceNeededForLevel(level) : static_cast<double>(std::numeric_limits<std::int32_t>::max());
}

PlayerWidget* PlayerWidget::CreateIn(Engine::SceneObject& parent) {
    const auto prototype = Engine::Resources::Load<Engine::Prototype>(TEMPLATE_PATH);
    Engine::SceneObject* object = prototype ? prototype->Instantiate(&parent) : nullptr;
    return object ? object->GetComponent<PlayerWidget>() : nullptr;
}

void PlayerWidget::OnEnable() {
    // A second enable returns here; otherwise it would add another set of listeners and press
    // handlers.
    if (m_listening) return;
    m_listening = true;
    Refresh();
    RefreshConnectionStatus();
    using Hexling::Core::VuEvents;
    for (const char* event : {"nameChanged", "avatarChange", "currencyUpdated", "carousalEdited"})
        VuEvents::RegisterEventListener(event, *this, [this] { Refresh(); });
    VuEvents::RegisterEventListener("deckEditedOrCreated", *this,
                                    [this](const Hexling::Core::EventParamsInfo& parameters) { DeckChangedEvent(parameters); });
    for (const char* event : {"PlayFabIDChanged", "PlayFabAuthenticationSourceLinked", "PlayFabReconnectedAccount"})
        VuEvents::RegisterEventListener(event, *this, [this] { RefreshConnectionStatus(); });
    if (auto* held = buttonHeld.Get()) {
        // The handlers hold a Ref and look the widget up at call time, so a press that arrives
        // after the widget is gone does nothing.
        const Engine::Ref<Engine::Component> self(this);
        held->PointerDownEvent.push_back([self] {
            if (auto* widget = static_cast<PlayerWidget*>(self.Get())) widget->ButtonHeldDown();
        });
        std::vector<Pemble::Unity::UI::OnButtonHeld::Event*> releases{&held->LongPressEvent};
        if (!tooltipOnLongPressOnly) releases.push_back(&held->ShortPressEvent);
        for (auto* release : releases)
            release->push_back([self] {
                if (auto* widget = static_cast<PlayerWidget*>(self.Get())) widget->ButtonHeldUp();
            });
    }
}

void PlayerWidget::Awake() {
    VuBaseMonoBehaviour::Awake();
    if (auto* button = nameChangeButton.Get()) {
        const Engine::Ref<Engine::Component> self(this);
        m_nameChange = button->onClick.Connect([self] {
            if (auto* widget = static_cast<PlayerWidget*>(self.Get())) widget->OpenNameChangeDialog();
        });
    }
}

// The network state is asked for and not listened to, so gaining or losing focus is a moment to
// read it again.
void PlayerWidget::OnApplicationFocus(bool) { RefreshConnectionStatus(); }

void PlayerWidget::Refresh() {
    const auto profile = PlayerInfo::GetAsIs();
    if (!profile) return;
    if (auto* label = playerNameLabel.Get()) {
        const auto client = Hexling::Unity::VuPlayFabClient::last();
        // A name known from an earlier login is enough to show it offline; with neither, the label
        // shows the localized placeholder.
        const bool hasName = (client && client->isLoggedIn()) || profile->lastKnownPlayerName.has_value();
        label->setText(hasName ? profile->playerName() : Localize("player_no_name_name"));
    }
    if (auto* label = levelLabel.Get()) label->setText(Whole(profile->playerLevel()));
    if (auto* image = avatarImage.Get()) {
        if (auto* art = avatarArt().get()) {
            // No picture for the id leaves the image as it was.
            if (auto sprite = art->AvatarSprite(profile->chosenAvatar.AsString())) image->setSprite(std::move(sprite));
        }
    }
    RefreshExperience();
    if (auto* holder = powerLevelObj.Get()) {
        if (auto* label = powerLevelLabel.Get()) label->setText(Whole(profile->GetDeckPowerForCurrentDeck()));
        holder->SetActive(profile->showDeckPower);
    }
}

void PlayerWidget::RefreshExperience() {
    const auto profile = PlayerInfo::GetAsIs();
    if (!profile) return;
    const double needed = ExperienceNeeded(profile->lastLevel);
    // The bar starts from the recorded values: lastExp 40 of 100 needed gives 0.4, and the
    // animation then carries it to the current share, say 0.7. A need of 0 gives an empty bar
    // instead of a division by zero.
    if (auto* bar = expFillImage.Get()) bar->setFillAmount(profile->lastExp == 0 || needed <= 0 ? 0.0f : static_cast<float>(profile->lastExp / needed));
    const bool changed = profile->lastLevel != profile->playerLevel() || profile->lastExp != profile->Experience();
    // A running animation is not started twice. It keeps its own fill, so the value set just above
    // lasts until its next step.
    if (changed && !m_animation.isRunning()) m_animation = StartCoroutine(AnimateExperience(), "PlayerWidget.AnimateExperience");
}

Engine::Routine PlayerWidget::AnimateExperience() {
    auto delay = Engine::WaitForSeconds(ANIMATION_DELAY_SECONDS);
    co_yield delay;
    // Fetched after the delay, because the profile may have changed or gone while the routine
    // waited.
    auto profile = PlayerInfo::GetAsIs();
    auto* bar = expFillImage.Get();
    if (!profile) co_return;
    const int fromLevel = profile->lastLevel;
    auto fraction = [&profile](int level) {
        const double needed = ExperienceNeeded(level);
        return needed > 0 ? static_cast<float>(profile->Experience() / needed) : 0.0f;
    };
    float fill = bar ? bar->fillAmount() : 0.0f;
    float progress = fraction(fromLevel);
    // The fill grows by the frame's seconds, so a whole bar takes about one second and 0.4 to 0.7
    // about 0.3 seconds. A target below the present fill skips the loop, and the bar jumps to it.
    while (progress >= fill) {
        fill = std::min(1.0f, fill + Engine::Time::deltaTime());
        if (bar) bar->setFillAmount(fill);
        if (fill >= 1.0f) {
            // Another widget may have checked this level already: one check per level.
            if (levelUpsChecked().insert(fromLevel).second) {
                if (auto* campaign = ProfileSeams::campaign().get()) campaign->CheckForLevelUp();
            }
            fill = 0.0f;
            // Worked out after the level-up check, so it uses the experience that the check
            // leaves: 20 of 200 needed for the next level gives 0.1, filled from 0.
            progress = fraction(fromLevel + 1);
            while (progress >= fill) {
                fill += Engine::Time::deltaTime();
                if (bar) bar->setFillAmount(std::min(1.0f, fill));
                co_yield nullptr;
            }
            break;
        }
        co_yield nullptr;
    }
    if (bar) bar->setFillAmount(progress);
    // Recorded at the end: equal values tell RefreshExperience that nothing is left to animate. A
    // run cut short before this leaves them unequal, so a later refresh starts it again.
    profile->lastExp = profile->Experience();
    profile->lastLevel = profile->playerLevel();
    co_yield nullptr;
}

void PlayerWidget::DeckChangedEvent(const Hexling::Core::EventParamsInfo&) { Refresh(); }

void PlayerWidget::RefreshConnectionStatus() {
    auto* icon = connectionStatusImage.Get();
    if (!icon) return;
    const auto client = Hexling::Unity::VuPlayFabClient::last();
    const bool connected = Engine::Application::internetReachability() != Engine::NetworkReachability::NotReachable && client && client->isLoggedIn();
    icon->setSprite(connected ? connectedSprite : notConnectedSprite);
}

void PlayerWidget::ButtonHeldUp() {
    auto manager = Pemble::Unity::UI::VuUIManager::Get();
    const auto profile = PlayerInfo::GetAsIs();
    if (!manager || !profile) return;
    // Done ahead of the flag test, so a release closes the tooltips of this category even when no
    // new one follows.
    manager->DespawnCategory("tooltip");
    if (m_tooltipSpawned) return;           // this release hid the tooltip that was showing
    if (expToolTip.prefabPath.empty()) return;   // no tooltip is authored for this widget
    const auto* anchor = tooltipAnchor.Get() ? tooltipAnchor.Get() : transform();
    const Engine::Vector3 at = anchor ? anchor->position() : Engine::Vector3{};
    // These are the recorded values, the ones RefreshExperience draws, and not the profile's
    // current experience.
    const Hexling::Core::Localization::ILocalizer::Numbers numbers{{"currentExp", profile->lastExp},
                                                                 {"requiredExp", ExperienceNeeded(profile->lastLevel)}};
    const auto& localizer = Hexling::Core::VuTextTools::localizer;
    Hexling::Core::EventParamsInfo parameters;
    parameters.Set("tooltip_anchor_position", Engine::Vector2{at.x, at.y});
    parameters.Set("tooltip_text", localizer ? localizer->Translate("player_exp_tooltip", {}, numbers) : std::string("player_exp_tooltip"));
    parameters.Set("tooltip_override_orientation", overrideOrientation);
    if (overrideOrientation) parameters.Set("tooltip_orientation", static_cast<int>(tooltipOrientation));
    m_tooltipHandle = manager->Spawn(expToolTip.data(), parameters);
    if (!m_tooltipHandle) return;
    m_tooltipSpawned = true;
    // The routine takes its own copy of the handle, so it closes this tooltip and not one spawned
    // later.
    StartCoroutine(HideTooltipAfterShowTime(m_tooltipHandle, expToolTip.showTime), "PlayerWidget.HideTooltip");
}

Engine::Routine PlayerWidget::HideTooltipAfterShowTime(Pemble::Unity::UI::VuUIHandlePtr handle, float seconds) {
    auto shown = Engine::WaitForSeconds(seconds);
    co_yield shown;
    // The tooltip may have been closed before its time ran out; the flag is cleared either way.
    if (handle && handle->isAlive()) {
        if (auto manager = Pemble::Unity::UI::VuUIManager::Get()) manager->DespawnHandle(handle);
    }
    m_tooltipSpawned = false;
}

void PlayerWidget::OpenNameChangeDialog() {
    if (auto manager = Pemble::Unity::UI::VuUIManager::Get()) manager->Spawn(NAME_CHANGE_POPUP);
}

}  // namespace Zeph
