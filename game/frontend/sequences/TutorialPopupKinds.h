#pragma once
// The other tutorial popups: a tutorial popup with a picture, the overlay that shows a finger
// dragging from one tagged widget to another, the headquarters dialogue (a portal effect, then
// the text typing itself out, and the main music) and the dialogue that stages several
// character pictures placed by events of the sequence. Main thread.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/events/IEventListener.h"
#include "core/locks/NamedLock.h"
#include "ui/manager/VuUIHandle.h"
#include "engine/frame/Routine.h"
#include "frontend/sequences/TutorialDialoguePopup.h"

namespace Pemble::Unity::Experimental {

class VuImageTutorialPopup final : public VuBaseTutorialPopup {
public:
    static constexpr const char* ARG_IMAGE_PATH = "imagePath";
    static constexpr const char* ARG_IMAGE_SET_NATIVE = "imageSetNative";
    Engine::Ref<Engine::UI::Image> image;
    void Refresh() override;
};

class VuDragIndicatorOverlay final : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* ARG_DRAG_START_TAG = "dragStartTag";
    static constexpr const char* ARG_DRAG_START_INDEX = "dragStartIndex";
    static constexpr const char* ARG_DRAG_START_OFFSET_X = "dragStartOffsetX";
    static constexpr const char* ARG_DRAG_START_OFFSET_Y = "dragStartOffsetY";
    static constexpr const char* ARG_DRAG_STOP_TAG = "dragStopTag";
    static constexpr const char* ARG_DRAG_STOP_INDEX = "dragStopIndex";
    static constexpr const char* ARG_DRAG_STOP_OFFSET_X = "dragStopOffsetX";
    static constexpr const char* ARG_DRAG_STOP_OFFSET_Y = "dragStopOffsetY";
    static constexpr const char* ARG_DRAG_START_DELAY = "dragStartDelay";
    static constexpr const char* ARG_DRAG_START_DURATION = "dragStartDuration";
    static constexpr const char* ARG_DRAG_MOVE_DURATION = "dragMoveDuration";
    static constexpr const char* ARG_DRAG_FINISH_DURATION = "dragFinishDuration";

    Engine::Ref<Engine::RectTransform> finger;
    Engine::Vector3 startPosition, stopPosition;
    float startDuration = 0.0f, moveDuration = 2.0f, finishDuration = 0.5f;

    void BeginInitialize() override;

private:
    Engine::Routine Animate(float delay);
};

}  // namespace Pemble::Unity::Experimental

namespace Zeph {

class TutorialHeadquartersPopup final : public TutorialDialoguePopup, public Hexling::Core::IEventListener {
public:
    static constexpr const char* EVENT_PORTAL_OPENED = "portalOpened";
    Engine::Ref<Engine::SceneObject> portalStatic;
    float portalStaticDuraiton = 0.3f;
    std::vector<std::shared_ptr<Engine::Sprite>> randomPortalSprites;
    float randomPortalDelay = 0.4f;
    bool animateDialogueText = true;
    float dialogueHiddenDuration = 0.3f;
    int revealedCharactersPerFrame = 3;
    bool isPlayingAudio = false;

    static constexpr const char* CLOUD_SETTINGS_POPUP = "ui_settings_popup_cloud";
    static constexpr const char* SETTINGS_SAVE_LOCK = "settingsSaveLock";

    void Start() override;
    void Refresh() override;
    void SetupLocalization() override;      // a new language's text is the one typed out from then on
    void OnBecomeHidden() override;
    // The template's cloud-save button: saving is held while the cloud-save settings are open;
    // closed on another backend account, the game restarts (keeping the save), otherwise
    // saving goes on. A popup that cannot open lets saving go at once.
    void OpenCloudSettings();

private:
    static Engine::Routine AfterCloudSettings(std::shared_ptr<Pemble::Unity::UI::VuUIHandleBase> handle,
                                              std::optional<std::string> playFabIDBefore, Hexling::Core::NamedLock lock);
    Engine::Routine PortalTask();
    Engine::Routine PictureCycling();
    Engine::Routine MusicTask();
    Engine::RoutineHandle m_portalTask, m_pictureTask, m_musicTask;
    std::string m_fullDescription;
};

class TutorialMultiCatPopup final : public TutorialDialoguePopup, public Hexling::Core::IEventListener {
public:
    struct ParagonEntry {
        Engine::Ref<Engine::RectTransform> transform;
        Engine::Ref<Engine::UI::Image> image;
    };
    static constexpr const char* EVENT_ADD_MULTI_CAT_IMAGE = "addMultiCatImage";
    static constexpr const char* EVENT_REMOVE_ALL_MULTI_CATS = "removeAllMultiCats";
    static constexpr const char* EVENT_SHOW_MULTI_CATS = "showMultiCats";

    Engine::Ref<Engine::RectTransform> paragonContainer;
    std::vector<ParagonEntry> paragonEntries;

    void Awake() override;
    void OnBecomeVisible() override;
    void AddImage(const Hexling::Core::EventParamsInfo& args);
    void RemoveAll();
};

}  // namespace Zeph
