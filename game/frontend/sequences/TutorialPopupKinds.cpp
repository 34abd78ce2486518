// The image tutorial popup, the drag indicator, the headquarters and the multi-character dialogues.
#include "frontend/sequences/TutorialPopupKinds.h"

#include "backend/client/VuPlayFabClient.h"
#include "core/assets/VuAssetLoader.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/math/VuRandomizer.h"
#include "engine/frame/Time.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "frontend/mainscene/VuGameObjectTag.h"
#include "persistence/save/VuSaveSystem.h"
#include "profile/PlayerInfo.h"
#include "ui/manager/VuUIManager.h"

namespace Pemble::Unity::Experimental {

using Hexling::Core::VuLogger;

void VuImageTutorialPopup::Refresh() {
    VuBaseTutorialPopup::Refresh();
    auto* target = image.Get();
    const std::string path = arguments.GetParameter(ARG_IMAGE_PATH, "");
    if (target == nullptr || path.empty()) return;
    // If loading fails, the sprite already on the image stays.
    if (auto sprite = Hexling::Core::VuAssetLoader::LoadAsset<Engine::Sprite>(path)) target->setSprite(sprite);
    if (arguments.GetParameter<bool>(ARG_IMAGE_SET_NATIVE, false) && target->sprite()) {
        auto* rect = dynamic_cast<Engine::RectTransform*>(target->transform());
        // With the pivot and both anchors at the centre, the zero position below puts the image in
        // the middle of its parent.
        rect->pivot = rect->anchorMin = rect->anchorMax = Engine::Vector2{0.5f, 0.5f};
        rect->anchoredPosition = Engine::Vector2{};
        target->SetNativeSize();
    }
}

namespace {

// Picks one of the objects carrying a tag. With three found, index -1 becomes 2, the last one,
// while -4 becomes -1 and gives null, as do index 3 and an empty tag.
Engine::SceneObject* Tagged(const std::string& tag, int index) {
    if (tag.empty()) return nullptr;
    const auto found = Pemble::Unity::VuGameObjectTag::FindAllTags(tag, false);
    if (index < 0) index += static_cast<int>(found.size());   // negative counts from the last
    if (index < 0 || index >= static_cast<int>(found.size())) return nullptr;
    return found[static_cast<std::size_t>(index)]->gameObject();
}

}  // namespace

void VuDragIndicatorOverlay::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    auto* start = Tagged(arguments.GetParameter(ARG_DRAG_START_TAG, ""), arguments.GetParameter<int>(ARG_DRAG_START_INDEX, 0));
    auto* stop = Tagged(arguments.GetParameter(ARG_DRAG_STOP_TAG, ""), arguments.GetParameter<int>(ARG_DRAG_STOP_INDEX, 0));
    auto* hand = finger.Get();
    // Offsets are given in the overlay's own units and scaled to world units: 100 at a scale of
    // 0.5 moves the point by 50. Without a transform they are used unscaled.
    const Engine::Vector3 scale = transform() ? transform()->lossyScale() : Engine::Vector3::one();
    auto offset = [&](const char* x, const char* y) {
        return Engine::Vector3{arguments.GetParameter<float>(x, 0.0f) * scale.x, arguments.GetParameter<float>(y, 0.0f) * scale.y, 0.0f};
    };
    if (start && stop) {
        // Both ends are read once, so the hand does not follow objects that move later. The fields
        // must be filled before the coroutine starts, as Animate works from them.
        startPosition = start->transform()->position() + offset(ARG_DRAG_START_OFFSET_X, ARG_DRAG_START_OFFSET_Y);
        stopPosition = stop->transform()->position() + offset(ARG_DRAG_STOP_OFFSET_X, ARG_DRAG_STOP_OFFSET_Y);
        startDuration = arguments.GetParameter<float>(ARG_DRAG_START_DURATION, 0.0f);
        moveDuration = arguments.GetParameter<float>(ARG_DRAG_MOVE_DURATION, 2.0f);
        finishDuration = arguments.GetParameter<float>(ARG_DRAG_FINISH_DURATION, 0.5f);
        if (hand) hand->SetPosition(startPosition);
        StartCoroutine(Animate(arguments.GetParameter<float>(ARG_DRAG_START_DELAY, 0.0f)), "VuDragIndicatorOverlay.Animate");
    } else if (start) {
        if (hand) hand->SetPosition(start->transform()->position());
        VuLogger::LogError("Tutorial", "Could not find the ending position for the drag");
    } else if (stop) {
        if (hand) hand->SetPosition(stop->transform()->position());
        VuLogger::LogError("Tutorial", "Could not find the starting position for the drag");
    } else {
        VuLogger::LogError("Tutorial", "Could not find the starting or ending position for the drag");
        Despawn();
    }
}

