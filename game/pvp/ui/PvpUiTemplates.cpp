/*
 * Tells the component registry which members of the PvP screen, popups, tabs and rows a template
 * may fill, and under which key. Register is the entry point; it ties each class to its "Zeph."
 * name and chains one descriptor per bound member. Reference and ReferenceList bind links to
 * objects and components, Member binds plain values, and the two local helpers read lists of JSON
 * records. Paths inside the tab records are resolved later through the template context, while
 * rank reward records are read on the spot.
 */
#include "pvp/ui/PvpUiTemplates.h"

#include "engine/resources/ComponentTypes.h"
#include "engine/resources/SpriteField.h"
#include "core/base/VuLogger.h"
#include "cards/ui/RolodexUI.h"
#include "pvp/ui/ChallengeTab.h"
#include "pvp/ui/LeaderboardEntry.h"
#include "pvp/ui/LeagueRewardPopup.h"
#include "pvp/ui/PvpRewardPopup.h"
#include "pvp/ui/LeaderboardPopup.h"
#include "pvp/ui/LeaderboardTab.h"
#include "pvp/ui/PvpRankUpPopup.h"
#include "pvp/ui/VersusEntry.h"
#include "pvp/ui/VersusScreen.h"
#include "rewards/ui/RewardWidget.h"
#include "rewards/ui/UiFields.h"

