#include "pvp/ui/PvpUiTemplates.h"

#include "engine/resources/ComponentTypes.h"
#include "pvp/ui/LeaderboardEntry.h"
#include "pvp/ui/LeaderboardPopup.h"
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
    return UiFields::RecordList<VersusScreen, VersusScreen::Category>(
        "categories", &VersusScreen::categories,
        [](const Engine::Ref<Engine::Component>& self, std::size_t i, const nlohmann::json& entry, Engine::TemplateContext& ctx, std::string& error) {
            auto* category = UiFields::EntryOf(self, &VersusScreen::categories, i);
            if (category == nullptr || !entry.value("name", nlohmann::json()).is_string()) {
                error = "tab " + std::to_string(i) + " needs the text \"name\"";
                return false;
            }
            category->name = entry.value("name", std::string());
            auto defer = [&](const char* field, auto apply) {
                const auto path = entry.value(field, nlohmann::json());
                if (!path.is_string()) return;
                ctx.Defer([self, i, p = path.get<std::string>(), apply, &ctx](std::string&) {
                    if (auto* c = UiFields::EntryOf(self, &VersusScreen::categories, i)) apply(*c, ctx, p);
                    return true;
                });
            };
            defer("tabCanvasGroup", [](VersusScreen::Category& c, Engine::TemplateContext& context, const std::string& p) {
                c.tabCanvasGroup = UiFields::ResolveAs<Engine::UI::CanvasGroup>(context, p);
            });
            defer("button", [](VersusScreen::Category& c, Engine::TemplateContext& context, const std::string& p) {
                c.button = UiFields::ResolveAs<Engine::UI::Button>(context, p);
            });
            const auto objects = entry.value("activeGameObjects", nlohmann::json::array());
            if (!objects.is_array() || objects.size() > UiFields::kMaxListEntries) {
                error = "tab " + std::to_string(i) + " has a wrong \"activeGameObjects\"";
                return false;
            }
            for (const auto& object : objects) {
                if (!object.is_string()) continue;
                ctx.Defer([self, i, p = object.get<std::string>(), &ctx](std::string&) {
                    if (auto* c = UiFields::EntryOf(self, &VersusScreen::categories, i))
                        if (auto* found = UiFields::ResolveAs<Engine::SceneObject>(ctx, p)) c->activeGameObjects.emplace_back(found);
                    return true;
                });
            }
            return true;
        });
}

}  // namespace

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
        .With(Reference("prevEosLeagueButton", &VersusScreen::prevEosLeagueButton));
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
    ComponentTypes::Register<LeaderboardEntry>("Zeph.LeaderboardEntry")
        .With(Reference("playerName", &LeaderboardEntry::playerName))
        .With(Reference("playerRank", &LeaderboardEntry::playerRank))
        .With(Reference("playerScore", &LeaderboardEntry::playerScore))
        .With(Reference("background", &LeaderboardEntry::background))
        .With(Reference("playerAvatar", &LeaderboardEntry::playerAvatar))
        .With(Reference("hex", &LeaderboardEntry::hex))
        .With(Reference("challengeObj", &LeaderboardEntry::challengeObj));
    ComponentTypes::Register<LeaderboardRewardHeader>("Zeph.LeaderboardRewardHeader")
        .With(Reference("rewardContent", &LeaderboardRewardHeader::rewardContent))
        .With(Member("rewardObj", &LeaderboardRewardHeader::rewardObj))
        .With(Reference("headerLabel", &LeaderboardRewardHeader::headerLabel));
    UiFields::EntityFields<LeaderboardPopup>(ComponentTypes::Register<LeaderboardPopup>("Zeph.LeaderboardPopup"))
        .With(Member("leaderboardEntry", &LeaderboardPopup::leaderboardEntry))
        .With(Reference("myLeaderboardEntry", &LeaderboardPopup::myLeaderboardEntry))
        .With(Reference("leaderboardContent", &LeaderboardPopup::leaderboardContent))
        .With(Member("leaderboardRewardEntry", &LeaderboardPopup::leaderboardRewardEntry))
        .With(Reference("pleaseWaitObj", &LeaderboardPopup::pleaseWaitObj));
    UiFields::EntityFields<PvpRankUpPopup>(ComponentTypes::Register<PvpRankUpPopup>("Zeph.PvpRankUpPopup"))
        .With(Reference("rankPromotionText", &PvpRankUpPopup::rankPromotionText))
        .With(Reference("rankPromotionNumberText", &PvpRankUpPopup::rankPromotionNumberText))
        .With(Reference("leagueText", &PvpRankUpPopup::leagueText))
        .With(Reference("playerIcon", &PvpRankUpPopup::playerIcon))
        .With(Reference("trophy", &PvpRankUpPopup::trophy))
        .With(Reference("bigTrophy", &PvpRankUpPopup::bigTrophy))
        .With(Reference("normalRankupContent", &PvpRankUpPopup::normalRankupContent))
        .With(Reference("bigRankUpContent", &PvpRankUpPopup::bigRankUpContent));
}

}  // namespace Zeph
