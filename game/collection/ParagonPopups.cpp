// The paragon battle popup and the level-up and unlock popup.
#include "collection/ParagonPopups.h"

#include "cards/CharacterManager.h"
#include "collection/CollectionTools.h"
#include "core/base/VuLogger.h"
#include "profile/PlayerInfo.h"
#include "rewards/ui/UiTools.h"

namespace Zeph {

using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuLogger;
namespace CT = CollectionTools;
namespace UT = UiTools;

namespace {

// Puts a sprite that arrives later on the image, unless the popup has gone meanwhile.
CharacterManager::SpriteCallback Deliver(const std::weak_ptr<bool>& alive, const Engine::Ref<Engine::UI::Image>& image) {
    // The weak pointer keeps a pending load from prolonging the life of the popup's flag. A null
    // sprite leaves the image showing what it already had.
    return [alive, image](std::shared_ptr<Engine::Sprite> sprite) {
        if (!alive.expired() && sprite) UT::SetSprite(image, sprite);
    };
}

}  // namespace

// ---- the battle popup ----

void ParagonBattlePopup::BeginInitialize() {
    // A missing argument and one of another type both leave Instance null, which the next check
    // turns into closing.
    if (const auto* value = arguments.Get(ARG_PARAGON_INSTANCE))
        if (const auto* paragon = value->As<std::shared_ptr<ParagonInstance>>()) Instance = *paragon;
    if (!Instance || !Instance->paragonData) {
        VuLogger::LogError("[ParagonBattlePopup] Opened without a battle paragon; closing");
        VuUIEntityInstance::BeginInitialize();
        // The base initialization still runs; the Despawn itself waits for LateInitialize, which
        // reads this flag.
        m_closeWhenShown = true;
        return;
    }
    auto profile = PlayerInfo::Get();
    auto catalogue = CharacterManager::Get();
    currentParagonData = Instance->paragonData;
    paragonView = std::make_shared<ParagonView>(Instance->GetCurrentParagonView());
    // The level text and the proficiency limits follow the profile's level, while the health
    // further down is read at the instance's own upgrade level. Without a profile this is 0.
    currentParagonLevel = profile ? profile->GetParagonLevel(currentParagonData->id) : 0;
    UT::SetText(catName, UT::Translate(currentParagonData->nameLocalizationKey));
    // SpawnParagonBattlePopup passes the paragon alone, so a popup opened that way keeps the flag
    // false: no green health and no NewRepSegments call.
    if (arguments.NamedParameterCount() > 1) isUnlockedOrLevelUp = arguments.GetParameter<bool>(ARG_IS_UNLOCKED_OR_LEVEL_UP, false);
    if (currentParagonData->id == CT::TuningString("startParagon")) UT::SetActive(topArea, false);
    if (catalogue) {
        if (paragonShard.Get()) catalogue->LoadParagonShardImage(*paragonView, Deliver(m_alive, paragonShard));
        if (paragonImage.Get()) catalogue->LoadParagonImage(*paragonView, Deliver(m_alive, paragonImage));
    }
    if (auto* slider = paragonTokenSlider.Get()) {
        const int shards = profile ? profile->GetParagonShards(currentParagonData->id) : 0;
        const auto& cost = currentParagonData->cost();
        level = currentParagonLevel;
        UT::SetText(levelText, UT::FormatN0(level));
        slider->SetValueWithoutNotify(0.0f);
        // The level indexes the cost list until its last element, which then serves for higher
        // levels too. With costs 10, 20 and 50, level 0 needs 10, level 1 needs 20, and level 2 or
        // above needs 50. An empty list gives 0.
        const int needed = cost.empty() ? 0 : (level + 1 < static_cast<int>(cost.size()) ? cost[static_cast<std::size_t>(std::max(level, 0))] : cost.back());
        // At least 1, so that an empty cost list does not leave the slider with a zero-width
        // range.
        slider->maxValue = static_cast<float>(std::max(needed, 1));
        const UT::Numbers numbers{{"currentShard", static_cast<double>(shards)}, {"shardNeeded", static_cast<double>(needed)}};
        // The maximum is judged by shards against the last cost, not by level: if that cost is 50,
        // holding 50 shards shows "shard_max" at whatever level.
        const bool maxed = !cost.empty() && shards >= cost.back();
        UT::SetText(shardAmountText, UT::Translate(maxed ? "shard_max" : "shard_amount", {}, numbers));
        slider->SetValueWithoutNotify(static_cast<float>(shards));
    }
    if (isUnlockedOrLevelUp)
        if (auto* text = healthText.Get()) text->setColor(Engine::Color{0.42f, 1.0f, 0.36f, 1.0f});
    // When there is no health value for this level, the text shows 0.
    const auto health = NullableAt(currentParagonData->health, Instance->upgradeLevel);
    UT::SetText(healthText, UT::FormatN0(health.HasValue() ? static_cast<int>(health) : 0));
    RefreshTeamProficiencyEntries();
    VuUIEntityInstance::BeginInitialize();
}

void ParagonBattlePopup::HideAllTeamProficiencyEntries() {
    for (const auto& entry : teamProficiencyEntries) UT::SetActive(entry, false);
}

// Adds one entry to the list, or returns null when the template yields none. The callback holds a
// Ref, so an expansion reported after the popup has gone does nothing. The first entry made also
// starts the delayed expansion; while it exists, later entries do not start it again.
ParagonTeamProficiencyEntry* ParagonBattlePopup::InstantiateTeamProficiencyEntry() {
    auto* entry = CT::Instantiate<ParagonTeamProficiencyEntry>(proficiencyPrefab, profContent.Get());
    if (entry == nullptr) return nullptr;
    const Engine::Ref<ParagonBattlePopup> self(this);
    entry->onExpansionChanged = [self](bool isExpanded, ParagonTeamProficiencyEntry& changed) {
        if (auto* popup = self.Get()) popup->OnParagonProficiencyEntryExpansionChanged(isExpanded, changed);
    };
    if (!firstEntry.Get()) {
        firstEntry = Engine::Ref<ParagonTeamProficiencyEntry>(entry);
        StartCoroutine(FirstEntryExpanded());
    }
    teamProficiencyEntries.emplace_back(entry);
    return entry;
}

// Entries are hidden and reused by position rather than destroyed. Teams whose maximum proficiency
// at this level is below 1 take no position: of three teams with maximums 2, 0 and 1, the first
// uses entry 0 and the third entry 1. A null entry ends the refresh, leaving the remaining teams
// unshown.
void ParagonBattlePopup::RefreshTeamProficiencyEntries() {
    HideAllTeamProficiencyEntries();
    if (!paragonView) return;
    std::size_t next = 0;
    for (const auto& [team, table] : paragonView->teamProficiencies()) {
        if (paragonView->GetTeamProficiencyMaxLevel(team, currentParagonLevel) < 1) continue;
        ParagonTeamProficiencyEntry* entry = next < teamProficiencyEntries.size() ? teamProficiencyEntries[next].Get() : InstantiateTeamProficiencyEntry();
        ++next;
        if (entry == nullptr) return;
        entry->sceneObject()->SetActive(true);
        entry->Initialize(paragonView, currentParagonLevel, team, true);
        if (isUnlockedOrLevelUp) entry->NewRepSegments();
    }
}

Engine::Routine ParagonBattlePopup::FirstEntryExpanded() {
    auto wait = Engine::WaitForSeconds(0.25f);
    co_yield wait;
    // Resolved only after the wait, because the entry may have been destroyed in the meantime.
    if (auto* entry = firstEntry.Get()) entry->ExpandEntry();
}

void ParagonBattlePopup::OnParagonProficiencyEntryExpansionChanged(bool isExpanded, ParagonTeamProficiencyEntry& entry) {
    // Only an expansion goes on, so entries folded by CollapseOtherEntries cannot set off more
    // folding or scrolling from here.
    if (!isExpanded) return;
    CollapseOtherEntries(teamProficiencyEntries, entry);
    StartCoroutine(MoveTeamEntryToTop(entry));
}

Engine::Routine ParagonBattlePopup::MoveTeamEntryToTop(ParagonTeamProficiencyEntry& entry) {
    return MoveEntryToTop(paragonTeamProficiencyScrollRect, teamProficiencyEntries, Engine::Ref<ParagonTeamProficiencyEntry>(&entry), teamLerpDuration);
}

void ParagonBattlePopup::LateTerminate() {
    VuUIEntityInstance::LateTerminate();
    *m_alive = false;
}

// ---- the level-up and unlock popup ----

void ParagonLevelUpUnlockPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    isUnlock = arguments.GetParameter<bool>("isUnlock", false);
    if (const auto* value = arguments.Get("paragonData"))
        if (const auto* definition = value->As<ParagonDataPtr>()) data = *definition;
    if (!data) {
        VuLogger::LogError("[ParagonLevelUpUnlockPopup] Opened without a paragon; closing");
        m_closeWhenShown = true;
        return;
    }
    auto profile = PlayerInfo::Get();
    level = profile ? profile->GetParagonLevel(data->id) : 0;
    if (paragonImage.Get()) {
        const ParagonView view(data, profile ? profile->GetParagonEquippedSkinID(data->id) : 0);
        if (auto catalogue = CharacterManager::Get()) catalogue->LoadParagonImage(view, Deliver(m_alive, paragonImage));
        // The image object is activated after POP_IN_DELAY whether or not its sprite has arrived,
        // so the delay is visible only if the object starts inactive.
        StartCoroutine(SlowPopIn());
    }
    if (auto* widget = paragonWidget.Get()) widget->Initialize(data);
    UT::SetText(levelText, UT::FormatN0(level));
    UT::SetText(unlockOrHeroLabel, UT::Translate(isUnlock ? "paragon_unlocked" : "ui_level_up"));
    UT::SetActive(sparkles, !isUnlock);
    UT::SetText(paragonName, UT::Translate(data->nameLocalizationKey));
    if (auto* button = battlePopupButton.Get()) {
        const Engine::Ref<ParagonLevelUpUnlockPopup> self(this);
        // The subscription is kept in a member so that LateTerminate can drop it, and the handler
        // goes through a Ref instead of a raw pointer.
        m_subscriptions.push_back(button->onClick.Connect([self] {
            if (auto* popup = self.Get()) popup->SpawnParagonBattlePopup();
        }));
    }
}

