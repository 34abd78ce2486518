// The league rewards popup and its stage entries; the end-of-season popup and its rows.
#include "pvp/ui/LeagueRewardPopup.h"

#include <algorithm>

#include "cards/CharacterManager.h"
#include "cards/ParagonData.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "core/text/VuTextTags.h"
#include "pvp/ranking/PlayerRanking.h"
#include "pvp/ui/VersusEntry.h"
#include "pvp/ui/VersusScreen.h"
#include "rewards/ui/RewardBundles.h"
#include "rewards/ui/UiTools.h"
#include "ui/manager/VuUIManager.h"
#include "ui/widgets/VuRenderTools.h"

namespace Zeph {

namespace UT = UiTools;
using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuEvents;
using Hexling::Core::VuReward;

namespace {

constexpr const char* kBoxesBundle = "boxes/boxes";
constexpr const char* kVersusSheet = "@Art/UI/Versus";

// A sprite of a bundle, else of the versus screen's own sheet; none leaves the image as it is.
void ShowSprite(const std::string& bundle, const std::string& name, const Engine::Ref<Engine::UI::Image>& image) {
    // An empty name keeps the present picture, and nothing is loaded for a missing image.
    if (name.empty() || !image.Get()) return;
    RewardBundles::LoadSprite(bundle, name, [image, name](std::shared_ptr<Engine::Sprite> sprite) {
        // The image can be destroyed before the load answers, so the reference is tested again
        // here.
        if (!image.Get()) return;
        // The sheet path is appended to the sprite name, so "cup" is looked up as
        // "cup@Art/UI/Versus".
        if (!sprite) sprite = UT::LoadSprite(name + kVersusSheet);
        UT::SetSprite(image, sprite);
    });
}

}  // namespace

// ---- one stage entry ----

void LeagueRewards::Start() {
    VuBaseMonoBehaviour::Start();
    VuEvents::RegisterEventListener(PlayerRanking::EVENT_EOS_REWARDS_FOR_STAGE, *this, [this](const EventParamsInfo& p) { RefreshTrophyImage(p); });
}

// Counts down within each group of five: stage 1 gives "5", stage 4 gives "2", stage 5 has
// remainder 0 and gives "1", and stage 6 starts again at "5". Adding five before the second
// remainder keeps a negative input within 0 to 4, as % takes the sign of its left operand.
std::string LeagueRewards::StageLabel(int stageNumberFromOne) {
    const int r = ((stageNumberFromOne % 5) + 5) % 5;
    return std::to_string(r == 0 ? 1 : 6 - r);
}

// Picks the last tier whose after lies below the stage, which needs the tiers in ascending order
// of after. With after values 0, 5 and 10, stage 5 stops at index 1 and gets tier 0, stage 6 stops
// at index 2 and gets tier 1, and stage 11 passes them all and gets tier 2. A stage at or below
// the first bound still gets tier 0; without tiers there is no result.
std::optional<std::size_t> LeagueRewards::PerBattleTier(const std::vector<Server::LeagueRewardPerMatch>& tiers, int stageNumberFromOne) {
    if (tiers.empty()) return std::nullopt;
    for (std::size_t i = 0; i < tiers.size(); ++i)
        if (tiers[i].after >= stageNumberFromOne) return i == 0 ? 0 : i - 1;
    return tiers.size() - 1;
}

// Fills one stage card relative to the player's own stage. The stage number counts from one but
// leagueInfo.league from zero, hence the one added before they are compared. The first reward is
// the card's main one; a second is used only by a template that has a per-battle widget but no
// perBattleObj. Absent widgets are skipped, so templates may leave them out.
void LeagueRewards::SetupEntry(const Server::LeagueStageReward& leagueStageReward, const Engine::UI::Slider* progressSlider,
                               const std::string& backgroundImage, const std::string& assetBundleID, int stageNumberFromOne,
                               const std::string& rewardTitleText) {
    stage = stageNumberFromOne;
    const auto& info = PlayerRanking::Get().leagueInfo;
    const int current = info.league + 1;
    const auto& rewards = leagueStageReward.reward;
    // Collected for the title set near the end; without rewards the title is translated with no
    // quantity.
    UT::Numbers numbers;
    if (!rewards.empty()) numbers["quantity"] = rewards.front().Quantity();
    if (auto* widget = shardRewardWidget.Get(); widget && !rewards.empty()) {
        widget->Initialize(rewards.front());
        // A paragon's shard also names its paragon; one the catalogue does not know leaves that
        // part of the text blank.
        if (paragonName.Get() && rewards.front().Category == "ParagonShard") {
            auto catalogue = CharacterManager::Get();
            const auto paragon = catalogue ? catalogue->GetParagonData(rewards.front().Item) : nullptr;
            const std::string name = paragon ? UT::Translate(paragon->nameLocalizationKey) : std::string();
            UT::SetText(paragonName, UT::Translate("paragon_name_shard", {{"paragonName", name}}));
        }
    }
    // With league 7 the current stage is 8: stages 1 to 7 get the checkmark, 8 the border, and 9
    // onwards the lock.
    const bool locked = stage > current;
    UT::SetActive(lockContent, locked);
    UT::SetActive(checkmark, stage < current);
    UT::SetActive(currentborder, stage == current);
    if (progressBar.Get() && progressSlider && progressText.Get()) {
        UT::SetActive(progressObj, stage == current);
        auto* bar = progressBar.Get();
        // The popup's slider holds the player's progress and each card copies it, range before
        // value, so the value is not set against the old range. Only the current stage's card can
        // show it.
        bar->minValue = progressSlider->minValue;
        bar->maxValue = progressSlider->maxValue;
        bar->SetValueWithoutNotify(progressSlider->value());
        const UT::Numbers progress{{"currentRankPoint", static_cast<double>(info.wins)}, {"rankPointsNeeded", progressSlider->maxValue}};
        if (progressSlider->maxValue > progressSlider->value()) {
            UT::SetText(progressText, UT::Translate("ui_rank_progress", {}, progress));
        } else {
            // The stage is done: its progress gives way to the checkmark, which a locked stage never shows.
            UT::SetActive(progressObj, false);
            UT::SetActive(checkmark, !locked);
        }
    }
    if (perBattleRewardWidget.Get()) {
        if (perBattleObj.Get()) {
            // What a win at this stage grants, as the battle's end grants it: one reward, so the
            // second widget stays hidden.
            if (const auto win = VersusEntry::WinRewardInLeague(stage - 1)) perBattleRewardWidget.Get()->Initialize(*win);
            UT::SetActive(perBattleRewardWidgetPVP, false);
        } else if (rewards.size() >= 2) {
            perBattleRewardWidget.Get()->Initialize(rewards[1]);
        }
    }
    UT::SetText(stageNumber, StageLabel(stage));
    // The reward record may name its own title key; "ui_reward" stands in when it does not.
    UT::SetText(rewardTitle, UT::Translate(rewardTitleText.empty() ? std::string("ui_reward") : rewardTitleText, {}, numbers));
    ShowSprite(assetBundleID, backgroundImage, mainBGImage);
    ShowSprite(leagueStageReward.appearance.bundle, leagueStageReward.appearance.trophyName, trophyImage);
}

// An end-of-season answer for this entry's league group brings that group's trophy.
void LeagueRewards::RefreshTrophyImage(const EventParamsInfo& parameters) {
    using Info = PVPLeagueData::EndOfSeasonRewardsInfo;
    const auto info = parameters.GetParameter<Info>(PlayerRanking::PARAM_LEADERBOARD_EOS_INFO, Info{});
    // The answer's stage counts from zero and this entry's from one. Stage 6 gives 5 / 5 = 1 and
    // so takes answers for stages 5 to 9. The test on stage keeps out an entry that SetupEntry has
    // not filled yet.
    if (info.appearance.trophyName.empty() || stage < 1 || info.informationForStage / 5 != (stage - 1) / 5) return;
    ShowSprite(info.appearance.bundle, info.appearance.trophyName, trophyImage);
}

// ---- the league rewards popup ----

std::string LeagueRewardPopup::AllowedTemplate(const std::string& name) {
    // Translates a template name from the reward data into a shipped path, so the data's name is
    // never used as a path itself. An unknown name gives an empty string, on which the popup uses
    // its default entry. A new template must be added here before the data can select it.
    static const std::map<std::string, std::string> allowed = {
        {"league_reward_bronze", "UI/Versus/LeagueRewardStage"},   {"league_reward_silver", "UI/Versus/LeagueRewardStage"},
        {"league_reward_gold", "UI/Versus/LeagueRewardStage"},     {"league_reward_platinum", "UI/Versus/LeagueRewardStage"},
        {"league_reward_diamond", "UI/Versus/LeagueRewardStage"},
    };
    const auto found = allowed.find(name);
    return found == allowed.end() ? std::string() : found->second;
}

void LeagueRewardPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    auto& ranking = PlayerRanking::Get();
    // Requests stages 0, 5, 10, 15 and 20, the first of each group of five.
    for (int stage = 0; stage < 25; stage += 5) ranking.GetLeagueRewardsAroundStage(stage);
    const auto& info = ranking.leagueInfo;
    if (auto* slider = versusProgressSlider.Get()) {
        // A league outside winsPerStage leaves the maximum at 0, and SetupEntry then hides the
        // progress because the maximum is not above the value.
        const bool known = info.league >= 0 && static_cast<std::size_t>(info.league) < info.winsPerStage.size();
        slider->minValue = 0.0f;
        slider->maxValue = known ? static_cast<float>(info.winsPerStage[static_cast<std::size_t>(info.league)]) : 0.0f;
        slider->SetValueWithoutNotify(static_cast<float>(info.wins));
    }
    UT::SetActive(emptyLabel, false);
    StartCoroutine(WaitForLeagueRewardsToLoad(), "LeagueRewardPopup.WaitForLeagueRewardsToLoad");
}