namespace Zeph {

namespace {

using Engine::ComponentTypes;
using Engine::Member;
using Engine::Reference;

// The screen's tabs: [{"name": "Versus", "tabCanvasGroup": path, "button": path, "activeGameObjects": [paths]}].
Engine::FieldDescriptor CategoriesField() {
    // RecordList calls the lambda below with one JSON record and its index. Returning false
    // together with an error text rejects that record.
    return UiFields::RecordList<VersusScreen, VersusScreen::Category>(
        "categories", &VersusScreen::categories,
        [](const Engine::Ref<Engine::Component>& self, std::size_t i, const nlohmann::json& entry, Engine::TemplateContext& ctx, std::string& error) {
            // This pointer is used only while the record is being read. The deferred steps look
            // the tab up again by index, because an element pointer into a vector goes stale when
            // the vector reallocates.
            auto* category = UiFields::EntryOf(self, &VersusScreen::categories, i);
            // The null default makes a missing name and a name of the wrong type fail the same
            // test. An empty text still passes, since only the type is checked.
            if (category == nullptr || !entry.value("name", nlohmann::json()).is_string()) {
                error = "tab " + std::to_string(i) + " needs the text \"name\"";
                return false;
            }
            category->name = entry.value("name", std::string());
            // Queues one path field of the tab; `apply` says which member receives the result. The
            // helper itself may capture by reference because it is only called within this
            // record's handler, but what it queues may not rely on the handler's locals.
            auto defer = [&](const char* field, auto apply) {
                const auto path = entry.value(field, nlohmann::json());
                // A field that is absent or not a text is passed over without an error, so the
                // canvas group and the button are both optional.
                if (!path.is_string()) return;
                // The path, index and `apply` are copied into the step because it outlives this
                // call. Only the context is held by reference, so it has to stay alive until the
                // deferred steps have run.
                ctx.Defer([self, i, p = path.get<std::string>(), apply, &ctx](std::string&) {
                    // If the component or the tab no longer exists, the step does nothing. It
                    // reports success either way, so a lost tab does not fail the template here.
                    if (auto* c = UiFields::EntryOf(self, &VersusScreen::categories, i)) apply(*c, ctx, p);
                    return true;
                });
            };
            // The lookup result is assigned as it comes, so a null result leaves an empty Ref.
            // Code that uses the canvas group has to check it.
            defer("tabCanvasGroup", [](VersusScreen::Category& c, Engine::TemplateContext& context, const std::string& p) {
                c.tabCanvasGroup = UiFields::ResolveAs<Engine::UI::CanvasGroup>(context, p);
            });
            // As with the canvas group, a path that resolves to null leaves the tab without a
            // button, and the tab itself stays in the list.
            defer("button", [](VersusScreen::Category& c, Engine::TemplateContext& context, const std::string& p) {
                c.button = UiFields::ResolveAs<Engine::UI::Button>(context, p);
            });
            // A missing list counts as an empty one and is valid: the tab then has no objects of
            // its own to switch on.
            const auto objects = entry.value("activeGameObjects", nlohmann::json::array());
            // The size is checked before any object is queued, so a list that is too long adds
            // none of its objects. Exactly kMaxListEntries entries are still accepted.
            if (!objects.is_array() || objects.size() > UiFields::kMaxListEntries) {
                error = "tab " + std::to_string(i) + " has a wrong \"activeGameObjects\"";
                return false;
            }
            for (const auto& object : objects) {
                // One entry of the wrong type is skipped and the rest are kept, whereas a value
                // that is not a list at all rejects the tab above.
                if (!object.is_string()) continue;
                // Each path gets its own step, which appends to the tab when it runs. Only objects
                // that were found are added, so three paths with one unresolved give a list of
                // two; positions in activeGameObjects therefore need not match those in the
                // template.
                ctx.Defer([self, i, p = object.get<std::string>(), &ctx](std::string&) {
                    if (auto* c = UiFields::EntryOf(self, &VersusScreen::categories, i))
                        if (auto* found = UiFields::ResolveAs<Engine::SceneObject>(ctx, p)) c->activeGameObjects.emplace_back(found);
                    return true;
                });
            }
            return true;
        });
}

// The rank track's rows: [{"rewards": [rewards], "rankNumber": n, "expNeeded": n}].
Engine::FieldDescriptor RewardDataField(const char* name, std::vector<PvpRewardData> PvpRewardPopup::*member) {
    // The member pointer selects the list, so the recurring and the rank-up rows share one reader
    // and one record format. Nothing is deferred and the context stays unnamed, because
    // PvpRewardData holds only values and no links into the scene.
    return UiFields::RecordList<PvpRewardPopup, PvpRewardData>(
        name, member,
        [member](const Engine::Ref<Engine::Component>& self, std::size_t i, const nlohmann::json& entry, Engine::TemplateContext&, std::string& error) {
            auto* data = UiFields::EntryOf(self, member, i);
            if (data == nullptr) return false;
            // Read reports a record that does not fit by throwing. The exception is turned into a
            // load error that names the row, such as "row 3 is not a rank's reward record: " and
            // the reason, so it does not escape into the template loader.
            try {
                Hexling::Core::Json::Read(entry, *data);
            } catch (const std::exception& failure) {
                error = "row " + std::to_string(i) + " is not a rank's reward record: " + failure.what();
                return false;
            }
            return true;
        });
}

}  // namespace

// The key strings are the contract with the authored templates: renaming a C++ member is harmless
// as long as its key stays, while a changed key no longer matches existing templates. A member
// without a descriptor keeps its default until code sets it. The component names work the same way
// and must stay stable.
void PvpUiTemplates::Register() {
    UiFields::EntityFields<VersusScreen>(ComponentTypes::Register<VersusScreen>("Zeph.VersusScreen"))
        .With(CategoriesField())
        .With(UiFields::ReferenceList("preLoadedVersusEntries", &VersusScreen::preLoadedVersusEntries))
        .With(Reference("connectionStatusLabel", &VersusScreen::connectionStatusLabel))
        .With(Reference("mainContainer", &VersusScreen::mainContainer))
        .With(Reference("tickerRoot", &VersusScreen::tickerRoot))
        .With(Reference("tickerLabel", &VersusScreen::tickerLabel))
        .With(Reference("tickerButton", &VersusScreen::tickerButton))
        .With(Reference("leagueTitleLabel", &VersusScreen::leagueTitleLabel))
        .With(Reference("currentRankLabel", &VersusScreen::currentRankLabel))
        .With(Reference("currentRankLabelSmall", &VersusScreen::currentRankLabelSmall))
        .With(Reference("nextRankLevel", &VersusScreen::nextRankLevel))
        .With(Reference("nextRankHexObj", &VersusScreen::nextRankHexObj))
        .With(UiFields::ReferenceList("leagueHexesToRecolor", &VersusScreen::leagueHexesToRecolor))
        .With(Reference("nextLeagueHexesToRecolor", &VersusScreen::nextLeagueHexesToRecolor))
        .With(Reference("leagueBorderToRecolor", &VersusScreen::leagueBorderToRecolor))
        .With(Reference("progressText", &VersusScreen::progressText))
        .With(Reference("versusProgressWinLabel", &VersusScreen::versusProgressWinLabel))
        .With(Reference("eosSliderProgress", &VersusScreen::eosSliderProgress))
        .With(UiFields::ReferenceList("perBattleRewards", &VersusScreen::perBattleRewards))
        .With(Reference("stageReward", &VersusScreen::stageReward))
        .With(Reference("shardImage", &VersusScreen::shardImage))
        .With(Reference("chestObj", &VersusScreen::chestObj))
        .With(Reference("eosHeaderChestIcon", &VersusScreen::eosHeaderChestIcon))
        .With(Reference("eosTrophyIcon", &VersusScreen::eosTrophyIcon))
        .With(Reference("winStreak", &VersusScreen::winStreak))
        .With(Reference("winStreakTimer", &VersusScreen::winStreakTimer))
        .With(UiFields::ReferenceList("flameObj", &VersusScreen::flameObj))
        .With(Reference("refreshButton", &VersusScreen::refreshButton))
        .With(Reference("refreshCost", &VersusScreen::refreshCost))
        .With(Reference("refreshImage", &VersusScreen::refreshImage))
        .With(Reference("timeOfRankLeft", &VersusScreen::timeOfRankLeft))
        .With(Reference("timeOfLeaderboardLeft", &VersusScreen::timeOfLeaderboardLeft))
        .With(Reference("versusTimeLeft", &VersusScreen::versusTimeLeft))
        .With(Reference("challegesTimeLeft", &VersusScreen::challegesTimeLeft))
        .With(Reference("eosTimerHeaderLabel", &VersusScreen::eosTimerHeaderLabel))
        .With(Reference("eosFooterTimerLabel", &VersusScreen::eosFooterTimerLabel))
        .With(Reference("myLeaderboardEntry", &VersusScreen::myLeaderboardEntry))
        .With(Reference("playerPosition", &VersusScreen::playerPosition))
        .With(Reference("playerPoints", &VersusScreen::playerPoints))
        .With(Member("miniEntry", &VersusScreen::miniEntry))
        .With(Reference("topThreeLeaderboard", &VersusScreen::topThreeLeaderboard))
        .With(Reference("leagueRewardsButton", &VersusScreen::leagueRewardsButton))
        .With(Reference("eosRewardsButton", &VersusScreen::eosRewardsButton))
        .With(Reference("leaderboardButton", &VersusScreen::leaderboardButton))
        .With(Reference("nextLeagueButton", &VersusScreen::nextLeagueButton))
        .With(Reference("prevLeagueButton", &VersusScreen::prevLeagueButton))
        .With(Reference("nextEosLeagueButton", &VersusScreen::nextEosLeagueButton))
        .With(Reference("prevEosLeagueButton", &VersusScreen::prevEosLeagueButton))
        .With(Reference("rankRewardsButton", &VersusScreen::rankRewardsButton))
        .With(Reference("challengeTab", &VersusScreen::challengeTab))
        .With(Reference("eosBrowseEntry", &VersusScreen::eosBrowseEntry))
        .With(Reference("eosBrowseLabel", &VersusScreen::eosBrowseLabel));
    // myLeaderboardEntry is a link to a row that is part of the tab, while leaderboardEntry is a
    // plain value. The two keys look alike but are not interchangeable.
    ComponentTypes::Register<ChallengeTab>("Zeph.ChallengeTab")
        .With(Reference("myLeaderboardEntry", &ChallengeTab::myLeaderboardEntry))
        .With(Member("leaderboardEntry", &ChallengeTab::leaderboardEntry))
        .With(Reference("challengeContent", &ChallengeTab::challengeContent))
        .With(Reference("numberOneObj", &ChallengeTab::numberOneObj))
        .With(Reference("statusLabel", &ChallengeTab::statusLabel))
        .With(Reference("refreshButton", &ChallengeTab::refreshButton));
    // The reward positions need two fields of different kinds: rewardPositionPrefab is a plain
    // value, and rewardPositionContainer is a link into the scene.
    UiFields::EntityFields<ChallengeInfoPopup>(ComponentTypes::Register<ChallengeInfoPopup>("Zeph.ChallengeInfoPopup"))
        .With(Reference("missionTitle", &ChallengeInfoPopup::missionTitle))
        .With(Reference("rewardText", &ChallengeInfoPopup::rewardText))
        .With(Reference("paragonImage", &ChallengeInfoPopup::paragonImage))
        .With(Reference("paragonHealth", &ChallengeInfoPopup::paragonHealth))
        .With(Reference("challengeEnergyText", &ChallengeInfoPopup::challengeEnergyText))
        .With(Reference("battleCost", &ChallengeInfoPopup::battleCost))
        .With(Reference("challengeButton", &ChallengeInfoPopup::challengeButton))
        .With(Reference("buttonImage", &ChallengeInfoPopup::buttonImage))
        .With(Reference("challengeLabel", &ChallengeInfoPopup::challengeLabel))
        .With(Reference("loadingLabel", &ChallengeInfoPopup::loadingLabel))
        .With(Reference("rolodex", &ChallengeInfoPopup::rolodex))
        .With(Member("rewardPositionPrefab", &ChallengeInfoPopup::rewardPositionPrefab))
        .With(Reference("rewardPositionContainer", &ChallengeInfoPopup::rewardPositionContainer))
        .With(Reference("backgroundImage", &ChallengeInfoPopup::backgroundImage))
        .With(Reference("mediaButton", &ChallengeInfoPopup::mediaButton));
    // subRankRewardEntry must name a template that carries a RewardWidget, or AddLine drops the
    // line. goldCoin needs SpriteField because the member is a shared sprite and not a Ref to
    // something in the scene.
    ComponentTypes::Register<RankRewardEntry>("Zeph.RankRewardEntry")
        .With(Reference("rank", &RankRewardEntry::rank))
        .With(Member("subRankRewardEntry", &RankRewardEntry::subRankRewardEntry))
        .With(Reference("subRankContainer", &RankRewardEntry::subRankContainer))
        .With(Engine::SpriteField("goldCoin", &RankRewardEntry::goldCoin))
        .With(Reference("paragonName", &RankRewardEntry::paragonName))
        .With(Reference("catImage", &RankRewardEntry::catImage))
        .With(Reference("paragonRewardObj", &RankRewardEntry::paragonRewardObj))
        .With(Reference("shardRewardObj", &RankRewardEntry::shardRewardObj));
    // BeginInitialize pairs the two lists by position, so their order in the template matters:
    // inserting a record into one list alone shifts the pairing of every record after it. The
    // length of rankUpPvpRewardData is also the divisor of the scroll position, so with
    // scrollItemSelectedNumber at 3, going from 12 records to 6 moves the start from 0.25 to 0.5.
    // The template named by rankUpObject must carry a RankRewardEntry, or no row is counted.
    UiFields::EntityFields<PvpRewardPopup>(ComponentTypes::Register<PvpRewardPopup>("Zeph.PvpRewardPopup"))
        .With(RewardDataField("recurringPvpRewardData", &PvpRewardPopup::recurringPvpRewardData))
        .With(RewardDataField("rankUpPvpRewardData", &PvpRewardPopup::rankUpPvpRewardData))
        .With(Member("rankUpObject", &PvpRewardPopup::rankUpObject))
        .With(Reference("rankContentArea", &PvpRewardPopup::rankContentArea))
        .With(Reference("scrollRect", &PvpRewardPopup::scrollRect))
        .With(Member("scrollItemSelectedNumber", &PvpRewardPopup::scrollItemSelectedNumber));
    // `stage` is left out on purpose of the bound fields' role: it belongs to the stage the entry
    // is filled for, not to the template that all entries of a kind share.
    ComponentTypes::Register<LeagueRewards>("Zeph.LeagueRewards")
        .With(Reference("mainBGImage", &LeagueRewards::mainBGImage))
        .With(Reference("trophyImage", &LeagueRewards::trophyImage))
        .With(Reference("lockContent", &LeagueRewards::lockContent))
        .With(Reference("checkmark", &LeagueRewards::checkmark))
        .With(Reference("currentborder", &LeagueRewards::currentborder))
        .With(Reference("progressObj", &LeagueRewards::progressObj))
        .With(Reference("perBattleObj", &LeagueRewards::perBattleObj))
        .With(Reference("shardRewardWidget", &LeagueRewards::shardRewardWidget))
        .With(Reference("perBattleRewardWidget", &LeagueRewards::perBattleRewardWidget))
        .With(Reference("perBattleRewardWidgetPVP", &LeagueRewards::perBattleRewardWidgetPVP))
        .With(Reference("paragonName", &LeagueRewards::paragonName))
        .With(Reference("stageNumber", &LeagueRewards::stageNumber))
        .With(Reference("rewardTitle", &LeagueRewards::rewardTitle))
        .With(Reference("progressText", &LeagueRewards::progressText))
        .With(Reference("progressBar", &LeagueRewards::progressBar));
    // Only the authored fields are bound. The reward lists, rewardIndex and isLoadingRewards are
    // running state and start from their defaults each time, so a template cannot begin with a
    // half-loaded list.
    UiFields::EntityFields<LeagueRewardPopup>(ComponentTypes::Register<LeagueRewardPopup>("Zeph.LeagueRewardPopup"))
        .With(Member("defaultRewardPrefab", &LeagueRewardPopup::defaultRewardPrefab))
        .With(Reference("rankContentArea", &LeagueRewardPopup::rankContentArea))
        .With(Reference("versusProgressSlider", &LeagueRewardPopup::versusProgressSlider))
        .With(Reference("scrollRect", &LeagueRewardPopup::scrollRect))
        .With(Reference("pleaseWaitObj", &LeagueRewardPopup::pleaseWaitObj))
        .With(Reference("emptyLabel", &LeagueRewardPopup::emptyLabel));
    // The two reward prefabs are texts that name templates, bound with Member; rewardContent is a
    // Transform in the row and is bound with Reference. The row's standing is private and has no
    // key.
    ComponentTypes::Register<LeagueEndOfSeasonEntry>("Zeph.LeagueEndOfSeasonEntry")
        .With(Reference("eosChestIcon", &LeagueEndOfSeasonEntry::eosChestIcon))
        .With(Reference("eosTrophyIcon", &LeagueEndOfSeasonEntry::eosTrophyIcon))
        .With(Reference("eosLockedObj", &LeagueEndOfSeasonEntry::eosLockedObj))
        .With(Reference("eosLeagueLabel", &LeagueEndOfSeasonEntry::eosLeagueLabel))
        .With(Reference("eosFooterLabel", &LeagueEndOfSeasonEntry::eosFooterLabel))
        .With(Reference("eosFooterTimerLabel", &LeagueEndOfSeasonEntry::eosFooterTimerLabel))
        .With(Reference("eosFooterLabelWithoutTimer", &LeagueEndOfSeasonEntry::eosFooterLabelWithoutTimer))
        .With(Member("currencyRewardPrefab", &LeagueEndOfSeasonEntry::currencyRewardPrefab))
        .With(Member("inventoryRewardPrefab", &LeagueEndOfSeasonEntry::inventoryRewardPrefab))
        .With(Reference("rewardContent", &LeagueEndOfSeasonEntry::rewardContent));
    // `screen` has no key because it refers to the versus screen that opened the popup, which the
    // popup's own template cannot know. eosPrefab has to name a template with a
    // LeagueEndOfSeasonEntry.
    UiFields::EntityFields<LeagueEndOfSeasonRewardPopup>(ComponentTypes::Register<LeagueEndOfSeasonRewardPopup>("Zeph.LeagueEndOfSeasonRewardPopup"))
        .With(Member("eosPrefab", &LeagueEndOfSeasonRewardPopup::eosPrefab))
        .With(Reference("content", &LeagueEndOfSeasonRewardPopup::content));
    // Every field here is a link into the row's own objects, so the entry names no further
    // template. objectsToTurnOnWhenInitialized takes a list, the others a single target.
    ComponentTypes::Register<VersusEntry>("Zeph.VersusEntry")
        .With(Reference("background", &VersusEntry::background))
        .With(Reference("avatar", &VersusEntry::avatar))
        .With(Reference("opponentNameLabel", &VersusEntry::opponentNameLabel))
        .With(Reference("honorLabel", &VersusEntry::honorLabel))
        .With(Reference("deckPower", &VersusEntry::deckPower))
        .With(Reference("deckPowerObj", &VersusEntry::deckPowerObj))
        .With(Reference("rewardWidget", &VersusEntry::rewardWidget))
        .With(Reference("fightButton", &VersusEntry::fightButton))
        .With(Reference("buttonImage", &VersusEntry::buttonImage))
        .With(Reference("loadingLabel", &VersusEntry::loadingLabel))
        .With(UiFields::ReferenceList("objectsToTurnOnWhenInitialized", &VersusEntry::objectsToTurnOnWhenInitialized));
    // This row is bound through links alone. The plain leaderboardEntry values of the tabs and the
    // popup are separate fields on those classes and are not set here.
    ComponentTypes::Register<LeaderboardEntry>("Zeph.LeaderboardEntry")
        .With(Reference("playerName", &LeaderboardEntry::playerName))
        .With(Reference("playerRank", &LeaderboardEntry::playerRank))
        .With(Reference("playerScore", &LeaderboardEntry::playerScore))
        .With(Reference("background", &LeaderboardEntry::background))
        .With(Reference("playerAvatar", &LeaderboardEntry::playerAvatar))
        .With(Reference("hex", &LeaderboardEntry::hex))
        .With(Reference("challengeObj", &LeaderboardEntry::challengeObj));
    // rewardObj is a plain value bound with Member, although keys with the same ending, such as
    // challengeObj and deckPowerObj, are links. The member's type decides the descriptor, not its
    // name.
    ComponentTypes::Register<LeaderboardRewardHeader>("Zeph.LeaderboardRewardHeader")
        .With(Reference("rewardContent", &LeaderboardRewardHeader::rewardContent))
        .With(Member("rewardObj", &LeaderboardRewardHeader::rewardObj))
        .With(Reference("headerLabel", &LeaderboardRewardHeader::headerLabel));
    // The popup has two plain entry values, one for players and one for reward headers, and keeps
    // the player's own row apart as a link.
    UiFields::EntityFields<LeaderboardPopup>(ComponentTypes::Register<LeaderboardPopup>("Zeph.LeaderboardPopup"))
        .With(Member("leaderboardEntry", &LeaderboardPopup::leaderboardEntry))
        .With(Reference("myLeaderboardEntry", &LeaderboardPopup::myLeaderboardEntry))
        .With(Reference("leaderboardContent", &LeaderboardPopup::leaderboardContent))
        .With(Member("leaderboardRewardEntry", &LeaderboardPopup::leaderboardRewardEntry))
        .With(Reference("pleaseWaitObj", &LeaderboardPopup::pleaseWaitObj));
    // The last two keys begin with a capital letter, as their members do. The views, labels and
    // buttons are links; only the two entry fields are plain values.
    ComponentTypes::Register<LeaderboardTab>("Zeph.LeaderboardTab")
        .With(Member("leaderboardEntry", &LeaderboardTab::leaderboardEntry))
        .With(Reference("leaderboardView", &LeaderboardTab::leaderboardView))
        .With(Reference("myLeaderboardEntry", &LeaderboardTab::myLeaderboardEntry))
        .With(Reference("leaderboardContent", &LeaderboardTab::leaderboardContent))
        .With(Member("leaderboardRewardEntry", &LeaderboardTab::leaderboardRewardEntry))
        .With(Reference("challengeView", &LeaderboardTab::challengeView))
        .With(Reference("challengeLabel", &LeaderboardTab::challengeLabel))
        .With(Reference("top100Label", &LeaderboardTab::top100Label))
        .With(Reference("ChallengeButton", &LeaderboardTab::ChallengeButton))
        .With(Reference("LeaderboardButton", &LeaderboardTab::LeaderboardButton));
    // `rank` has no key because it comes from the spawn argument. The normal and big contents are
    // both bound, since SetUp switches one on and the other off; trophy and bigTrophy are separate
    // slots because their sprites may come from different bundles.
    UiFields::EntityFields<PvpRankUpPopup>(ComponentTypes::Register<PvpRankUpPopup>("Zeph.PvpRankUpPopup"))
        .With(Reference("rankPromotionText", &PvpRankUpPopup::rankPromotionText))
        .With(Reference("rankPromotionNumberText", &PvpRankUpPopup::rankPromotionNumberText))
        .With(Reference("leagueText", &PvpRankUpPopup::leagueText))
        .With(Reference("playerIcon", &PvpRankUpPopup::playerIcon))
        .With(Reference("trophy", &PvpRankUpPopup::trophy))
        .With(Reference("bigTrophy", &PvpRankUpPopup::bigTrophy))
        .With(Reference("normalRankupContent", &PvpRankUpPopup::normalRankupContent))
        .With(Reference("bigRankUpContent", &PvpRankUpPopup::bigRankUpContent))
        .With(Reference("leagueHex", &PvpRankUpPopup::leagueHex));
}

}  // namespace Zeph
