#pragma once
// The paragon screen ("ui_paragon_screen"): a list of paragon portraits; for the paragon in view
// its name, a level previewed up and down with the health at that level, the shard progress
// towards the next level and whether it is locked. The select button makes the viewed paragon
// the current deck's paragon (saved with the profile's next save). Opened from the main menu
// and from the deck builder ("isFromDeckBuilder"), to which closing returns. Main thread only.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cards/ParagonData.h"
#include "collection/ParagonEntries.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/Signal.h"
#include "engine/resources/Prototype.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Slider.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

class ParagonInfoScreen;

// One portrait in the paragon screen's list.
class ParagonEntry final : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Ref<Engine::UI::Image> catImage, bgBorder;
    Engine::Color selectedBorder{1.0f, 0.85f, 0.35f, 1.0f}, originalBorder{0.35f, 0.3f, 0.45f, 1.0f};
    Engine::Ref<Engine::SceneObject> chosenBorder, lockedObject;
    Engine::Ref<Engine::UI::Button> button;

    ParagonDataPtr paragonData;
    std::function<void(ParagonDataPtr)> paragonSelectionScreen;   // the owning screen's SelectNewParagon

    Engine::Ref<Engine::UI::Button> detailsButton;      // OpenParagonDetails; hidden while that screen does not exist
    std::shared_ptr<Engine::Material> desaturate;

    void InitializeEntry(ParagonDataPtr data, ParagonInfoScreen& screen);
    void SelectParagon();                              // the screen views this paragon
    void SetBorder(bool isSelected);
    void OpenParagonDetails();                         // the paragon's information screen, then the back action
    void FadeInParagonSquare(std::shared_ptr<Engine::Sprite> sprite);
    Engine::Routine FadeTo(Engine::Ref<Engine::UI::Image> image, float alpha, float seconds) { return FadeImageTo(image, alpha, seconds); }
    int GetOrder() const { return paragonData ? paragonData->paragonOrder() : -1; }

private:
    std::vector<Engine::Subscription> m_subscriptions;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    Engine::Ref<Pemble::Unity::UI::VuUIEntityInstance> m_screen;
    void OnDestroy() override { *m_alive = false; }
};

class ParagonInfoScreen final : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_paragon_screen";
    static constexpr const char* EVENT_SELECTED_PARAGON = "selectedParagon";
    static constexpr const char* EVENT_CHANGED_PARAGON_SKIN = "changedParagonSkin";
    static constexpr const char* PARAM_PARAGON_ID = "paragonID";
    static constexpr const char* PARAM_SKIN_ID = "skinID";

    // Authored with the template.
    std::shared_ptr<Engine::Prototype> paragonEntriesPrefab;
    Engine::Ref<Engine::Transform> paragonSelectContent;
    Engine::Ref<Engine::UI::Slider> tokenSlider;
    Engine::Ref<Engine::UI::Text> tokenAmount, paragonLevel, paragonLvl, healthValueText, paragonName;
    Engine::Ref<Engine::SceneObject> lockHex, lockedObject, selectObject, paragonSelectedObject, increaseArrow, decreaseArrow;
    Engine::Ref<Engine::UI::Button> selectButton, nextLevelButton, lastLevelButton, editDeckButton, reputationButton;
    Engine::Ref<Engine::UI::Image> paragonImage, shardImage;
    std::shared_ptr<Engine::Prototype> activeTabPrefab, inactiveTabPrefab, paragonTeamProficiencyPrefab;
    Engine::Ref<Engine::Transform> activeTabContainer, inactiveTabContainer;
    Engine::Ref<Engine::RectTransform> paragonTeamProficiencyContainer;
    Engine::Ref<Engine::UI::ScrollRect> paragonTeamProficiencyScrollRect;
    float teamLerpDuration = 0.5f;
    // The two glow images behind the art: each rests at its normal colour and flares to its
    // selected colour when a paragon is chosen.
    Engine::Ref<Engine::UI::Image> baseGlow, baseGlow_base;
    Engine::Color baseGlowNormal{1.0f, 0.85f, 0.35f, 0.4f}, baseGlowSelected{1.0f, 0.9f, 0.54f, 1.0f};
    Engine::Color baseGlow_baseNormal{0.6f, 0.42f, 1.0f, 0.3f}, baseGlow_baseSelected{0.79f, 0.66f, 1.0f, 0.9f};

    // One skin's two tabs.
    struct ParagonSkinSelectTabsEntry {
        Engine::Ref<ParagonSkinSelectEntry> activeTabEntry, inactiveTabEntry;
    };

    // State.
    ParagonDataPtr currentParagonData;
    int currentParagonLevel = 0;                       // owned level, 0 when not owned
    int previewParagonLevelIncrease = 0;
    int currentParagonSkinID = 0;
    bool isFromDeckBuilder = false;
    std::vector<Engine::Ref<ParagonEntry>> paragonSelectList;
    std::shared_ptr<ParagonView> currentParagonView;
    std::vector<ParagonSkinSelectTabsEntry> paragonSkinSelectEntries;
    ProficiencyEntries teamProficiencyEntries;

    int adjustedParagonLevel() const { return std::max(currentParagonLevel + previewParagonLevelIncrease, 1); }
    bool locked() const;

    void BeginInitialize() override;
    void Despawn() override;                           // the deck builder again when it opened this

    void SelectParagon();
    void NextLevel();
    void LastLevel();
    void GoToEditDeck();
    void SelectNewParagon(ParagonDataPtr data);
    void SetupParagonPortraits();
    // The paragons that get a portrait, in their order: every player paragon but "9001",
    // "0001" and those the tutorial preloads (`preloaded`), a hidden one only once owned.
    static std::vector<ParagonDataPtr> PortraitParagons(const std::vector<std::string>& preloaded);
    void RefreshScreen();
    void ClampParagonLevel();
    void SelectParagonSkin(int skinID);
    void RefreshSkinSelectTabs();
    void RefreshSkinSelectTabStates();
    int FindParagonSkinEntryState(int skinID) const;
    void RefreshTeamProficiencyEntries();
    void HideAllTeamProficiencyEntries();
    void OnParagonProficiencyEntryExpansionChanged(bool isExpanded, ParagonTeamProficiencyEntry& entry);
    void ShowReputation();                             // the paragon's reputation popup, once
    void FadeInParagon(std::shared_ptr<Engine::Sprite> sprite);
    Engine::Routine FadeTo(Engine::Ref<Engine::UI::Image> image, float alpha, float seconds) { return FadeImageTo(image, alpha, seconds); }
    Engine::Routine ShowGlow();                        // a quick rise to the selected colours, a hold, a slow fall back

private:
    std::vector<Engine::Subscription> m_subscriptions;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    unsigned m_imageStamp = 0, m_shardStamp = 0;
    Engine::RoutineHandle m_artFade;                   // the art's fade-in; one at a time, stopped by the next request
    void StopArtFade();
    void LateTerminate() override;
    ParagonSkinSelectTabsEntry ConstructSkinSelectTab();
    ParagonTeamProficiencyEntry* InstantiateTeamProficiencyEntry();
    Engine::Routine MoveTeamEntryToTop(ParagonTeamProficiencyEntry& entry);
};

}  // namespace Zeph