void LeagueRewardPopup::LateTerminate() {
    VuEvents::RemoveListener(*this);
    VuUIEntityInstance::LateTerminate();
}

// Works on the popup's own copy of the rewards, so an index captured by a sprite callback still
// means the same reward if the ranking state's list changes. Each reward leads to one CreateEntry
// call, either at once or when its sprite load answers.
Engine::Routine LeagueRewardPopup::WaitForLeagueRewardsToLoad() {
    const auto& held = PlayerRanking::Get().leagueInfo.allStageRewards;
    leagueStageRewards.insert(leagueStageRewards.end(), held.begin(), held.end());
    if (isLoadingRewards) co_return;
    isLoadingRewards = true;
    Engine::WaitForSeconds wait(LOAD_DELAY_SECONDS);
    co_yield wait;
    if (leagueStageRewards.empty()) {
        // Nothing to list: the wait ends with a message instead of standing for ever.
        UT::SetActive(pleaseWaitObj, false);
        UT::SetText(emptyLabel, UT::Translate("league_rewards_empty"));
        UT::SetActive(emptyLabel, true);
        m_finished = true;
    }
    const Engine::Ref<LeagueRewardPopup> self(this);
    // Set before the loop, because CreateEntry counts it down and can already run inside the loop.
    m_pending = static_cast<int>(leagueStageRewards.size());
    for (std::size_t i = 0; i < leagueStageRewards.size(); ++i) {
        const auto& appearance = leagueStageRewards[i].appearance;
        const std::string background = appearance.backgroundImage;
        const std::string templatePath = AllowedTemplate(appearance.prefab);
        if (!appearance.prefab.empty() && templatePath.empty())
            Hexling::Core::VuLogger::LogWarning("PVP", "[LeagueRewardPopup] The entry template \"" + appearance.prefab +
                                                           "\" is not one of the shipped ones; the default entry is used");
        // Without a background, bundle or known template there is nothing to check, so the default
        // entry is created straight away.
        if (background.empty() || appearance.bundle.empty() || templatePath.empty()) {
            CreateEntry(i, defaultRewardPrefab, background);
            continue;
        }
        // The sprite serves only as a test: if the background loads, the special template is used,
        // otherwise the default. SetupEntry requests the picture again through ShowSprite. The
        // popup may have closed by the time of the answer, hence the Ref.
        RewardBundles::LoadSprite(appearance.bundle, background, [self, i, templatePath, background](std::shared_ptr<Engine::Sprite> sprite) {
            auto* popup = self.Get();
            if (!popup) return;
            popup->CreateEntry(i, sprite ? templatePath : popup->defaultRewardPrefab, background);
        });
    }
    isLoadingRewards = false;
}