// Waits out the delay once, then repeats hold, move and pause with no end of its own. The finger
// is fetched anew after the waits, since it may be gone by then.
Engine::Routine VuDragIndicatorOverlay::Animate(float delay) {
    if (delay > 0.0f) {
        auto wait = Engine::WaitForSeconds(delay);
        co_yield wait;
    }
    for (;;) {
        auto* hand = finger.Get();
        if (hand) hand->SetPosition(startPosition);
        if (startDuration > 0.0f) {
            auto hold = Engine::WaitForSeconds(startDuration);
            co_yield hold;
        }
        // Moves in proportion to elapsed time: with a moveDuration of 2, the hand is a quarter of
        // the way at t = 0.5. A duration of zero skips the loop, and with it the division.
        for (float t = 0.0f; t < moveDuration; t += Engine::Time::deltaTime()) {
            if (auto* h = finger.Get()) h->SetPosition(startPosition + (stopPosition - startPosition) * (t / moveDuration));
            auto frame = Engine::WaitForNextFrame{};
            co_yield frame;
        }
        // The last step in the loop falls short of the end, because t stays below moveDuration
        // there.
        if (auto* h = finger.Get()) h->SetPosition(stopPosition);
        // The lower limit keeps a real wait in each pass, even when all three durations are zero
        // and this is the pass's sole pause.
        auto finish = Engine::WaitForSeconds(std::max(finishDuration, 0.01f));
        co_yield finish;
    }
}

}  // namespace Pemble::Unity::Experimental

