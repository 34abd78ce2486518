#include "battle/screens/TeamSkillPopup.h"

#include <cmath>

#include "cards/CharacterManager.h"
#include "cards/EnumText.h"
#include "cards/ParagonInstance.h"
#include "cards/ui/PickySorter.h"
#include "core/assets/VuAssetLoader.h"
#include "core/events/VuEvents.h"
#include "engine/frame/Time.h"
#include "engine/resources/Prototype.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "rules/tuning/VuStaticVariables.h"
#include "ui/localization/VuLocalizationManager.h"

namespace Zeph {

namespace {

std::shared_ptr<Engine::Sprite> LoadIcon(const std::string& path) {
    return path.empty() ? nullptr : Hexling::Core::VuAssetLoader::LoadAsset<Engine::Sprite>(path);
}

void SetIcon(const Engine::Ref<Engine::UI::Image>& image, const std::string& path) {
    auto* target = image.Get();
    if (target == nullptr) return;
    if (auto sprite = LoadIcon(path)) target->setSprite(std::move(sprite));
}

void Show(Engine::Component* component, bool shown) {
    if (component && component->sceneObject()) component->sceneObject()->SetActive(shown);
}

}  // namespace

// ---- a card slot ----

void TeamSkillCardEntry::Initialize(const std::shared_ptr<CardInstance>& card, bool animateDownwards, bool isLastCard) {
    if (auto* layout = layoutElement.Get()) layout->normalizedSpacing = isLastCard ? lastWidth : notLastWidth;
    const auto catalogue = CharacterManager::GetAsIs();
    if (cardImage.Get() == nullptr || !catalogue || !card || !card->data()) return;
    const Engine::Ref<TeamSkillCardEntry> self(this);
    catalogue->LoadCardImage(*card->data(), [self, animateDownwards](std::shared_ptr<Engine::Sprite> sprite) {
        auto* entry = self.Get();
        if (entry == nullptr) return;
        if (auto* image = entry->cardImage.Get(); image && sprite) image->setTexture(sprite->texture());
        if (auto* animator = entry->animator.Get()) animator->Play(animateDownwards ? "FallDown" : "FallUp");
    });
}

// ---- a skill row ----

void TeamSkillListEntry::Initialize(const SkillData& skillData, int intensity, int) {
    SetIcon(skillIcon, skillData.icon);
    if (auto* label = skillLabel.Get(); label && intensity > 0) {
        const auto localizer = Pemble::Unity::VuLocalizationManager::localizer();
        label->setText(localizer ? localizer->FormatInteger(intensity, "N0") : std::to_string(intensity));
    }
    const bool all = CharacterManager::IsSkillAll(skillData.id);
    if (all) {
        Show(allLabel.Get(), true);
        Show(allBorder.Get(), true);
        Show(hexBorder.Get(), false);
    } else {
        Show(allBorder.Get(), false);
    }
}

// ---- the popup ----

void TeamSkillPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    StartCoroutine(Animate(), "TeamSkillPopup.Animate");
}

void TeamSkillPopup::Update() {
    currentUVPos += Engine::Time::deltaTime() * UVSpeed;
    if (currentUVPos > 5.0f) currentUVPos = 0.0f;
    if (auto* lines = animeLines.Get()) lines->uvRect = Engine::Rect{currentUVPos, 0.0f, 1.0f, 1.0f};
}

std::vector<std::shared_ptr<CardInstance>> TeamSkillPopup::SortCards(const std::vector<std::shared_ptr<CardInstance>>& cards) const {
    using Pemble::Unity::Experimental::VuPickableContainer;
    using Pemble::Unity::Experimental::VuPickyItem;
    const std::size_t n = std::min(cards.size(), cardEntries.size());
    std::vector<PickyCardInstance> items;
    std::vector<PickableCardContainer> slots;
    items.reserve(n);
    slots.reserve(n);
    std::vector<VuPickyItem*> itemPointers;
    std::vector<VuPickableContainer*> slotPointers;
    for (std::size_t i = 0; i < n; ++i) {
        items.emplace_back(cards[i]);
        slots.emplace_back(static_cast<CardMaskPreference>(1 << (i % 4)));
    }
    for (auto& item : items) itemPointers.push_back(&item);
    for (auto& slot : slots) slotPointers.push_back(&slot);
    std::vector<std::shared_ptr<CardInstance>> sorted;
    sorted.reserve(n);
    for (auto* chosen : Pemble::Unity::Experimental::VuPickySorter::Sort(itemPointers, slotPointers))
        if (auto* card = static_cast<PickyCardInstance*>(chosen)) sorted.push_back(card->cardInstance);
    return sorted;
}

void TeamSkillPopup::InitializeWithCards(const std::vector<std::shared_ptr<CardInstance>>& cards) {
    if (auto* row = cardContainer.Get(); row && !cards.empty() && cardContainerHeights.size() >= cards.size())
        row->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, cardContainerHeights[cards.size() - 1]);
    StartCoroutine(DelayedStart(cards), "TeamSkillPopup.DelayedStart");
}

Engine::Routine TeamSkillPopup::DelayedStart(std::vector<std::shared_ptr<CardInstance>> cards) {
    for (std::size_t i = 0; i < cardEntries.size(); ++i) Show(cardEntries[i].Get(), i < cards.size());
    for (std::size_t i = 0; i < cardEntries.size() && i < cards.size(); ++i) {
        auto wait = Engine::WaitForSeconds(0.1f);
        co_yield wait;
        if (auto* entry = cardEntries[i].Get()) entry->Initialize(cards[i], i % 2 == 0, i + 1 == cards.size());
    }
}

