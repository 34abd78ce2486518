// The game's debug options.
//   1. The option set, in the order the panel shows it
//   2. Gameplay: missions, deck powers, cards, speed, hidden maps
//   3. Shop, Server, Save, Notifications and the uncategorised options
//   4. Presses asked for on the command line
#include "devtools/DebugTools.h"

#include <algorithm>

#include "backend/client/VuPlayFabClient.h"
#include "campaign/CampaignBattle.h"
#include "campaign/CampaignManager.h"
#include "campaign/quests/QuestsManager.h"
#include "cards/CharacterManager.h"
#include "cards/ParagonInstance.h"
#include "core/assets/VuAssetLoader.h"
#include "core/base/HashedString.h"
#include "core/base/HexlingConstants.h"
#include "core/base/StringExtensions.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/ids/HexlingID.h"
#include "core/json/JsonCodec.h"
#include "core/loader/HexlingLoader.h"
#include "core/math/VuMathTools.h"
#include "engine/frame/Time.h"
#include "frontend/FrontendSeams.h"
#include "frontend/mainscene/MainMenuTooltip.h"
#include "frontend/mainscene/MainScene.h"
#include "persistence/save/VuSaveSystem.h"
#include "persistence/store/VuIAPDefinition.h"
#include "platform/VuFacebookAPI.h"
#include "platform/VuIronSourceAPI.h"
#include "platform/VuTapjoyAPI.h"
#include "platform/notifications/INotificationBridge.h"
#include "platform/notifications/NotificationTools.h"
#include "platform/ui/NotificationSettingPopup.h"
#include "profile/CurrencyType.h"
#include "profile/PlayerInfo.h"
#include "pvp/ranking/PlayerRanking.h"
#include "rewards/RewardManager.h"
#include "rules/gachapon/VuGachaponSystem.h"
#include "rules/tuning/VuStaticVariables.h"
#include "shop/PurchaseManager.h"
#include "shop/energy/EnergyManager.h"
#include "shop/store/UnityIAPManager.h"
#include "ui/debug/VuDebugger.h"
#include "ui/localization/VuLocalizationManager.h"
#include "ui/manager/VuUIManager.h"

