// Repairs of saves written by older versions of the game: content locks that earlier grants
// did not open, deck slots of the levels reached, deck order and names, the calendar seen,
// fragments kept for pools that became finite, and the paragons and shards of real-money
// bundles. Each is complete alone and can be run after a load; no load runs them (the deck
// renaming would replace a player's own deck names): the debug option "Repair Older Save" does.
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "cards/CharacterManager.h"
#include "cards/EnumText.h"
#include "cards/ParagonData.h"
#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "core/json/JsonCodec.h"
#include "core/localization/ILocalizer.h"
#include "core/locks/NamedLock.h"
#include "core/text/VuTextTags.h"
#include "core/text/VuTextTools.h"
#include "engine/frame/Time.h"
#include "persistence/save/VuSaveSystem.h"
#include "profile/PlayerInfo.h"
#include "profile/ProfileSeams.h"
#include "rules/gachapon/VuGachaponSystem.h"

namespace Zeph {

using Hexling::Core::VuLogger;
using Hexling::Core::VuReward;

namespace {

constexpr const char* kCategory = "Serialization";

// The bundles whose paragon proficiency and shards changed after players bought them.
constexpr const char* kReworkedBundles[] = {"shop_highlight_odin_bundle", "shop_highlight_felidae_bundle"};

// Waits, one check per frame, until the condition holds or the seconds of real time pass.
Engine::Routine WaitAtMost(std::function<bool()> ready, float seconds) {
    float waited = 0.0f;
    while (!ready() && waited < seconds) {
        co_yield nullptr;
        waited += Engine::Time::unscaledDeltaTime();
    }
}

bool QuestsLoaded() {
    const auto* campaign = ProfileSeams::campaign().get();
    return campaign && campaign->AreQuestsLoaded();
}

bool PurchasesLoaded() {
    const auto* purchases = ProfileSeams::purchases().get();
    return purchases && purchases->IsLoaded();
}

std::string Localize(const std::string& key, const Hexling::Core::Localization::ILocalizer::Numbers& numbers = {}) {
    const auto& localizer = Hexling::Core::VuTextTools::localizer;
    if (!localizer) return key;
    return numbers.empty() ? localizer->Translate(key) : localizer->Translate(key, {}, numbers);
}

bool IsFinitePool(const Pemble::Unity::Gachapon::VuGachaponPool& pool) {
    if (!pool.metadata.is_object()) return false;
    const auto found = pool.metadata.find("IsFinite");
    if (found == pool.metadata.end()) return false;
    if (found->is_boolean()) return found->get<bool>();
    return found->is_string() && (found->get<std::string>() == "true" || found->get<std::string>() == "True");
}

}  // namespace

void PlayerInfo::RepairOlderSave() {
    VuLogger::Log(kCategory, "[PlayerInfo] Repairing a save of an older version");
    GiveMissingContentLocks();
    StartTask(GiveMissingQuestRewardsWhenReady(), "PlayerInfo.GiveMissingQuestRewardsWhenReady");
    GiveMissingDeckSlots();
    RenameDecks();
    GiveDeckIndexOrder();
    SeenCalendarBefore();
    ConvertInfiniteToFiniteFragments();
    StartTask(BuildParagonsObtainedFromIAPListWhenReady(), "PlayerInfo.BuildParagonsObtainedFromIAPListWhenReady");
    StartTask(GiveMissingParagonShardsAndProfFromIAPs(), "PlayerInfo.GiveMissingParagonShardsAndProfFromIAPs");
}

// ---- content locks ----

void PlayerInfo::GiveMissingContentLocks() {
    GiveMissingContentLocksFromMissions();
    StartTask(GiveMissingContentLocksFromQuests(), "PlayerInfo.GiveMissingContentLocksFromQuests");
}

void PlayerInfo::GiveMissingContentLocksFromMissions() {
    const auto* campaign = ProfileSeams::campaign().get();
    if (!campaign) return;
    for (const auto& missionID : campaign->MissionIDs()) {
        const bool complete = std::find(missionsCompleted.begin(), missionsCompleted.end(), missionID) != missionsCompleted.end();
        if (complete && campaign->MissionExists(missionID)) GiveMissingContentLocksFromRewards(campaign->MissionRewards(missionID));
    }
}

Engine::Routine PlayerInfo::GiveMissingContentLocksFromQuests() {
    co_yield nullptr;
    co_yield WaitAtMost(QuestsLoaded, REPAIR_WAIT_SECONDS);
    const auto* campaign = ProfileSeams::campaign().get();
    if (!QuestsLoaded()) {
        VuLogger::LogWarning(kCategory, "[PlayerInfo] No quests loaded; the content locks of earned quest rewards are not checked");
        co_return;
    }
    for (const auto& quest : campaign->QuestProgress()) {
        if (quest.claimed) GiveMissingContentLocksFromRewards(quest.rewards);
        for (const auto& [complete, rewards] : quest.subquests) {
            if (complete) GiveMissingContentLocksFromRewards(rewards);
        }
    }
}

void PlayerInfo::GiveMissingContentLocksFromRewards(const std::vector<VuReward>& rewards) {
    for (const auto& reward : rewards) {
        if (reward.Category == "TutorialContent") GiveMissingContentLock(reward.Item);
    }
}

Engine::Routine PlayerInfo::GiveMissingQuestRewardsWhenReady() {
    co_yield WaitAtMost(QuestsLoaded, REPAIR_WAIT_SECONDS);
    const auto* campaign = ProfileSeams::campaign().get();
    if (!QuestsLoaded()) {
        VuLogger::LogWarning(kCategory, "[PlayerInfo] No quests loaded; the content of completed quests is not granted again");
        co_return;
    }
    for (const auto& quest : campaign->QuestProgress()) {
        if (!quest.completed) continue;
        for (const auto& reward : quest.rewards) {
            if (reward.Category == "TutorialContent") AwardReward(reward);
        }
    }
}

// ---- decks ----

void PlayerInfo::GiveMissingDeckSlots() {
    const auto* campaign = ProfileSeams::campaign().get();
    if (!campaign) return;
    for (int level = 1; level <= m_playerLevel; ++level) {
        for (const auto& reward : campaign->LevelRewards(level)) {
            if (reward.Category == "DeckSlot") AwardReward(reward);
        }
    }
}

void PlayerInfo::GiveDeckIndexOrder() {
    int index = 0;
    for (auto& [id, deck] : decks) deck.deckIndex = index++;
}

void PlayerInfo::SeenCalendarBefore() {
    if (IsContentUnlocked("MailAndInventoryScreen", true)) hasSeenCalendar = true;
}

// The decks are rebuilt in their order under the new names, so a deck whose old name equals
// another's new name is not overwritten; a name taken already (a localization without the
// number) gets the deck's position added. Without a localization there is no default name to
// give, and the names stay.
void PlayerInfo::RenameDecks() {
    if (!Hexling::Core::VuTextTools::localizer) {
        VuLogger::LogWarning(kCategory, "[PlayerInfo] No localization gives the default deck name; the decks keep their names");
        return;
    }
    std::vector<std::pair<std::string, DeckInstance>> renamed;
    std::set<std::string> taken;
    const auto equipped = currentDeckInUse;
    int position = 0;
    for (const auto& [oldID, deck] : decks) {
        ++position;
        std::string name = Hexling::Core::ToUpperText(Localize("deck_default_name", {{"index", static_cast<double>(position)}}));
        if (name.empty() || taken.contains(name)) name += " " + std::to_string(position);
        taken.insert(name);
        DeckInstance copy = deck;
        copy.id = name;
        renamed.emplace_back(name, std::move(copy));
        if (equipped && oldID == *equipped) {
            currentDeckInUse = name;
            currentDefendDeckInUse = name;
        }
    }
    decks = std::move(renamed);
}

// ---- fragments ----

void PlayerInfo::ConvertInfiniteToFiniteFragments() {
    auto system = Pemble::Unity::Gachapon::VuGachaponSystem::Get();
    if (!system) return;
    for (const auto& pool : system->GetAllGachaponPools()) {
        if (!pool || !IsFinitePool(*pool)) continue;
        std::string infinite = pool->id;
        if (const auto at = infinite.find("_finite"); at != std::string::npos) infinite.erase(at, 7);
        if (infinite == pool->id) continue;   // no older pool: its fragments are already where they belong
        const double amount = GetAmountFragmentsForGachapon(pool->id) + GetAmountFragmentsForGachapon(infinite);
        if (amount < 1) continue;
        SetAmountFragmentsForGachapon(pool->id, amount);
        SetAmountFragmentsForGachapon(infinite, 0);
        VuLogger::LogFormat(kCategory, "[PlayerInfo] Migration: Player has {0} \"{1}\" fragments now", amount, pool->id);
    }
}

// ---- real-money purchases ----

// Saving is held while the list is built, not while the purchase manager is awaited: the list
// is built in one step once it is there, so a save before that loses nothing, and the game
// keeps saving however long the shop takes to load.
Engine::Routine PlayerInfo::BuildParagonsObtainedFromIAPListWhenReady() {
    co_yield WaitAtMost(PurchasesLoaded, REPAIR_WAIT_SECONDS);
    const Hexling::Core::NamedLock lock("restoreIAPLock");
    auto saveSystem = Hexling::Core::Serialization::VuSaveSystem::instance();
    if (saveSystem) saveSystem->saveLock().Lock(lock);
    auto* purchases = ProfileSeams::purchases().get();
    if (PurchasesLoaded()) {
        const std::string version = Hexling::Core::HexlingConstants::gameVersion().ToString("x.y.z");
        for (const auto& item : purchases->PurchaseItems()) {
            if (!item.isRealMoney || item.timesPurchased < 1) continue;
            for (const auto& reward : item.rewards) {
                if (reward.Category != "Paragon") continue;
                paragonsObtainedFromIAP.insert(reward.Item);
                VuLogger::LogFormat(kCategory, "[PlayerInfo] Migrate to {0}: Player has purchased the paragon {1} via an IAP", version, reward.Item);
            }
        }
    } else {
        VuLogger::LogWarning(kCategory, "[PlayerInfo] No purchase manager loaded; the paragons of real-money purchases are not listed");
    }
    if (saveSystem) saveSystem->saveLock().Unlock(lock);
}

Engine::Routine PlayerInfo::GiveMissingParagonShardsAndProfFromIAPs() {
    const auto shopLoaded = [] { return PurchasesLoaded() && ProfileSeams::purchases().get()->HasShopItems(); };
    co_yield WaitAtMost(shopLoaded, REPAIR_WAIT_SECONDS);
    auto* purchases = ProfileSeams::purchases().get();
    if (!shopLoaded()) {
        VuLogger::LogWarning(kCategory, "[PlayerInfo] No shop loaded; the bundles bought before their change are not checked");
        co_return;
    }
    const auto catalogue = CharacterManager::GetAsIs();
    for (const char* shopItemID : kReworkedBundles) {
        const auto bought = purchases->FindShopItemPurchase(shopItemID);
        if (!bought || bought->timesPurchased < 1) continue;
        std::optional<CardTeam> team;
        std::string paragonID;
        for (const auto& reward : bought->rewards) {
            if (reward.Category == "ParagonProficiencyExp") {
                if (const auto at = reward.Item.find('@'); at != std::string::npos)
                    team = Hexling::Core::Json::EnumFromName<CardTeam>(reward.Item.substr(at + 1));
                AwardReward(reward);
            } else if (reward.Category == "ParagonShard") {
                AwardReward(reward);
            } else if (reward.Category == "Paragon") {
                paragonID = reward.Item;
            }
        }
        std::map<std::string, std::string> texts{{"shopItemTitle", Localize(bought->titleKey)}};
        const auto paragon = catalogue && !paragonID.empty() ? catalogue->GetParagonData(paragonID) : nullptr;
        texts["paragonName"] = paragon ? Localize(paragon->nameLocalizationKey) : paragonID;
        if (const TeamData* data = catalogue && team ? catalogue->GetTeamData(*team) : nullptr) texts["teamProfChanged"] = Localize(data->team_loc);
        if (auto* mailbox = ProfileSeams::mailbox().get()) {
            mailbox->AddPersistentLetterWithTexts("paragon_iap_change_title", "paragon_iap_change_body", texts);
        } else {
            VuLogger::LogWarningFormat(kCategory, "[PlayerInfo] No mailbox takes the letter about \"{0}\"; it is not sent", std::string(shopItemID));
        }
    }
}

}  // namespace Zeph