void ParagonLevelUpUnlockPopup::LateTerminate() {
    VuUIEntityInstance::LateTerminate();
    m_subscriptions.clear();
    *m_alive = false;
}

Engine::Routine ParagonLevelUpUnlockPopup::SlowPopIn() {
    auto wait = Engine::WaitForSeconds(POP_IN_DELAY);
    co_yield wait;
    if (auto* image = paragonImage.Get(); image && image->sceneObject()) image->sceneObject()->SetActive(true);
}

// Does nothing while a battle popup is already open, so a repeated press does not stack a second
// one. The level is the one read when this popup opened, whereas the equipped skin is read from
// the profile again now.
void ParagonLevelUpUnlockPopup::SpawnParagonBattlePopup() {
    if (CT::IsSpawned(ParagonBattlePopup::PROTOTYPE_ID) || !data) return;
    auto profile = PlayerInfo::Get();
    EventParamsInfo arguments;
    arguments.Set(ParagonBattlePopup::ARG_PARAGON_INSTANCE,
                  std::make_shared<ParagonInstance>(PlayerTeam::HomeTeam, data, level, profile ? profile->GetParagonEquippedSkinID(data->id) : 0));
    CT::Spawn(ParagonBattlePopup::PROTOTYPE_ID, arguments);
}

void ParagonBattlePopup::LateInitialize() {
    VuUIEntityInstance::LateInitialize();
    // Despawn comes after the base class has finished its own late initialization.
    if (m_closeWhenShown) Despawn();
}

void ParagonLevelUpUnlockPopup::LateInitialize() {
    VuUIEntityInstance::LateInitialize();
    if (m_closeWhenShown) Despawn();
}

}  // namespace Zeph
