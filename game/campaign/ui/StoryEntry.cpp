// The campaign map's story row.
//   Initialize        deck power or difficulty, title and team icon, pips and star, lock state
//   Art step          the paragon card's art, then onInitFinished (once)
//   View              the battle button: the info popup, or the story's next mission at once
#include "campaign/ui/StoryEntry.h"

#include <algorithm>
#include <cmath>

#include "campaign/CampaignBattle.h"
#include "campaign/CampaignData.h"
#include "campaign/CampaignManager.h"
#include "rewards/ui/RewardArt.h"
#include "campaign/ui/CampaignUiSeams.h"
#include "cards/CardData.h"
#include "cards/CharacterManager.h"
#include "cards/DeckInstance.h"
#include "core/json/JsonCodec.h"
#include "cards/ParagonInstance.h"
#include "core/base/VuLogger.h"
#include "core/events/EventParamsInfo.h"
#include "engine/frame/Time.h"
#include "engine/scene/RectTransform.h"
#include "profile/PlayerInfo.h"
#include "rewards/ui/UiTools.h"
#include "rules/tuning/VuStaticVariables.h"
#include "ui/manager/VuUIManager.h"

namespace Zeph {

using Hexling::Core::VuLogger;
namespace UT = UiTools;

namespace {

constexpr const char* kLog = "Campaign";

bool Holds(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Gives the zero-based place of the first match, so "b" in {"a", "b"} gives 1, and -1 when the id
// is not listed.
int PositionOf(const std::vector<std::string>& list, const std::string& id) {
    const auto it = std::find(list.begin(), list.end(), id);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// With no tuning instance, or no "tutorialStory" value in it, no story counts as the tutorial.
bool IsTutorialStory(const StoryData& story) {
    const auto tuning = Pemble::Core::VuStaticVariables::instance();
    const auto tutorial = tuning ? tuning->GetString("tutorialStory") : std::nullopt;
    return tutorial && *tutorial == story.id;
}

void ShowImage(const Engine::Ref<Engine::UI::Image>& image, bool shown) { UT::SetActive(image, shown); }

}  // namespace

void StoryEntry::Awake() {
    VuBaseMonoBehaviour::Awake();
    // A material named by the template is kept. ShowLockState puts this one on the star and battle
    // image of a locked row, so it has to exist before Initialize runs.
    if (!grayscaleMaterial) grayscaleMaterial = Engine::Material::Create(Engine::Material::kGrayscaleShader);
    if (auto* button = battleButton.Get()) {
        // The handler keeps a Ref and resolves it at each click, so a click that finds no row does
        // nothing.
        const Engine::Ref<StoryEntry> self(this);
        m_subscriptions.push_back(button->onClick.Connect([self] {
            if (auto* row = self.Get()) row->View();
        }));
    }
}

void StoryEntry::Update() {
    auto* art = backgroundArt.Get();
    auto* rect = art ? dynamic_cast<Engine::RectTransform*>(art->transform()) : nullptr;
    if (rect == nullptr) return;
    // The sine keeps x between -35 and 35, and one full sway takes 2π / 0.2, about 31 seconds. The
    // whole position is written each frame, so an offset set elsewhere does not last.
    rect->anchoredPosition = Engine::Vector2{std::sin(Engine::Time::time() * 0.2f) * 35.0f, 0.0f};
}

// ---- Initialize ----

void StoryEntry::Initialize(const StoryData* story, const MapData* map, bool flashProgressPip) {
    missionReplayIndex = -1;
    storyData = story;
    mapData = map;
    auto manager = CampaignManager::Get();
    auto catalogue = CharacterManager::Get();
    auto profile = PlayerInfo::Get();
    // storyData is already assigned here, so after a null story it stays null and View returns at
    // once. The report still goes out, as the screen waits for it.
    if (story == nullptr || !manager) {
        VuLogger::LogError(kLog, "[StoryEntry] A row was made without its story; it shows nothing");
        ReportInit();
        return;
    }
    CardDataPtr paragonCard = catalogue ? catalogue->GetCardData(story->paragonID) : nullptr;

    // Opponent deck power, or the difficulty word.
    if (const MissionData* mission = story->GetCurrentMission()) {
        const CampaignData* campaign = story->GetCurrentCampaign();
        // These are zero-based places: the second mission of the first campaign gives 0 and 1.
        // Without a current campaign both fall back to 0.
        const int campaignIndex = campaign ? PositionOf(story->campaignID, campaign->id) : 0;
        const int missionIndex = campaign ? PositionOf(campaign->missionID, mission->id) : 0;
        const DeckInstance deck = manager->ConstructStoryDeckInstance(mission->opponentDeckID, PlayerTeam::AwayTeam, campaignIndex, missionIndex);
        int opponentPower = 0;
        if (catalogue) {
            // The paragon's level is raised to at least 1, so a mission that gives 0 is rated at
            // level 1. Without a catalogue the opponent's power stays 0.
            const ParagonInstance opponent(PlayerTeam::AwayTeam, catalogue->GetParagonData(story->paragonID), std::max(1, mission->paragonLevel), 0);
            opponentPower = catalogue->GetDeckPowerLevel(&opponent, deck.cards);
        }
        const int myPower = profile ? profile->GetDeckPowerForCurrentDeck() : 0;
        const auto difficulty = manager->GetDeckPowerDifferenceDifficulty(myPower, opponentPower);
        UT::SetText(deckPowerText, UT::FormatN0(opponentPower));
        if (auto* text = deckPowerText.Get()) {
            const CardColor color = manager->GetDifficultyColor(difficulty);
            // A colour with alpha 0 would make the number invisible, so it is drawn opaque; an
            // alpha above 0, such as 0.5, is kept.
            text->setColor(Engine::Color{color.r, color.g, color.b, color.a > 0 ? color.a : 1.0f});
        }
        UT::SetText(difficultyText, manager->GetCampaignDifficultyLoc(difficulty));
        // Exactly one of the two is switched on here; without a profile it is the difficulty word.
        const bool showPower = profile && profile->showDeckPower;
        UT::SetActive(deckPowerObject, showPower);
        UT::SetActive(difficultyObject, !showPower);
    } else {
        UT::SetActive(deckPowerObject, false);
        UT::SetActive(difficultyObject, false);
    }
    // This has to follow the branch above, because it overrides what that switched on: a
    // replayable or tutorial story shows neither power nor difficulty.
    if (story->canReplayStory() || IsTutorialStory(*story)) {
        UT::SetActive(deckPowerObject, false);
        UT::SetActive(difficultyObject, false);
    }

    if (!paragonCard) {
        // Nothing names the opponent: the row shows the story's own title and stays in the
        // list, reporting at once so the screen does not wait for art that cannot come.
        VuLogger::LogWarning(kLog, "[StoryEntry] The story \"" + story->id + "\" names no known paragon card \"" + story->paragonID + "\"");
        UT::SetText(titleText, UT::Translate(story->titleLoc));
        ShowPipsAndStar(flashProgressPip);
        ShowLockState(UT::Translate(story->titleLoc));
        ReportInit();
        return;
    }
    if (story->canReplayStory()) {
        // The default-made iterator only fills the place when there is no profile; the next line
        // tests the profile first, so it is never compared. A story without a stored index replays
        // from mission 0.
        const auto it = profile ? profile->campaignReplayIndex.find(story->id) : decltype(profile->campaignReplayIndex.end()){};
        missionReplayIndex = profile && it != profile->campaignReplayIndex.end() ? it->second : 0;
    }
    const std::string paragonName = UT::Translate(paragonCard->nameLocalizationKey);
    UT::SetText(titleText, paragonName);
    if (catalogue) {
        if (const TeamData* team = catalogue->GetTeamData(paragonCard->team)) UT::SetSprite(teamIcon, UT::LoadSprite(team->teamIconPathHighQuality));
    }
    // The order matters: ShowPipsAndStar reads missionReplayIndex set above, and it sets
    // isFinished, which ShowLockState reads to choose the button's text.
    ShowPipsAndStar(flashProgressPip);
    ShowLockState(paragonName);

    // The art may arrive after the row is gone. The row alone owns m_alive, so the weak pointer
    // expires with it and the callback leaves without touching the row.
    const std::weak_ptr<bool> alive = m_alive;
    const Engine::Ref<StoryEntry> self(this);
    RewardArt::LoadCardImage(*paragonCard, [alive, self](std::shared_ptr<Engine::Sprite> sprite) {
        if (alive.expired()) return;
        if (auto* row = self.Get()) row->OnArt(sprite);
    });
}

// An index past the authored sprites leaves the star as it is.
void StoryEntry::ShowStar(std::size_t index) {
    if (index < starSprites.size()) UT::SetSprite(starImage, starSprites[index]);
}

// Picks the campaign to show, then draws it. A replayable story takes its first campaign;
// otherwise the first one not completed is taken, so {a, b} with a completed gives b. With no
// campaign found, the row is drawn as finished.
void StoryEntry::ShowPipsAndStar(bool flashProgressPip) {
    auto manager = CampaignManager::Get();
    auto profile = PlayerInfo::Get();
    const bool replayable = storyData->canReplayStory();
    const CampaignData* found = nullptr;
    for (const auto& id : storyData->campaignID) {
        if (!replayable && profile && Holds(profile->completedCampaigns, id)) continue;
        found = manager ? manager->GetCampaignData(id) : nullptr;
        break;
    }
    // Everything is hidden first, so pips beyond the campaign's mission count do not stay visible
    // from the template.
    for (const auto& pip : pipImages) ShowImage(pip, false);
    for (const auto& shadow : pipShadowImages) ShowImage(shadow, false);
    if (found != nullptr) {
        const std::size_t missions = found->missionID.size();
        for (std::size_t i = 0; i < missions; ++i) {
            // Each mission gets a shadow, won or not, while the pip above it is lit only for a won
            // or flashing mission.
            if (i < pipShadowImages.size()) ShowImage(pipShadowImages[i], true);
            if (i >= pipImages.size()) {
                VuLogger::LogWarning(kLog, "[StoryEntry] The row has " + std::to_string(pipImages.size()) + " pips for a campaign of " +
                                               std::to_string(missions) + " missions");
                break;
            }
            // In a replay, progress is a count: index 2 lights pips 0 and 1. Otherwise each
            // mission's id is looked up among the player's completed missions.
            const bool won = replayable ? static_cast<int>(i) < missionReplayIndex : profile && Holds(profile->missionsCompleted, found->missionID[i]);
            if (won) {
                ShowImage(pipImages[i], true);
            } else if (flashProgressPip && m_flashingPip < 0) {
                ShowImage(pipImages[i], true);
                m_flashingPip = static_cast<int>(i);
                StartCoroutine(FlashProgressPip(pipImages[i]), "StoryEntry.FlashProgressPip");
            }
        }
        // The star follows the campaign's first mission, whose difficulty number serves as the
        // sprite index; with no mission found it is 0.
        const MissionData* first = manager && !found->missionID.empty() ? manager->GetMissionData(found->missionID.front()) : nullptr;
        ShowStar(static_cast<std::size_t>(first ? static_cast<int>(first->difficulty) : 0));
        isFinished = false;
        return;
    }
    const std::size_t campaigns = storyData->campaignID.size();
    // Here a pip stands for a whole campaign, not a mission, and all are lit. Three campaigns
    // light three pips and choose star sprite 2; campaigns beyond the authored pips are left out.
    for (std::size_t i = 0; i < campaigns && i < pipImages.size(); ++i) {
        ShowImage(pipImages[i], true);
        if (i < pipShadowImages.size()) ShowImage(pipShadowImages[i], true);
    }
    if (campaigns > 0) ShowStar(campaigns - 1);
    isFinished = true;
}

void StoryEntry::ShowLockState(const std::string& paragonName) {
    auto profile = PlayerInfo::Get();
    const bool showAll = profile && profile->showAllMaps;
    const bool unlocked = storyData->isUnlocked();
    // showAllMaps gives a locked story the open look and a working button, while isUnlocked itself
    // still answers false.
    if (unlocked || showAll) {
        UT::SetActive(lockObject, false);
        UT::SetActive(battleText, true);
        UT::SetActive(unlockedContent, true);
        UT::SetActive(lockedContent, false);
        UT::SetText(lockedText, "");
    } else {
        UT::SetActive(battleText, false);
        UT::SetActive(lockObject, true);
        if (auto* star = starImage.Get()) star->material = grayscaleMaterial;
        if (auto* image = battleImage.Get()) image->material = grayscaleMaterial;
        UT::SetActive(lockedContent, true);
        UT::SetActive(unlockedContent, false);
        std::string text;
        if (!storyData->descLoc.empty()) {
            // The story id, the current campaign's id and the difficulty's name go to Translate as
            // macros, beside the name that fills "story_name". Without a description key the
            // locked text is empty.
            UT::Macros macros{storyData->id};
            if (const CampaignData* campaign = storyData->GetCurrentCampaign()) macros.insert(campaign->id);
            if (const MissionData* mission = storyData->GetCurrentMission()) macros.insert(std::string(Hexling::Core::Json::EnumName(mission->difficulty).value_or("")));
            text = UT::Translate(storyData->descLoc, {{"story_name", paragonName}}, {}, macros);
        }
        UT::SetText(lockedText, text);
    }
    if (isFinished) UT::SetText(battleText, UT::Translate("ui_completed"));
    if (battleButtonLabel.Get() && storyData->canReplayStory()) UT::SetText(battleButtonLabel, UT::Translate("winlose_replay_button"));
    if (auto* button = battleButton.Get()) button->SetInteractable(unlocked || storyData->canReplayStory() || showAll);
}

// ---- art ----

void StoryEntry::OnArt(const std::shared_ptr<Engine::Sprite>& sprite) {
    // Without a sprite the template's own picture stays, and the report below is still sent.
    if (auto* art = backgroundArt.Get(); art && sprite) art->setSprite(sprite);
    ReportInit();
}

void StoryEntry::ReportInit() {
    if (m_reported) return;
    // Set before the dispatch, so a listener that leads back here cannot raise the event a second
    // time.
    m_reported = true;
    onInitFinished.Dispatch();
}

Engine::Routine StoryEntry::FlashProgressPip(Engine::Ref<Engine::UI::Image> pipImage) {
    while (auto* pip = pipImage.Get()) {
        auto color = pip->color();
        // Maps the sine from -1..1 to an alpha of 0..1: -1 is invisible, 0 gives 0.5 and 1 is
        // opaque. At the default rate of 8 a pulse lasts about 0.8 seconds. The image is resolved
        // anew each frame, and the routine ends once it is gone.
        color.a = (std::sin(Engine::Time::time() * progressFadeRate) + 1.0f) * 0.5f;
        pip->setColor(color);
        auto frame = Engine::WaitForNextFrame{};
        co_yield frame;
    }
}

// ---- the battle button ----

void StoryEntry::View() {
    if (storyData == nullptr) return;
    auto profile = PlayerInfo::Get();
    const bool showAll = profile && profile->showAllMaps;
    // ShowLockState can leave the button pressable where this refuses: an unlocked story that is
    // complete and not replayable does nothing when pressed, unless showAllMaps is set.
    if ((storyData->isComplete() || !storyData->isUnlocked()) && !storyData->canReplayStory() && !showAll) return;
    if (storyData->campaignID.size() > 1) {
        auto ui = Pemble::Unity::UI::VuUIManager::Get();
        auto manager = CampaignManager::Get();
        if (!ui || !manager) return;
        Hexling::Core::EventParamsInfo arguments;
        if (mapData) {
            // The popup receives the manager's own entry for the map, found by id; an unknown map
            // leaves the argument out.
            if (auto map = manager->mapDatas.find(mapData->id); map != manager->mapDatas.end()) arguments.Set(ARG_MAP_DATA, map->second);
        }
        arguments.Set(ARG_INSTANCE, storyData->id);
        ui->Spawn(CAMPAIGN_POPUP, arguments);
        return;
    }
    auto manager = CampaignManager::Get();
    const CampaignData* campaign = manager && !storyData->campaignID.empty() ? manager->GetCampaignData(storyData->campaignID.front()) : nullptr;
    if (campaign == nullptr) {
        VuLogger::LogError(kLog, "[StoryEntry] The story \"" + storyData->id + "\" has no campaign to play");
        return;
    }
    const MissionData* mission = nullptr;
    const bool replayable = storyData->canReplayStory();
    for (std::size_t i = 0; i < campaign->missionID.size() && mission == nullptr; ++i) {
        const auto& id = campaign->missionID[i];
        // A replay takes only the mission at the stored index, so 1 means the second; an index
        // past the end finds none. Otherwise the first mission not completed is taken, or the
        // first of all without a profile.
        const bool pick = replayable ? static_cast<int>(i) == missionReplayIndex : !(profile && Holds(profile->missionsCompleted, id));
        if (pick) mission = manager->GetMissionData(id);
    }
    if (mission == nullptr) {
        VuLogger::Log(kLog, "[StoryEntry] The story \"" + storyData->id + "\" has no mission left to play");
        return;
    }
    // The battle's description is stored before the scene is told to go, and stays in the manager
    // when there is no scene.
    manager->combatInfo = CampaignBattle::FromPVE(mapData, *storyData, *campaign, *mission);
    if (auto* scene = CampaignUiSeams::mainScene().get()) scene->GoPVE(false);
    else VuLogger::LogWarning(kLog, "[StoryEntry] No main scene starts battles; the mission waits");
}

}  // namespace Zeph
