#pragma once
// Zeph::StoryEntry: one row of the campaign map: a story of the shown map with its opponent
// paragon's art and name, the paragon's card-team icon, the opponent's deck power or a
// difficulty word, one progress pip per mission of the campaign in progress, a star in the
// colour of that campaign's difficulty, and a battle button. The button starts the story's
// next mission at once, or opens the campaign info popup when the story has several campaigns.
//
// Made by the campaign screen from the row template and filled once with Initialize; the row
// raises onInitFinished exactly once when its art step is done, also when the art is missing or
// the story names no paragon card, so the screen never waits on a row. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "core/base/ListenerList.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/object/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"

namespace Zeph {

struct MapData;
struct StoryData;
struct CampaignData;
struct MissionData;

class StoryEntry final : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    static constexpr const char* CAMPAIGN_POPUP = "ui_campaign_popup";
    static constexpr const char* ARG_MAP_DATA = "mapData";
    static constexpr const char* ARG_INSTANCE = "instance";

    // Authored with the row template.
    Engine::Ref<Engine::UI::Image> backgroundArt;        // the paragon card's art, swaying
    Engine::Ref<Engine::UI::Image> teamIcon;
    Engine::Ref<Engine::UI::Text> titleText;
    Engine::Ref<Engine::UI::Button> battleButton;
    Engine::Ref<Engine::UI::Text> battleButtonLabel;     // "replay" on a replayable story
    Engine::Ref<Engine::UI::Text> battleText;            // the button's main text
    Engine::Ref<Engine::UI::Image> battleImage;
    Engine::Ref<Engine::SceneObject> lockObject;
    Engine::Ref<Engine::SceneObject> deckPowerObject;
    Engine::Ref<Engine::UI::Text> deckPowerText;
    Engine::Ref<Engine::SceneObject> difficultyObject;
    Engine::Ref<Engine::UI::Text> difficultyText;
    Engine::Ref<Engine::UI::Image> starImage;
    std::vector<Engine::Ref<Engine::UI::Image>> pipImages;
    std::vector<Engine::Ref<Engine::UI::Image>> pipShadowImages;
    std::vector<std::shared_ptr<Engine::Sprite>> starSprites;        // by Difficulty
    std::vector<std::shared_ptr<Engine::Sprite>> starShadowSprites;
    Engine::Ref<Engine::SceneObject> unlockedContent;
    Engine::Ref<Engine::SceneObject> lockedContent;
    Engine::Ref<Engine::UI::Text> lockedText;
    std::shared_ptr<Engine::Material> grayscaleMaterial;  // made at start when the template names none
    float progressFadeRate = 8.0f;

    // State.
    const StoryData* storyData = nullptr;
    const MapData* mapData = nullptr;
    int missionReplayIndex = -1;
    bool isFinished = false;                               // no campaign left to play
    Hexling::Core::ListenerList<> onInitFinished;

    void Awake() override;
    void Update() override;

    void Initialize(const StoryData* story, const MapData* map, bool flashProgressPip);
    void View();                                           // the battle button
    Engine::Routine FlashProgressPip(Engine::Ref<Engine::UI::Image> pipImage);
    bool hasReportedInit() const { return m_reported; }
    int flashingPip() const { return m_flashingPip; }      // -1 when none flashes

private:
    void ShowPipsAndStar(bool flashProgressPip);
    void ShowLockState(const std::string& paragonName);
    void OnArt(const std::shared_ptr<Engine::Sprite>& sprite);
    void ReportInit();
    void ShowStar(std::size_t index);

    int m_flashingPip = -1;
    bool m_reported = false;
    std::vector<Engine::Subscription> m_subscriptions;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace Zeph