namespace Zeph {

// ---- headquarters ----

void TutorialHeadquartersPopup::Start() {
    TutorialDialoguePopup::Start();
    Hexling::Core::VuEvents::RegisterEventListener("hqSequenceViewed", *this, [this] { Despawn(); });
}

void TutorialHeadquartersPopup::Refresh() {
    TutorialDialoguePopup::Refresh();
    // Taken before PortalTask starts, because typing overwrites the label with parts of the text.
    if (auto* label = descriptionLabel.Get()) m_fullDescription = label->text();
    // A second Refresh must not leave two portal or picture coroutines working on the same
    // objects. The loop goes over pointers so that the members themselves are reset.
    for (auto* task : {&m_pictureTask, &m_portalTask}) {
        if (*task) StopCoroutine(*task);
        *task = {};
    }
    m_portalTask = StartCoroutine(PortalTask(), "TutorialHeadquartersPopup.Portal");
    // Cycling is for steps without a picture of their own; otherwise it would replace the one
    // SetupParagon has just set.
    if (arguments.GetParameter(ARG_IMAGE_PATH, "").empty()) m_pictureTask = StartCoroutine(PictureCycling(), "TutorialHeadquartersPopup.Pictures");
    m_musicTask = StartCoroutine(MusicTask(), "TutorialHeadquartersPopup.Music");
}

void TutorialHeadquartersPopup::SetupLocalization() {
    auto* label = descriptionLabel.Get();
    const std::string before = label ? label->text() : std::string();
    TutorialDialoguePopup::SetupLocalization();
    // The label may hold part of the text while it types; only a text just written replaces it.
    if (label && label->text() != before) m_fullDescription = label->text();
}

// Plays the opening in order: static over a hidden label, a pause with the static gone, then the
// text, typed or at once. The label is fetched again after the waits, and the routine ends if it
// no longer exists.
Engine::Routine TutorialHeadquartersPopup::PortalTask() {
    if (auto* portal = portalStatic.Get()) portal->SetActive(true);
    auto* label = descriptionLabel.Get();
    if (label) label->sceneObject()->SetActive(false);
    auto portalWait = Engine::WaitForSeconds(portalStaticDuraiton);
    co_yield portalWait;
    if (auto* portal = portalStatic.Get()) portal->SetActive(false);
    auto hiddenWait = Engine::WaitForSeconds(dialogueHiddenDuration);
    co_yield hiddenWait;
    label = descriptionLabel.Get();
    if (!label) co_return;
    label->sceneObject()->SetActive(true);
    if (!animateDialogueText || m_fullDescription.empty()) {
        label->setText(m_fullDescription);
        co_return;
    }
    // Types the text out a few characters a frame, starting in this frame.
    for (std::size_t shown = static_cast<std::size_t>(revealedCharactersPerFrame);; shown += static_cast<std::size_t>(revealedCharactersPerFrame)) {
        // At 3 characters a frame, a text of 8 shows 3, then 6, then all of it, since 9 is past
        // the end. The member is read afresh on each step, so a text newly written by
        // SetupLocalization is picked up while typing.
        if (shown >= m_fullDescription.size()) {
            label->setText(m_fullDescription);
            co_return;
        }
        label->setText(m_fullDescription.substr(0, shown));
        auto frame = Engine::WaitForNextFrame{};
        co_yield frame;
        label = descriptionLabel.Get();
        if (!label) co_return;
    }
}

Engine::Routine TutorialHeadquartersPopup::PictureCycling() {
    // SetupParagon has switched this object off, as there was no image path.
    if (auto* picture = regularImage.Get()) picture->sceneObject()->SetActive(true);
    for (;;) {
        // With no sprites to choose from, the loop keeps waiting and leaves the picture unchanged.
        if (auto* picture = regularImage.Get(); picture && !randomPortalSprites.empty()) {
            const auto index = Hexling::Core::Math::VuRandomizer::Range(0, static_cast<std::int32_t>(randomPortalSprites.size()));
            picture->setSprite(randomPortalSprites[static_cast<std::size_t>(index)]);
        }
        auto wait = Engine::WaitForSeconds(randomPortalDelay);
        co_yield wait;
    }
}

Engine::Routine TutorialHeadquartersPopup::MusicTask() {
    auto wait = Engine::WaitForSeconds(1.0f);
    co_yield wait;
    // Each Refresh starts another of these tasks; the flag lets the first one through and ends the
    // others.
    if (isPlayingAudio) co_return;
    isPlayingAudio = true;   // the audio service of this build starts the main music on its own
    Hexling::Core::VuLogger::Debug("[TutorialHeadquartersPopup] The main music is requested");
}

void TutorialHeadquartersPopup::OnBecomeHidden() {
    TutorialDialoguePopup::OnBecomeHidden();
    // The cycling loop has no end of its own, so it is stopped here; the next Refresh without an
    // image path starts it again.
    if (m_pictureTask) StopCoroutine(m_pictureTask);
    m_pictureTask = {};
}

namespace {
// Empty without a client. Compared as optionals, a change from no ID to some ID counts as a change
// of account.
std::optional<std::string> CurrentPlayFabID() {
    auto client = Hexling::Unity::VuPlayFabClient::last();
    if (!client) return std::nullopt;
    return client->playFabID();
}
void ReleaseSaveLock(const Hexling::Core::NamedLock& lock) {
    if (auto saveSystem = Hexling::Core::Serialization::VuSaveSystem::instance()) saveSystem->saveLock().Unlock(lock);
}
}  // namespace

// Holds saving from before the popup opens until it is known whether the account changed. If the
// popup or its follow-up coroutine cannot be started, the lock is released here; otherwise
// AfterCloudSettings takes over that duty.
void TutorialHeadquartersPopup::OpenCloudSettings() {
    const Hexling::Core::NamedLock lock(SETTINGS_SAVE_LOCK);
    if (auto saveSystem = Hexling::Core::Serialization::VuSaveSystem::instance()) saveSystem->saveLock().Lock(lock);
    // Must be read before the popup is spawned, as the player may sign in to another account
    // there.
    const auto before = CurrentPlayFabID();
    auto manager = Pemble::Unity::UI::VuUIManager::Get();
    auto handle = manager ? manager->Spawn(CLOUD_SETTINGS_POPUP) : nullptr;
    if (!handle || handle->state() == Pemble::Unity::UI::UIResourceState::Invalid ||
        !Pemble::Unity::UI::VuUIManager::StartCoroutine(AfterCloudSettings(handle, before, lock))) {
        Hexling::Core::VuLogger::LogError("Sequence", std::string("[TutorialHeadquartersPopup] The cloud-save settings \"") + CLOUD_SETTINGS_POPUP +
                                                          "\" could not be opened");
        ReleaseSaveLock(lock);
    }
}

// The parameters are taken by value because the coroutine outlives the locals of
// OpenCloudSettings. It runs through the UI manager, and its body uses no member of this popup.
Engine::Routine TutorialHeadquartersPopup::AfterCloudSettings(std::shared_ptr<Pemble::Unity::UI::VuUIHandleBase> handle,
                                                             std::optional<std::string> playFabIDBefore, Hexling::Core::NamedLock lock) {
    auto closed = handle->yieldUntilDead();
    co_yield closed;
    const auto after = CurrentPlayFabID();
    if (handle->state() == Pemble::Unity::UI::UIResourceState::Terminated && after != playFabIDBefore) {
        // Signed in to another account: its save is loaded by a restart; saving stays held until then.
        if (auto profile = Zeph::PlayerInfo::Get()) {
            // Returns without releasing the lock on purpose: a save made now could mix the old
            // progress with the new account. If the ID is unchanged or there is no profile, the
            // release below is reached instead.
            profile->RestartGame(false);
            co_return;
        }
    }
    ReleaseSaveLock(lock);
}

// ---- several characters ----

void TutorialMultiCatPopup::Awake() {
    TutorialDialoguePopup::Awake();
    using Hexling::Core::VuEvents;
    VuEvents::RegisterEventListener(EVENT_ADD_MULTI_CAT_IMAGE, *this, [this](const Hexling::Core::EventParamsInfo& args) { AddImage(args); });
    VuEvents::RegisterEventListener(EVENT_REMOVE_ALL_MULTI_CATS, *this, [this] { RemoveAll(); });
    VuEvents::RegisterEventListener(EVENT_SHOW_MULTI_CATS, *this, [this] {
        if (auto* group = imageCanvasGroup.Get()) group->alpha = 1.0f;
    });
}

void TutorialMultiCatPopup::OnBecomeVisible() {
    TutorialDialoguePopup::OnBecomeVisible();
    // A step with neither a text nor a localization key hides the text window, leaving just the
    // characters.
    if (auto* window = windowTransform.Get())
        window->sceneObject()->SetActive(arguments.Get(ARG_DESCRIPTION_TEXT) != nullptr || arguments.Get(ARG_DESCRIPTION_LOCALIZATION_KEY) != nullptr);
}

void TutorialMultiCatPopup::AddImage(const Hexling::Core::EventParamsInfo& args) {
    const std::string paragon = args.GetParameter(ARG_PARAGON_ID, "");
    const std::string path = args.GetParameter(ARG_IMAGE_PATH, "");
    // The paragon's portrait goes first; the path is tried when that gives nothing.
    auto sprite = LoadParagonPortrait(paragon);
    if (!sprite && !path.empty()) sprite = Hexling::Core::VuAssetLoader::LoadAsset<Engine::Sprite>(path);
    // Checked before anything is created, so a failed load leaves no empty object behind.
    if (!sprite || !paragonContainer.Get()) return;
    auto* object = Engine::SceneObject::Create("MultiCat", paragonContainer->sceneObject());
    auto* rect = object->AddComponent<Engine::RectTransform>();
    auto* picture = object->AddComponent<Engine::UI::Image>();
    picture->preserveAspect = true;
    picture->setSprite(sprite);
    picture->SetNativeSize();
    const Engine::Vector2 anchor{args.GetParameter<float>("anchorX", 0.5f), args.GetParameter<float>("anchorY", 0.5f)};
    // Equal anchors form a single point, and the offset is measured from it. By default that is
    // the centre of the parent.
    rect->anchorMin = rect->anchorMax = anchor;
    rect->anchoredPosition = Engine::Vector2{args.GetParameter<float>("offsetX", 0.0f), args.GetParameter<float>("offsetY", 0.0f)};
    const float scale = args.GetParameter<float>("scale", 1.0f);
    // A negative x scale mirrors the picture: reversed with a scale of 1.5 gives (-1.5, 1.5, 1.5).
    rect->localScale = Engine::Vector3{args.GetParameter<bool>("reversed", false) ? -scale : scale, scale, scale};
    // RemoveAll finds the objects through this list, so a picture not entered here would stay on
    // screen.
    paragonEntries.push_back({rect, picture});
    if (auto* group = imageCanvasGroup.Get()) group->alpha = 1.0f;
}

void TutorialMultiCatPopup::RemoveAll() {
    // An entry whose object is already gone is skipped, and the list is emptied in either case.
    for (auto& entry : paragonEntries)
        if (auto* rect = entry.transform.Get()) Engine::Object::Destroy(rect->sceneObject());
    paragonEntries.clear();
}

}  // namespace Zeph