// Creates a card hidden and queues it in rankRewardsDict for LoadRankRewards to show. The pending
// count drops first, so a card that cannot be created still counts as handled and does not hold up
// m_finished.
void LeagueRewardPopup::CreateEntry(std::size_t index, const std::string& templatePath, const std::string& background) {
    --m_pending;
    auto* area = rankContentArea.Get();
    if (index < leagueStageRewards.size() && area && !templatePath.empty() && leagueRewards.size() < leagueStageRewards.size()) {
        auto* object = UT::Instantiate(templatePath, area->sceneObject(), "LeagueRewardPopup");
        // A special template that cannot be instantiated gets a second try with the default one;
        // the comparison avoids trying the default twice.
        if (!object && templatePath != defaultRewardPrefab) object = UT::Instantiate(defaultRewardPrefab, area->sceneObject(), "LeagueRewardPopup");
        if (object) {
            object->SetActive(false);
            const auto& reward = leagueStageRewards[index];
            // The record's stage counts from zero while SetupEntry expects one-based numbers, so
            // stage 0 is passed as 1.
            if (auto* entry = object->GetComponent<LeagueRewards>())
                entry->SetupEntry(reward, versusProgressSlider.Get(), background, reward.appearance.bundle, reward.stage + 1,
                                  reward.appearance.rewardTitleLoc);
            rankRewardsDict[rewardIndex] = Engine::Ref<Engine::SceneObject>(object);
            leagueRewards.emplace_back(object);
            ++rewardIndex;
        }
    }
    // Runs even when no card was created, because the reveal task is also what hides the wait
    // indicator and sets m_finished.
    StartReveal();
}