namespace Zeph {

namespace {

using Hexling::Core::HashedString;
using Hexling::Core::VuLogger;
using Hexling::Core::VuReward;
using Pemble::Unity::VuDebugButtonAction;
using Pemble::Unity::VuDebugButtonActionReplaceText;
using Pemble::Unity::VuDebugger;

// Options and priorities meet by these category texts, so both sides use the constants.
constexpr const char* kGameplay = "Gameplay";
constexpr const char* kShop = "Shop";
constexpr const char* kServer = "Server";
constexpr const char* kSave = "Save";
constexpr const char* kNotifications = "Notifications";
constexpr int kFirstDeckPowerMission = 5;   // the deck-power list starts at the sixth mission

// Made at first use and shared by the two functions at the end of the file: one fills it, the
// other empties it. There is no lock, so both belong on one thread.
std::vector<std::string>& Requested() {
    static std::vector<std::string> presses;
    return presses;
}

// Does nothing when there is no reward manager, so a press made too early is dropped without a
// message.
void Award(VuReward reward) {
    if (auto manager = RewardManager::GetOrConstruct()) manager->Award(reward);
}

// Null without a UI manager, so callers have to cope with having no popup.
std::shared_ptr<Pemble::Unity::UI::VuUIHandleBase> SpawnWaitPopup() {
    auto manager = Pemble::Unity::UI::VuUIManager::Get();
    return manager ? manager->Spawn("ui_simple_wait_popup") : nullptr;
}

// Runs a cloud function through the newest backend client with a wait popup that goes
// whatever the answer; `after` runs once it has answered.
void RunCloudFunction(const std::string& name, std::function<void()> after) {
    auto client = Hexling::Unity::VuPlayFabClient::last();
    if (!client) {
        VuLogger::LogWarning("Debug", "[DebugTools] No backend client for \"" + name + "\"");
        // The follow-up also runs when there is no client, so a caller cannot take it as a sign
        // that the cloud function ran.
        if (after) after();
        return;
    }
    // The callback holds the handle until the answer comes. It looks the UI manager up again then,
    // since the manager may have gone in the meantime, and it ignores both parts of the answer, so
    // success and failure end the same way.
    auto popup = SpawnWaitPopup();
    DebugTools::StartCoroutine(client->ExecuteCloudScriptAsync(
        name, nlohmann::json(), true, [popup, after](const auto&, const auto&) {
            if (auto manager = Pemble::Unity::UI::VuUIManager::Get(); manager && popup) manager->DespawnHandle(popup);
            if (after) after();
        }));
}

// ---- 2. Gameplay ----

void PlayPve(const std::string& missionID) {
    // Starts a mission by its id alone. A battle also needs the map, story and campaign around it,
    // so these are found by walking down from the maps until a campaign lists the mission. A
    // mission that no campaign reached from a map lists starts nothing and logs nothing.
    auto manager = CampaignManager::Get();
    const auto* mission = manager ? manager->GetMissionData(missionID) : nullptr;
    if (mission == nullptr) {
        VuLogger::LogWarning("Debug", "[DebugTools] No mission \"" + missionID + "\"");
        return;
    }
    for (const auto& map : manager->GetMapDataList()) {
        for (const auto& storyID : map->storyID) {
            // An id without data behind it is skipped, so one gap in the campaign data does not
            // stop the search.
            const auto* story = manager->GetStoryData(storyID);
            if (story == nullptr) continue;
            for (const auto& campaignID : story->campaignID) {
                const auto* campaign = manager->GetCampaignData(campaignID);
                if (campaign == nullptr || std::find(campaign->missionID.begin(), campaign->missionID.end(), missionID) == campaign->missionID.end())
                    continue;
                // Set before the scene is asked for, so the battle's data is in place when the
                // change begins.
                manager->combatInfo = CampaignBattle::FromPVE(map.get(), *story, *campaign, *mission);
                MainScene::GoPVE(false);
            }
        }
    }
}

// Awards one of each card in the catalogue, leaving out missing entries and ids with a hyphen in
// them.
void GrantFusion0Cards(bool onlySkilled) {
    auto characters = CharacterManager::Get();
    if (!characters) return;
    for (const auto& card : characters->DebugGetAllCardData()) {
        if (!card || card->id.find('-') != std::string::npos) continue;
        // A card passes with at least one real skill in the list: {none, none} is skipped, {none,
        // X} is kept. An empty list is skipped too, as none_of is true for it.
        if (onlySkilled && std::none_of(card->skills1.begin(), card->skills1.end(), [](const CardSkill& s) { return s.skillID != Skills::none; })) continue;
        Award(VuReward("Card", card->id, "0"));
    }
}

// Builds the texts of the card list. The id has to stay first and be followed by a line break,
// because the action of "Add Card To Inventory" cuts it out again at the first one.
std::vector<std::string> CardEntries() {
    std::vector<std::string> entries;
    auto characters = CharacterManager::Get();
    if (!characters) return entries;
    for (const auto& card : characters->DebugGetAllCardData()) {
        if (!card) continue;
        const auto localizer = Pemble::Unity::VuLocalizationManager::localizer();
        // Without a localizer the key itself stands in for the name, so the entry can still be
        // told apart.
        const std::string name = localizer ? localizer->Translate(card->nameLocalizationKey) : card->nameLocalizationKey;
        const auto team = Hexling::Core::Json::EnumName(card->team);
        entries.push_back(card->id + "\n<b><color=black>" + name + "</color></b>\n" + std::string(team ? *team : std::string_view()));
    }
    // The id leads each text, so this sorts by id and not by the translated name.
    std::sort(entries.begin(), entries.end());
    return entries;
}

void AddGameplayOptions() {
    // The mission list is read here and not at the press, so missions loaded later do not appear
    // in it. Without a campaign manager the button is still added, with an empty list.
    auto campaign = CampaignManager::Get();
    VuDebugger::AddMultiSelectButton(kGameplay, "Play PVE", campaign ? campaign->missionIDs() : std::vector<std::string>{}, PlayPve, true);
    // A list to read only: the entries carry the result in their text and choosing one does
    // nothing.
    VuDebugger::AddMultiSelectButton(kGameplay, "PVE Deck Power", DebugTools::PveDeckPowerEntries(), [](const std::string&) {}, true);
    VuDebugger::AddGeneralButton(kGameplay, "Reward Fusion 0 Cards", VuDebugButtonActionReplaceText([]() -> std::optional<std::string> {
                                     DebugTools::AddFusion0CardsToInventory();
                                     return std::nullopt;
                                 }));
    VuDebugger::AddGeneralButton(kGameplay, "Reward Skilled Fusion 0 Cards", VuDebugButtonActionReplaceText([]() -> std::optional<std::string> {
                                     DebugTools::AddSkilledFusion0CardsToInventory();
                                     return std::nullopt;
                                 }));
    VuDebugger::AddMultiSelectButton(kGameplay, "Set Speed", {"0.5", "1.0", "2.0", "3.0", "5.0"}, [](const std::string& choice) {
        // std::stof throws on text that does not begin with a number, so every choice in the list
        // has to be a numeral. "2.0" runs the game at twice the normal time scale and "0.5" at
        // half.
        Engine::Time::SetTimeScale(std::stof(choice));
    }, true);
    VuDebugger::AddGeneralButton(kGameplay, "Show Hidden Maps", VuDebugButtonActionReplaceText([]() -> std::optional<std::string> {
                                     auto manager = CampaignManager::Get();
                                     if (!manager) return std::nullopt;
                                     manager->debugShowHiddenMaps = !manager->debugShowHiddenMaps;
                                     // The text names what the next press will do: once the flag
                                     // has turned true it reads "Hide Hidden Maps".
                                     return std::string(manager->debugShowHiddenMaps ? "Hide Hidden Maps" : "Show Hidden Maps");
                                 }));
}

// ---- 3. Shop, Server, Save, Notifications, uncategorised ----

void AddShopOptions() {
    auto groups = Hexling::Core::VuAssetLoader::LoadJsonData<std::vector<Hexling::Core::Store::VuIAPDiscountGroup>>("StaticData/IAPDiscountGroups");
    // The button is offered only when the group data loads and has entries. Its list holds two
    // fixed choices followed by the ids of the groups that have one.
    if (groups && !groups->empty()) {
        std::vector<std::string> options{"default", "none"};
        for (const auto& group : *groups)
            if (group.id) options.push_back(*group.id);
        VuDebugger::AddMultiSelectButton(kShop, "Change Discount Group", options, [](const std::string& choice) {
            auto purchases = Hexling::Unity::Store::VuPurchaseManager::Get();
            // The test fields belong to this one store class, so with another store the cast gives
            // null and the press changes nothing.
            auto store = purchases ? std::dynamic_pointer_cast<Hexling::Unity::Store::UnityIAPManager>(purchases->iapStore()) : nullptr;
            if (!store) return;
            // Only "default" switches the test group off. "none" leaves the test on with the text
            // "none" as its group, so the two choices are not the same.
            store->allowTestDiscountGroup = choice != "default";
            store->testUseDiscountGroup = choice;
        }, true);
    }
    VuDebugger::AddGeneralButton(kShop, "Show hidden shop items", VuDebugButtonActionReplaceText([]() -> std::optional<std::string> {
                                     // A reference to the static flag, not a copy, so the change
                                     // below reaches the shop.
                                     auto& shown = ::PurchaseManager::shouldShowHiddenItemsInShop;
                                     shown = !shown;
                                     return std::string(shown ? "Hide hidden shop items" : "Show hidden shop items");
                                 }));
    std::vector<std::string> pools;
    // Null pools are skipped. With no gachapon system the button is still added, with nothing to
    // choose.
    if (auto gachapon = Pemble::Unity::Gachapon::VuGachaponSystem::Get())
        for (const auto& pool : gachapon->GetAllGachaponPools())
            if (pool) pools.push_back(pool->id);
    VuDebugger::AddMultiSelectButton(kShop, "Add 20 fragments", pools, [](const std::string& pool) {
        VuReward reward("GachaponFragment", pool, "0");
        // The quantity is not one of the constructor's arguments here, so it is set before the
        // reward is handed over.
        reward.SetQuantity(20);
        Award(reward);
    }, true);
    std::vector<std::string> paragons;
    if (auto characters = CharacterManager::Get())
        for (const auto& paragon : characters->GetAllPlayerParagonData())
            if (paragon) paragons.push_back(paragon->id);
    VuDebugger::AddMultiSelectButton(kShop, "Add 1 paragon shards", paragons, [](const std::string& id) {
        // Goes straight to the profile and not through the reward manager, so it works without
        // one. The unlock option below does the same.
        if (auto profile = PlayerInfo::Get()) profile->AddParagonShards(id, 1);
    }, false);
    VuDebugger::AddMultiSelectButton(kShop, "Unlock Paragon", paragons, [](const std::string& id) {
        if (auto profile = PlayerInfo::Get()) profile->UnlockParagon(id);
    }, false);
    VuDebugger::AddGeneralButton(kShop, "Unlock all skins for current paragon", VuDebugButtonAction([] {
                                     auto profile = PlayerInfo::Get();
                                     auto characters = CharacterManager::Get();
                                     if (!profile || !characters) return;
                                     // The paragon is the one in use at the press, so changing
                                     // paragon and pressing again unlocks the other one's skins.
                                     const std::string id = profile->paragonInUse();
                                     auto paragon = characters->GetParagonData(id);
                                     if (!paragon) return;
                                     for (std::size_t i = 0; i < paragon->skins().size(); ++i) {
                                         VuReward reward("ParagonSkin", id, "0");
                                         // For this reward the quantity carries the skin's index,
                                         // not an amount: a paragon with three skins gets three
                                         // rewards with 0, 1 and 2.
                                         reward.SetQuantity(static_cast<double>(i));
                                         Award(reward);
                                     }
                                 }));
    VuDebugger::AddMultiSelectButton(kShop, "Add Card To Inventory", CardEntries(), [](const std::string& entry) {
        // Takes the id back out of the list text: "abc", a line break and a name give "abc". Text
        // without a line break is used whole, since substr accepts npos as a length.
        Award(VuReward("Card", entry.substr(0, entry.find('\n')), "0"));
    }, false);
    VuDebugger::AddMultiSelectButton(kShop, "Advance time sets for category", {"Special", "Diamonds", "Treasure", "CardPacks", "PVP Screen"},
                                     [](const std::string& category) {
                                         if (auto manager = RewardManager::GetOrConstruct()) manager->AdvanceShopItemSetsForCategory(category);
                                     }, true);
    VuDebugger::AddGeneralButton(kShop, "Reset card rotations", VuDebugButtonAction([] {
                                     // Only empties the lists in the loaded profile; no save is
                                     // asked for here.
                                     if (auto profile = PlayerInfo::Get()) profile->rotatingCardLists.clear();
                                 }));
}

void AddServerOptions() {
    // The bot maker is an operator tool: it is offered only where its popup exists.
    if (auto manager = Pemble::Unity::UI::VuUIManager::Get()) {
        const auto entities = manager->registeredEntities();
        // The popup is looked for once, when the options are added, so one registered later does
        // not bring the button in.
        if (std::any_of(entities.begin(), entities.end(), [](const auto& e) { return e.id == "ui_bot_creator_popup"; }))
            VuDebugger::AddGeneralButton(kServer, "Create new bot", VuDebugButtonAction([] {
                                             // Looked up again at the press, because the button
                                             // outlives this function and the manager may have
                                             // changed or gone by then.
                                             if (auto ui = Pemble::Unity::UI::VuUIManager::Get()) ui->Spawn("ui_bot_creator_popup");
                                         }));
    }
    VuDebugger::AddGeneralButton(kServer, "Next Day", VuDebugButtonAction(&DebugTools::DebugAdvanceToNextDay));
    // The null follow-up becomes an empty std::function, which RunCloudFunction tests before
    // calling.
    VuDebugger::AddGeneralButton(kServer, "Clear Wins/Loses/Ranking", VuDebugButtonAction([] { RunCloudFunction("ClearStatistics", nullptr); }));
    VuDebugger::AddGeneralButton(kServer, "End Season", VuDebugButtonAction([] {
                                     auto profile = PlayerInfo::Get();
                                     // The profile hands out its ranking as a base type, and the
                                     // debug call belongs to the derived class. The pointer form
                                     // of the cast gives null for another ranking, where the
                                     // reference form would throw.
                                     if (auto* ranking = profile ? dynamic_cast<PlayerRanking*>(&profile->playerRanking()) : nullptr)
                                         ranking->DebugEndMySeason(false, -1, -1);
                                 }));
}

void AddSaveOptions() {
    using Hexling::Core::Serialization::VuSaveSystem;
    VuDebugger::AddGeneralButton(kSave, "Save", VuDebugButtonAction([] {
                                     if (auto save = VuSaveSystem::instance()) save->Save();
                                 }));
    VuDebugger::AddGeneralButton(kSave, "Restart", VuDebugButtonAction([] {
                                     // The argument is all that sets this apart from "Clear Save"
                                     // below, which passes true.
                                     if (auto profile = PlayerInfo::Get()) profile->RestartGame(false);
                                 }));
    VuDebugger::AddGeneralButton(kSave, "Clear Save", VuDebugButtonAction([] {
                                     if (auto profile = PlayerInfo::Get()) profile->RestartGame(true);
                                 }));
    // The repairs of saves written by older versions, on the loaded profile (no load runs them).
    VuDebugger::AddGeneralButton(kSave, "Repair Older Save", VuDebugButtonAction([] {
                                     if (auto profile = PlayerInfo::Get()) profile->RepairOlderSave();
                                 }));
    VuDebugger::AddGeneralButton(kSave, "Break Save", VuDebugButtonAction([] {
                                     auto save = VuSaveSystem::instance();
                                     if (!save) return;
                                     // Set before the save is asked for; in the other order the
                                     // changed number would stay in memory only.
                                     save->saveFormatVersion = 23;
                                     save->Save();
                                 }));
    VuDebugger::AddGeneralButton(kSave, "Clear Save & Online Data", VuDebugButtonAction([] {
                                     // The restart is the follow-up and not the next statement, so
                                     // it does not run while the request is still under way.
                                     // Without a backend client it follows at once, and only the
                                     // local part is done.
                                     RunCloudFunction("ClearProfile", [] {
                                         if (auto profile = PlayerInfo::Get()) profile->RestartGame(true);
                                     });
                                 }));
}

void AddNotificationOptions() {
    VuDebugger::AddGeneralButton(kNotifications, "Register Notifications", VuDebugButtonAction(&DebugTools::RegisterForPushNotifications));
    VuDebugger::AddGeneralButton(kNotifications, "Send Rich Notification", VuDebugButtonAction([] {
                                     VuLogger::Log("Creating rich notification");
                                     // The id comes from hashing a fixed text, so every press uses
                                     // the same one. The hash is unsigned and the id signed, so
                                     // values above 2147483647 turn negative, for example
                                     // 4294967295 into -1. The notification is due ten seconds
                                     // after the press, which leaves time to put the game in the
                                     // background.
                                     NotificationTools::ScheduleNotification(static_cast<std::int32_t>(HashedString::StringToUInt("seriously_come_back")),
                                                                             "Impressive Title", "Executive Title", "Vroom Vroom!",
                                                                             Hexling::Core::TimeSpan::FromSeconds(10));
                                 }));
}

void AddUncategorisedOptions() {
    VuDebugger::AddGeneralButton("Login Facebook", VuDebugButtonAction([] {
                                     if (auto* facebook = Hexling::Unity::VuFacebookAPI::Get()) facebook->Login(Hexling::Unity::VuFacebookAPI::LoginCallback());
                                 }));
    VuDebugger::AddGeneralButton("Show Ad", VuDebugButtonAction([] {
                                     auto ads = ::VuIronSourceAPI::Get();
                                     auto table = Pemble::Core::VuStaticVariables::instance();
                                     if (!ads) return;
                                     // A missing table and a missing entry both end as an empty
                                     // placement text, and the video is still asked for. Only a
                                     // missing ad API ends the press early.
                                     ads->ShowRewardedVideo(nullptr, table ? table->GetString("ironsourcePlacement").value_or("") : std::string(), "Debug Menu");
                                 }));
    VuDebugger::AddGeneralButton("Drop PlayFab Auth", VuDebugButtonAction([] {
                                     if (auto client = Hexling::Unity::VuPlayFabClient::last()) client->DropAuthentication();
                                 }));
    VuDebugger::AddGeneralButton("Is user distracted?", VuDebugButtonAction([] {
                                     // The question in the label is the reverse of what the call
                                     // answers, so its true is logged as "False".
                                     VuLogger::Log(std::string("Is the user distracted: ") + (MainScene::isMainSceneOpenWithoutDistractions() ? "False" : "True"));
                                 }));
    VuDebugger::AddGeneralButton("Rate Us", VuDebugButtonAction([] { Award(VuReward("RateUsPrompt", "", "0")); }));
    VuDebugger::AddGeneralButton("Unload managed sprites", VuDebugButtonAction([] {
                                     // Null when no catalogue art is set on the seam; then there
                                     // is nothing to unload.
                                     auto* art = FrontendSeams::catalogueArt().get();
                                     if (art == nullptr) return;
                                     IFrontendCatalogueArt::UnloadFlags flags;
                                     flags.cardImages = flags.paragonImages = flags.paragonSliders = true;
                                     flags.paragonShards = flags.paragonRanks = flags.paragonSquares = true;
                                     art->UnloadManagedSprites(flags, {}, {});
                                 }));
    VuDebugger::AddGeneralButton("Show Offerwall", VuDebugButtonAction([] {
                                     if (auto offerwall = ::VuTapjoyAPI::Get()) offerwall->ShowPlacement("tapjoy_offerwall_shop");
                                 }));
    VuDebugger::AddGeneralButton("Show DeckPower", VuDebugButtonAction([] {
                                     if (auto profile = PlayerInfo::Get()) profile->showDeckPower = !profile->showDeckPower;
                                     // Setting the flag tells nobody, so this event lets its
                                     // listeners take up the change. It goes out even when there
                                     // is no profile.
                                     Hexling::Core::VuEvents::DispatchEvent("currencyUpdated");
                                 }));
    VuDebugger::AddGeneralButton("Unlock Stories", VuDebugButtonAction([] {
                                     // Only ever sets the flag, so a second press does not hide
                                     // the stories again. "Show Hidden Maps" is a separate flag on
                                     // the campaign manager, and that one switches both ways.
                                     if (auto profile = PlayerInfo::Get()) profile->showAllMaps = true;
                                 }));
    VuDebugger::AddGeneralButton("Show Tooltip", VuDebugButtonAction([] {
                                     if (!MainMenuTooltip::ShowOver("MainMenuPlayButton", "ui_main_play_tooltip"))
                                         VuLogger::LogWarning("Debug", "[DebugTools] No play button to point a tooltip at");
                                 }));
}

}  // namespace

// ---- 1. The option set ----

void DebugTools::InitializeDebuggerOptions() {
    // Leaves before anything is added, so a production build gets no labels or priorities from
    // here either. Otherwise several lists are filled from the managers as they are now, so this
    // has to run after the campaign, card and shop data are loaded.
    if (Hexling::Core::HexlingConstants::isProductionBuild.load()) return;
    Hexling::Core::Math::VuMathTools::EnumForEach<CurrencyType>([](CurrencyType currency) {
        const auto name = Hexling::Core::Json::EnumName(currency);
        // A value without a name has nothing to label its grid with and is skipped.
        if (!name) return;
        // The soft currency's steps are ten times the others': 1000, 10000 and -1000 against 100,
        // 1000 and -100. The fourth value is 0 in both.
        if (currency == CurrencyType::Soft) VuDebugger::AddCurrencyGrid(std::string(*name), {1000.0f, 10000.0f, -1000.0f, 0.0f});
        else VuDebugger::AddCurrencyGrid(std::string(*name), {100.0f, 1000.0f, -100.0f, 0.0f});
    });
    // The id may be missing, for instance before a login; the label is then set to an empty text.
    VuDebugger::SetLabel("PlayFab ID", Hexling::Core::HexlingID::GetID(Hexling::Core::HexlingID::COMMON_ID_PLAYFAB, false).value_or(""));
    VuDebugger::SetLabel("Device ID", Hexling::Core::HexlingID::deviceID().value_or(""));
    VuDebugger::SetCategoryPriority(kGameplay, -2);
    // None of the functions called below adds an option to this category; its priority is set by
    // name alone.
    VuDebugger::SetCategoryPriority("Player Draw", -1);
    AddGameplayOptions();
    AddShopOptions();
    AddServerOptions();
    AddSaveOptions();
    AddNotificationOptions();
    AddUncategorisedOptions();
}

std::vector<std::string> DebugTools::PveDeckPowerEntries() {
    std::vector<std::string> entries;
    auto manager = CampaignManager::Get();
    auto characters = CharacterManager::Get();
    // Both managers are needed, one for the missions and decks and the other for the paragon and
    // the power, so without either the list is empty.
    if (!manager || !characters) return entries;
    const auto missions = manager->missionIDs();
    auto table = Pemble::Core::VuStaticVariables::instance();
    // The story to leave out is named by the tuning table. Without the table or the entry, the
    // check on the deck's own id below still keeps the tutorial deck out.
    const std::string tutorialStory = table ? table->GetString("tutorialStory").value_or("") : std::string();
    std::size_t position = kFirstDeckPowerMission;
    for (const auto* story : manager->GetAllStoryData()) {
        if (story == nullptr) continue;
        for (std::size_t c = 0; c < story->campaignID.size(); ++c) {
            const auto* campaign = manager->GetCampaignData(story->campaignID[c]);
            if (campaign == nullptr) continue;
            for (std::size_t slot = 0; slot < campaign->missionID.size(); ++slot) {
                // The mission list can end before the stories do, and then the entries made so far
                // are the answer. With eight missions the positions 5, 6 and 7 give at most three
                // entries; with five or fewer there are none.
                if (position >= missions.size()) return entries;
                const auto* mission = manager->GetMissionData(missions[position]);
                if (mission == nullptr || mission->opponentDeckID.empty() || story->id == tutorialStory || mission->opponentDeckID == "tutorial_deck")
                    continue;
                // A slot whose story deck holds no cards for it has no opponent deck either (and
                // building one would report the gap at every start of the main scene).
                const auto* storyDeck = manager->GetStoryDeckData(mission->opponentDeckID);
                if (storyDeck == nullptr || !storyDeck->GetCardsForMission(static_cast<int>(c), static_cast<int>(slot))) continue;
                // The deck is built for the same campaign and slot indices that were checked
                // above. Both count from zero within their own list, so they are not the mission's
                // position in the whole game.
                const auto deck = manager->ConstructStoryDeckInstance(mission->opponentDeckID, PlayerTeam::AwayTeam, static_cast<int>(c), static_cast<int>(slot));
                // Made only to work out the power and gone at the end of this round. It takes the
                // story's paragon at the level this mission sets, on the same side as the deck.
                ParagonInstance paragon(PlayerTeam::AwayTeam, characters->GetParagonData(story->paragonID), mission->paragonLevel, 0);
                entries.push_back(mission->id + "\nDP: " + std::to_string(characters->GetDeckPowerLevel(&paragon, deck.cards)));
                ++position;
            }
        }
    }
    return entries;
}

void DebugTools::DebugAdvanceToNextDay() {
    // Checked here as well, because this method is public and can be called without going through
    // the panel.
    if (Hexling::Core::HexlingConstants::isProductionBuild.load()) return;
    auto profile = PlayerInfo::Get();
    if (auto energy = EnergyManager::Get(); energy && profile && profile->SecureWallet) {
        // Sets both energies to their maximum and does not add to them, so an amount above the
        // maximum comes down to it. Without a wallet this part is skipped and the quest part still
        // runs.
        profile->SecureWallet->Set(CurrencyType::Energy, energy->maxEnergy());
        profile->SecureWallet->Set(CurrencyType::PVPEnergy, energy->maxPVPEnergy());
    }
    auto quests = QuestsManager::Get();
    if (!quests) return;
    // Stopped before today's quest is asked for; in the other order the log could name the quest
    // that is about to end.
    quests->StopCurrentDailyQuest();
    if (auto today = quests->todaysDailyQuestInstance()) VuLogger::Log("Today's daily quest is \"" + today->id + "\"");
    else VuLogger::LogError("Could not pick a daily quest for today");
}

void DebugTools::AddFusion0CardsToInventory() { GrantFusion0Cards(false); }

void DebugTools::AddSkilledFusion0CardsToInventory() { GrantFusion0Cards(true); }

void DebugTools::RegisterForPushNotifications() {
    auto* bridge = Hexling::Unity::Notifications::VuNotificationUtility::bridge();
    // Without a notification bridge there is nobody to ask, so no request is made and no answer
    // follows.
    if (bridge == nullptr) return;
    bridge->RequestDeviceFeature(NotificationSettingPopup::REQUESTED_FEATURES, &NotificationSettingPopup::OnPushRegistrationAnswered);
}

void DebugTools::StartCoroutine(Engine::Routine task) {
    // Without a loader the routine is dropped here and not kept for later. It is moved in because
    // this function owns it.
    if (auto* loader = Hexling::Unity::HexlingLoader::Get()) loader->StartCoroutine(std::move(task));
}

// ---- 4. Presses asked for on the command line ----

void DebugTools::RequestPresses(std::vector<std::string> presses) { Requested() = std::move(presses); }

void DebugTools::RunRequestedPresses() {
    // Taken out before the first press runs, so each request is carried out once and presses asked
    // for meanwhile wait for the next call. A moved-from vector is valid but its content is not
    // specified, hence the clear.
    const auto presses = std::move(Requested());
    Requested().clear();
    for (const auto& press : presses) {
        // Only the first equals sign splits: "Set Speed=2.0" gives the label "Set Speed" and the
        // choice "2.0", and a choice may contain further signs. Without one the whole text is the
        // label and the choice is empty. A label that itself contains the sign cannot be reached
        // this way.
        const auto equals = press.find('=');
        const std::string label = press.substr(0, equals);
        const std::string choice = equals == std::string::npos ? std::string() : press.substr(equals + 1);
        // A press that fails is logged and the loop goes on, so one wrong label does not hold back
        // the rest.
        switch (VuDebugger::Press(label, choice)) {
            case VuDebugger::Pressed::done: break;
            case VuDebugger::Pressed::noSuchButton:
                VuLogger::LogWarning("Debug", "[DebugTools] No debug option \"" + label + "\"");
                break;
            case VuDebugger::Pressed::noSuchOption:
                VuLogger::LogWarning("Debug", "[DebugTools] The debug option \"" + label + "\" has no choice \"" + choice + "\"");
                break;
            case VuDebugger::Pressed::notInThisBuild:
                VuLogger::LogWarning("Debug", "[DebugTools] Production builds have no debug options; \"" + label + "\" ignored");
                break;
        }
    }
}

}  // namespace Zeph
