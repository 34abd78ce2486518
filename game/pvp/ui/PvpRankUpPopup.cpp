/*
 * Fills the popup from two sources: `rank`, read once from the spawn argument, and PlayerRanking's
 * league record, read anew on each SetUp. BeginInitialize asks for the season's rewards, starts
 * listening and fills the popup at once; a later answer runs SetUp again. Trophy sprites arrive
 * through callbacks, and LateTerminate stops the listening before the base class terminates.
 */
#include "pvp/ui/PvpRankUpPopup.h"

#include <string>

#include "cards/CharacterManager.h"
#include "core/events/VuEvents.h"
#include "engine/scene/SceneObject.h"
#include "profile/PlayerInfo.h"
#include "pvp/ranking/PlayerRanking.h"
#include "pvp/ui/VersusScreen.h"
#include "rewards/ui/RewardBundles.h"
#include "rewards/ui/UiTools.h"

namespace Zeph {

namespace UT = UiTools;
using Hexling::Core::VuEvents;

namespace {

// A trophy from the league's bundle, else from the versus screen's own sheet; none leaves the slot.
void LoadTrophy(const std::string& bundle, const std::string& name, const Engine::Ref<Engine::UI::Image>& slot) {
    if (name.empty()) return;
    RewardBundles::LoadSprite(bundle, name, [slot, name](std::shared_ptr<Engine::Sprite> sprite) {
        // The popup can be gone by the time the sprite arrives, so the slot is checked here and
        // not only at the request.
        if (!slot.Get()) return;
        if (!sprite) sprite = UT::LoadSprite(name + "@Art/UI/Versus");
        UT::SetSprite(slot, sprite);
    });
}

}  // namespace

void PvpRankUpPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    auto& ranking = PlayerRanking::Get();
    ranking.GetEndOfSeasonLeagueRewardsFor(ranking.leagueInfo.league);
    rank = arguments.GetParameter<int>(ARG_RANK_UP, 0);
    // The handler captures `this`, so LateTerminate must remove it. `rank` is read before this
    // line because SetUp depends on it.
    VuEvents::RegisterEventListener(PlayerRanking::EVENT_EOS_REWARDS_FOR_STAGE, *this, [this] { SetUp(); });
    SetUp();   // the texts at once; the art again when the season's answer comes
}

void PvpRankUpPopup::LateTerminate() {
    VuEvents::RemoveListener(*this);
    VuUIEntityInstance::LateTerminate();
}

void PvpRankUpPopup::SetUp() {
    const auto& info = PlayerRanking::Get().leagueInfo;
    UT::Replacements replacements{{"currentLeague", VersusScreen::GetLeagueName(rank)}};
    UT::SetText(rankPromotionText, UT::Translate("ui_rank_up", replacements));
    replacements["league"] = VersusScreen::GetLeagueName(info.league);
    // The double modulo keeps the remainder within 0 to 4 even for a negative rank: -3 gives 2.
    // Rank 10 gives 0, a new group showing the number 5; rank 12 gives 2 and shows 3.
    const bool newGroup = ((rank % 5) + 5) % 5 == 0;
    UT::SetActive(normalRankupContent, !newGroup);
    UT::SetActive(bigRankUpContent, newGroup);
    UT::SetText(rankPromotionNumberText, UT::FormatN0(5 - ((rank % 5) + 5) % 5));
    if (auto* hex = leagueHex.Get()) hex->setColor(VersusScreen::GetLeagueHexColor(rank));
    if (auto catalogue = CharacterManager::Get(); catalogue && playerIcon.Get())
        if (const auto profile = PlayerInfo::Get()) UT::SetSprite(playerIcon, catalogue->LoadPlayerAvatar(profile->chosenAvatar.ToString()));
    const auto& trophyName = info.eosData.appearance.trophyName;
    // front() needs at least one stage, so with no stage rewards only the big trophy is requested.
    if (!info.stageRewards.empty()) LoadTrophy(info.stageRewards.front().appearance.bundle, trophyName, trophy);
    LoadTrophy(info.eosData.appearance.bundle, trophyName, bigTrophy);
    UT::SetText(leagueText, UT::Translate("rank_up_welcome_header", replacements));
}

}  // namespace Zeph