// One reveal task at a time; it takes every entry stored by then, late ones included.
void LeagueRewardPopup::StartReveal() {
    if (m_revealing) return;
    m_revealing = true;
    StartCoroutine(LoadRankRewards(), "LeagueRewardPopup.LoadRankRewards");
}

Engine::Routine LeagueRewardPopup::LoadRankRewards() {
    Engine::WaitForSeconds pause(REVEAL_DELAY_SECONDS);
    co_yield pause;
    UT::SetActive(pleaseWaitObj, false);
    // The dictionary is read afresh on each pass, so cards stored during a pause join this run. An
    // entry is erased before its object is used, so one destroyed meanwhile cannot stall the loop.
    while (!rankRewardsDict.empty()) {
        const auto first = rankRewardsDict.begin();
        auto* object = first->second.Get();
        rankRewardsDict.erase(first);
        if (object) {
            object->SetActive(true);
            // Moving each card to the end makes the displayed order the order of reveal.
            object->transform()->SetAsLastSibling();
            ++m_revealed;
        }
        Engine::WaitForSeconds step(REVEAL_STEP_SECONDS);
        co_yield step;
    }
    // Scrolls sideways to the player's league: league 0 gives 0, league 12 gives 0.5 and league 24
    // gives 1.
    if (auto* scroll = scrollRect.Get())
        scroll->SetNormalizedPosition({static_cast<float>(PlayerRanking::Get().leagueInfo.league) / 24.0f, 1.0f});
    m_revealing = false;
    if (!rankRewardsDict.empty()) StartReveal();
    // While sprite loads are outstanding the popup is not finished; a late CreateEntry starts
    // another reveal, which reaches this test again.
    if (m_pending <= 0) m_finished = true;
}

// ---- the end-of-season popup ----

LeagueEndOfSeasonEntry::Standing LeagueEndOfSeasonEntry::Compare(int rowLeague, int playerLeague) {
    const int row = std::max(0, rowLeague) / 5;
    const int player = std::max(0, playerLeague) / 5;
    return row == player ? Standing::Current : row < player ? Standing::Worse : Standing::Better;
}

