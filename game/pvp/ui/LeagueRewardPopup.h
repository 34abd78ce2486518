#pragma once
// What the PvP league pays, two popups of the versus screen.
//
// Zeph::LeagueRewardPopup ("ui_league_rewards_popup") lists every league stage as one
// Zeph::LeagueRewards entry: the stage reward, the per-battle reward in force there, the stage's
// number, its lock, checkmark or current border, and on the player's stage the progress. The
// entry template is one of the shipped templates: the name the server's appearance gives is
// looked up in an allow-list, anything else takes the default entry. Entries appear one by one
// (late ones too) and the list scrolls to the player's stage; the wait indicator hides however
// the loading ends, an empty stage list included. Locked stages never show the checkmark.
//
// Zeph::LeagueEndOfSeasonRewardPopup ("ui_league_end_of_season_popup") lists one
// Zeph::LeagueEndOfSeasonEntry per league crate reward: trophy, chest, rewards and a footer that
// says whether it is the player's current reward (with the season's remaining time), a worse or
// a better one (locked, chest greyed). Leagues are compared by their group, as the crates are.
// An empty crate list asks the backend and fills in when the answer comes. Main thread only.
#include <map>
#include <string>
#include <vector>

#include "core/events/IEventListener.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/object/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Slider.h"
#include "pvp/operations/ServerRecords.h"
#include "rewards/ui/RewardWidget.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

class VersusScreen;

class LeagueRewards final : public Hexling::Unity::VuBaseMonoBehaviour, public Hexling::Core::IEventListener {
public:
    // Authored with the template; each may be absent.
    Engine::Ref<Engine::UI::Image> mainBGImage;
    Engine::Ref<Engine::UI::Image> trophyImage;
    Engine::Ref<Engine::SceneObject> lockContent;
    Engine::Ref<Engine::SceneObject> checkmark;
    Engine::Ref<Engine::SceneObject> currentborder;
    Engine::Ref<Engine::SceneObject> progressObj;
    Engine::Ref<Engine::SceneObject> perBattleObj;
    Engine::Ref<RewardWidget> shardRewardWidget;
    Engine::Ref<RewardWidget> perBattleRewardWidget;
    Engine::Ref<RewardWidget> perBattleRewardWidgetPVP;
    Engine::Ref<Engine::UI::Text> paragonName;
    Engine::Ref<Engine::UI::Text> stageNumber;
    Engine::Ref<Engine::UI::Text> rewardTitle;
    Engine::Ref<Engine::UI::Text> progressText;
    Engine::Ref<Engine::UI::Slider> progressBar;

    int stage = 0;   // counted from 1

    // Fills the entry of one stage (counted from 1).
    void SetupEntry(const Server::LeagueStageReward& leagueStageReward, const Engine::UI::Slider* progressSlider,
                    const std::string& backgroundImage, const std::string& assetBundleID, int stageNumberFromOne,
                    const std::string& rewardTitleText);
    void RefreshTrophyImage(const Hexling::Core::EventParamsInfo& parameters);

    static std::string StageLabel(int stageNumberFromOne);   // 5, 4, 3, 2, 1 over each five stages
    // The per-match tier in force at a stage: before the first tier paying from this stage on.
    static std::optional<std::size_t> PerBattleTier(const std::vector<Server::LeagueRewardPerMatch>& tiers, int stageNumberFromOne);

protected:
    void Start() override;
};

class LeagueRewardPopup final : public Pemble::Unity::UI::VuUIEntityInstance, public Hexling::Core::IEventListener {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_league_rewards_popup";
    static constexpr float LOAD_DELAY_SECONDS = 0.5f;
    static constexpr float REVEAL_DELAY_SECONDS = 1.5f;
    static constexpr float REVEAL_STEP_SECONDS = 0.1f;

    // Authored with the template.
    std::string defaultRewardPrefab;
    Engine::Ref<Engine::Transform> rankContentArea;
    Engine::Ref<Engine::UI::Slider> versusProgressSlider;
    Engine::Ref<Engine::UI::ScrollRect> scrollRect;
    Engine::Ref<Engine::SceneObject> pleaseWaitObj;
    Engine::Ref<Engine::UI::Text> emptyLabel;           // shown when there are no stages to list

    // State.
    std::vector<Server::LeagueStageReward> leagueStageRewards;
    std::vector<Engine::Ref<Engine::SceneObject>> leagueRewards;
    std::map<int, Engine::Ref<Engine::SceneObject>> rankRewardsDict;   // created, not yet revealed
    int rewardIndex = 0;
    bool isLoadingRewards = false;

    // The shipped entry template an appearance's template name stands for; empty for a name not allowed.
    static std::string AllowedTemplate(const std::string& name);

    void BeginInitialize() override;
    void LateTerminate() override;
    Engine::Routine WaitForLeagueRewardsToLoad();
    Engine::Routine LoadRankRewards();

    int revealed() const { return m_revealed; }
    bool finished() const { return m_finished; }

private:
    void CreateEntry(std::size_t index, const std::string& templatePath, const std::string& background);
    void StartReveal();
    int m_revealed = 0;
    int m_pending = 0;
    bool m_revealing = false;
    bool m_finished = false;
};

class LeagueEndOfSeasonEntry final : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    // Authored with the template.
    Engine::Ref<Engine::UI::Image> eosChestIcon;
    Engine::Ref<Engine::UI::Image> eosTrophyIcon;
    Engine::Ref<Engine::SceneObject> eosLockedObj;
    Engine::Ref<Engine::UI::Text> eosLeagueLabel;
    Engine::Ref<Engine::UI::Text> eosFooterLabel;
    Engine::Ref<Engine::UI::Text> eosFooterTimerLabel;
    Engine::Ref<Engine::UI::Text> eosFooterLabelWithoutTimer;
    std::string currencyRewardPrefab;
    std::string inventoryRewardPrefab;
    Engine::Ref<Engine::Transform> rewardContent;

    enum class Standing { Current, Worse, Better };
    static Standing Compare(int rowLeague, int playerLeague);   // by league group

    void Initialize(const Server::LeagueLeagueSeasonReward& leagueSeasonReward, const VersusScreen* screen);
    Standing standing() const { return m_standing; }

private:
    Standing m_standing = Standing::Current;
};

class LeagueEndOfSeasonRewardPopup final : public Pemble::Unity::UI::VuUIEntityInstance, public Hexling::Core::IEventListener {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_league_end_of_season_popup";
    static constexpr const char* ARG_SCREEN = "screen";

    // Authored with the template.
    std::string eosPrefab;                              // the row template (a LeagueEndOfSeasonEntry)
    Engine::Ref<Engine::Transform> content;

    Engine::Ref<Pemble::Unity::UI::VuUIEntityInstance> screen;   // the versus screen that opened it

    void BeginInitialize() override;
    void LateTerminate() override;
    void EosRewards(const std::vector<Server::LeagueLeagueSeasonReward>& crates);   // one row per crate, in order
    int rowsShown() const { return m_rows; }

private:
    int m_rows = 0;
};

}  // namespace Zeph
