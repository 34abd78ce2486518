#pragma once
// CampaignSeamAdapter: the campaign manager and its quests as the main scene sees them
// (`FrontendSeams::campaign()`), installed by the battle's composition. The main scene's battle
// entries read the current battle setup through it; the start-up's bypass mission builds one.
//
// A setup is played once: when the main scene has loaded after a battle, that battle's setup
// counts as used, and the next read of the current setup (the main menu's Play, the debug
// panel's "Play PVE") sets up the next campaign battle instead: the current mission of the
// suggested story, or a replay of its campaign's mission at the story's replay rotation once
// the story is complete. A setup written since (a campaign screen's choice, the PvP entry, a
// replay asked for on the win/lose screen) is played as written. Main thread only.
#include <optional>

#include "campaign/CampaignCombatInfo.h"
#include <memory>

#include "core/events/IEventListener.h"
#include "engine/object/Signal.h"
#include "frontend/FrontendSeams.h"

namespace Zeph {

class CampaignSeamAdapter final : public IFrontendCampaign, public Hexling::Core::IEventListener {
public:
    CampaignSeamAdapter();   // installs itself; uninstalled when destroyed
    ~CampaignSeamAdapter() override;

    FrontendBattleSetup* combatInfo() override;
    void SetCombatInfo(const FrontendBattleSetup& setup) override;
    std::optional<FrontendMission> GetMissionData(const std::string& id) const override;
    std::optional<FrontendStory> GetStoryData(const std::string& id) const override;
    std::optional<FrontendBattleSetup> FromPVE(const FrontendMission& mission, const std::optional<FrontendStory>& story,
                                               const std::string& opponentParagon) override;
    void PresentUnacknowledgedQuestRewards() override;
    bool HasQuestWithNewSubQuests() const override;

    // Makes the next campaign battle the current setup; false when the campaign offers none.
    static bool SetUpNextCampaignBattle();
    static FrontendBattleSetup ViewOf(const CampaignCombatInfo& record);

private:
    void MarkCurrentSetupUsed();
    bool IsUsed(const CampaignCombatInfo& record) const;

    FrontendBattleSetup m_view;                      // what combatInfo() handed out last
    bool m_viewGiven = false;
    bool m_viewInCombat = false;                     // its inCombat when handed out
    std::weak_ptr<DeckInstance> m_usedOpponentDeck;  // identifies the used setup: every setup gets its own deck
    std::optional<CampaignCombatInfo> m_built;       // the last setup FromPVE made, whole
    Engine::Subscription m_token;
};

}  // namespace Zeph