void LeagueEndOfSeasonEntry::Initialize(const Server::LeagueLeagueSeasonReward& leagueSeasonReward, const VersusScreen* screen) {
    const auto& appearance = leagueSeasonReward.appearance;
    ShowSprite(kBoxesBundle, appearance.trophyName, eosTrophyIcon);
    ShowSprite(kBoxesBundle, appearance.chestName, eosChestIcon);
    const std::string name = VersusScreen::GetLeagueName(leagueSeasonReward.league);
    // The same name goes in under three keys, so each translated text can use its own placeholder.
    const UT::Replacements replacements{{"playerLeague", name}, {"eosLeague", name}, {"leagueTitle", name}};
    UT::SetText(eosLeagueLabel, Hexling::Core::ToUpperText(UT::Translate("eos_header_label", replacements)));
    m_standing = Compare(leagueSeasonReward.league, PlayerRanking::Get().leagueInfo.league);
    const std::string timer = screen ? screen->GetSeasonTimer() : std::string();
    auto colour = [this](bool full) {
        if (auto* chest = eosChestIcon.Get()) Pemble::Unity::UI::VuImageTools::SetGraphicSaturation(chest, full, true);
    };
    // A row below the player's group has a footer without a timer and no lock. The other two share
    // the timed footer, and a Better row adds the lock and passes false for the chest's
    // saturation. Both branches set every label's visibility, so an entry can be filled again.
    if (m_standing == Standing::Worse) {
        UT::SetText(eosFooterLabelWithoutTimer, UT::Translate("eos_footer_worse_reward", replacements));
        UT::SetActive(eosFooterLabelWithoutTimer, true);
        UT::SetActive(eosFooterLabel, false);
        UT::SetActive(eosFooterTimerLabel, false);
        UT::SetActive(eosLockedObj, false);
        colour(true);
    } else {
        const bool better = m_standing == Standing::Better;
        UT::SetText(eosFooterLabel, UT::Translate(better ? "eos_footer_better_reward" : "eos_footer_current_reward", replacements));
        UT::SetText(eosFooterTimerLabel, timer);
        UT::SetActive(eosFooterLabelWithoutTimer, false);
        UT::SetActive(eosFooterLabel, true);
        UT::SetActive(eosFooterTimerLabel, true);
        UT::SetActive(eosLockedObj, better);
        colour(!better);
    }
    auto* container = rewardContent.Get();
    if (!container) return;
    // Earlier widgets are removed first, so filling the entry again does not list its rewards
    // twice.
    for (const auto& child : container->sceneObject()->children())
        if (child) Engine::Object::Destroy(child.get());
    for (const auto& reward : leagueSeasonReward.reward) {
        auto* object = UT::Instantiate(reward.Category == "Currency" ? currencyRewardPrefab : inventoryRewardPrefab, container->sceneObject(),
                                       "LeagueEndOfSeasonEntry");
        if (auto* widget = object ? object->GetComponent<RewardWidget>() : nullptr) widget->Initialize(reward);
    }
}

void LeagueEndOfSeasonRewardPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    const std::string id = arguments.GetParameter(ARG_SCREEN, "");
    auto manager = Pemble::Unity::UI::VuUIManager::Get();
    auto handle = manager && !id.empty() ? manager->GetHandleForID(id) : nullptr;
    // The reference stays empty when the id is missing, the handle is dead or the entity is
    // another type; the rows then show an empty timer.
    screen = Engine::Ref<Pemble::Unity::UI::VuUIEntityInstance>(handle && handle->isAlive() ? dynamic_cast<VersusScreen*>(handle->entity()) : nullptr);
    auto& ranking = PlayerRanking::Get();
    if (ranking.leagueInfo.crateRewards.empty()) {
        // The listener is registered before the request, so an answer given during the call itself
        // is not missed.
        VuEvents::RegisterEventListener(PlayerRanking::EVENT_SEASON_LEAGUE_REWARDS, *this, [this](const EventParamsInfo& p) {
            VuEvents::RemoveListener(*this);
            EosRewards(p.GetParameter<std::vector<Server::LeagueLeagueSeasonReward>>(0, {}));
        });
        ranking.GetLeagueStageRewardsForSeason();
        return;
    }
    EosRewards(ranking.leagueInfo.crateRewards);
}

void LeagueEndOfSeasonRewardPopup::LateTerminate() {
    VuEvents::RemoveListener(*this);
    VuUIEntityInstance::LateTerminate();
}

// Adds one row per crate and skips any whose template lacks the entry component, so m_rows counts
// only rows that were filled.
void LeagueEndOfSeasonRewardPopup::EosRewards(const std::vector<Server::LeagueLeagueSeasonReward>& crates) {
    auto* parent = content.Get();
    if (!parent) return;
    for (const auto& crate : crates) {
        auto* object = UT::Instantiate(eosPrefab, parent->sceneObject(), "LeagueEndOfSeasonRewardPopup");
        auto* entry = object ? object->GetComponent<LeagueEndOfSeasonEntry>() : nullptr;
        if (!entry) continue;
        entry->Initialize(crate, dynamic_cast<const VersusScreen*>(screen.Get()));
        ++m_rows;
    }
}

}  // namespace Zeph