void TeamSkillPopup::ShowSkillList(const std::vector<CardSkill>& skills) {
    const auto catalogue = CharacterManager::GetAsIs();
    for (std::size_t k = 0; k < skills.size(); ++k) {
        TeamSkillListEntry* row = k < skillListEntries.size() ? skillListEntries[k].Get() : nullptr;
        if (row == nullptr) {
            auto* parent = skillListContainer.Get();
            const auto layout = skillListPrefab.empty() ? nullptr : Engine::Resources::Load<Engine::Prototype>(skillListPrefab);
            auto* object = layout && parent ? layout->Instantiate(parent->sceneObject()) : nullptr;
            row = object ? object->GetComponent<TeamSkillListEntry>() : nullptr;
            if (row == nullptr) return;
            if (k < skillListEntries.size()) skillListEntries[k] = row;
            else skillListEntries.emplace_back(row);
        }
        const auto definition = catalogue ? catalogue->GetSkillData(skills[k].skillID) : nullptr;
        if (definition) row->Initialize(*definition, skills[k].skillIntesity, skills[k].coolDown);
    }
}

Engine::Routine TeamSkillPopup::Animate() {
    const auto cards = SortCards(arguments.GetParameter<std::vector<std::shared_ptr<CardInstance>>>(ARG_CARD_INSTANCES, {}));
    InitializeWithCards(std::vector<std::shared_ptr<CardInstance>>(cards));
    const auto skillsOf = [this](const char* name) -> std::optional<std::vector<CardSkill>> {
        if (arguments.Get(std::string_view(name)) == nullptr) return std::nullopt;
        return arguments.GetParameter<std::vector<CardSkill>>(name, {});
    };
    const auto before = skillsOf(ARG_SKILLS_BEFORE_BONUS);
    const auto after = skillsOf(ARG_SKILLS_AFTER_BONUS);
    auto* paragon = arguments.GetParameter<ParagonInstance*>(ARG_PARAGON_INSTANCE, nullptr);
    const auto side = arguments.GetParameter<PlayerTeam>("playerTeam", PlayerTeam::HomeTeam);
    const auto team = arguments.GetParameter<CardTeam>("cardTeam", CardTeam::None);

    if (auto* lines = animeLines.Get()) {
        const auto& background = side == PlayerTeam::AwayTeam ? awayTeamBG : playerTeamBG;
        if (background) lines->setTexture(background->texture());
    }
    const auto catalogue = CharacterManager::GetAsIs();
    const TeamData* record = catalogue ? catalogue->GetTeamData(EnumName(team)) : nullptr;
    if (auto* title = teamSkillTitle.Get()) {
        const auto localizer = Pemble::Unity::VuLocalizationManager::localizer();
        const std::string name = record && localizer ? localizer->Translate(record->team_loc) : std::string();
        if (localizer) title->setText(localizer->Translate("team_skill_popup_label", {{"cardTeam", name}}));
    }
    if (record) SetIcon(teamIcon, record->teamIconPathHighQuality);

    const bool hasAfter = after && !after->empty();
    const bool hasBefore = before && !before->empty();
    if (hasAfter) Hexling::Core::VuEvents::DispatchEvent("eventPlayOneShot", std::string("ATTACK_Team_Leader"));
    else if (hasBefore) Hexling::Core::VuEvents::DispatchEvent("eventPlayOneShot", std::string("ATTACK_Team"));

    if (hasBefore) ShowSkillList(*before);
    auto settle = Engine::WaitForSeconds(0.6f);
    co_yield settle;

    if (paragon != nullptr) {
        auto done = std::make_shared<bool>(false);
        if (catalogue) {
            const Engine::Ref<TeamSkillPopup> self(this);
            catalogue->LoadParagonImage(paragon->GetCurrentParagonView(), [self, done](std::shared_ptr<Engine::Sprite> sprite) {
                *done = true;
                auto* popup = self.Get();
                auto* image = popup ? popup->paragonImage.Get() : nullptr;
                if (image == nullptr || !sprite) return;
                image->setSprite(std::move(sprite));
                image->sceneObject()->SetActive(true);   // the template keeps the empty portrait hidden
            });
        }
        // A portrait that never comes holds the popup only so long.
        const float deadline = Engine::Time::time() + kArtTimeout;
        auto portrait = Engine::WaitUntil([done, deadline] { return *done || Engine::Time::time() > deadline; });
        co_yield portrait;
        auto pause = Engine::WaitForSeconds(0.2f);
        co_yield pause;
        if (auto* animator = paragonAnimator.Get()) {
            animator->SetEnabled(true);
            animator->Play("AnimateIn");
            if (auto* banner = bonusAnimator.Get()) {
                banner->SetEnabled(true);
                banner->Play("AnimateIn");
            }
            auto entrance = Engine::WaitForSeconds(1.0f);
            co_yield entrance;
        }
    }
    if (hasAfter) ShowSkillList(*after);

    const auto table = Pemble::Core::VuStaticVariables::instance();
    const float close = table ? table->GetFloat("teamSkillCloseTime") : std::nanf("");
    auto hold = Engine::WaitForSeconds(std::isfinite(close) ? close : 0.0f);
    co_yield hold;
    Despawn();
}

}  // namespace Zeph
