// The tutorial popup base.
//   Proxy        VuPointerClickProxy
//   Life         BeginInitialize, OnBecomeVisible, OnBecomeHidden, LateTerminate, OnDestroy, Update
//   Refresh      SetupWindow, SetupLocalization, SetupShowcaseObject
//   Touch        OnPointerClick, OnBackButtonPressed, FinishStep
#include "frontend/sequences/VuBaseTutorialPopup.h"

#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "engine/scene/SceneObject.h"
#include "frontend/FrontendText.h"
#include "frontend/mainscene/VuGameObjectTag.h"
#include "frontend/mainscene/VuGhostContainer.h"
#include "frontend/sequences/SimpleSequenceClip.h"
#include "ui/manager/VuBackActionListener.h"
#include "ui/localization/VuLocalizationManager.h"
#include "ui/manager/VuUIManager.h"
#include "ui/widgets/VuRectTransformTools.h"

namespace Pemble::Unity::Experimental {

using Pemble::Unity::UI::VuBackActionListener;

namespace {

// Anchors on the parent's two opposite corners with a zero sizeDelta make the rectangle exactly as
// large as its parent, whatever size that is. The pivot is left as it was.
void Stretch(Engine::RectTransform& rect) {
    rect.anchorMin = Engine::Vector2{0.0f, 0.0f};
    rect.anchorMax = Engine::Vector2{1.0f, 1.0f};
    rect.anchoredPosition = Engine::Vector2{};
    rect.sizeDelta = Engine::Vector2{};
    rect.localScale = Engine::Vector3::one();
}

// Gives null both for a null object and for one whose transform is not a RectTransform, so callers
// test the result before they place anything.
Engine::RectTransform* RectOf(Engine::SceneObject* object) {
    return object ? dynamic_cast<Engine::RectTransform*>(object->transform()) : nullptr;
}

// Lays the touch target, a child of the popup, over exactly the object's rectangle on screen
// (the object sits in another canvas, so the target gets a fixed size at the same place).
void CoverOnScreen(Engine::RectTransform& target, const Engine::RectTransform& object, Engine::RectTransform& popup) {
    // The parent is set first because the anchors, size and scale written below all count relative
    // to the popup.
    target.SetParent(&popup, false);
    const Engine::Rect onScreen = object.worldRect();
    const Engine::Vector2 scale = popup.worldScale();
    target.anchorMin = target.anchorMax = target.pivot = Engine::Vector2{0.5f, 0.5f};
    target.localScale = Engine::Vector3::one();
    // The world rectangle is in screen units and sizeDelta in the popup's own units, hence the
    // division: a widget 300 wide under a popup scaled by 1.5 needs a width of 200. A zero scale
    // gives size 0 instead of a division by zero.
    target.sizeDelta = Engine::Vector2{scale.x != 0.0f ? onScreen.width / scale.x : 0.0f, scale.y != 0.0f ? onScreen.height / scale.y : 0.0f};
    target.anchoredPosition = Engine::Vector2{};
    // The pivot is in the middle, so the target goes to the centre of the rectangle: x 100 and
    // width 300 give 250.
    target.SetPosition(Engine::Vector3{onScreen.x + onScreen.width / 2, onScreen.y + onScreen.height / 2, 0.0f});
}

}  // namespace

// ---- proxy ----

void VuPointerClickProxy::OnPointerClick(Engine::UI::PointerEventData& data) {
    // Without a proxyObject the touch goes to the nearest popup above. With one, a popup on that
    // object takes it alone; failing that, each click handler on the object gets it.
    auto* target = proxyObject.Get();
    if (target == nullptr) {
        if (auto* popup = GetComponentInParent<VuBaseTutorialPopup>()) popup->OnPointerClick(data);
        return;
    }
    if (auto* popup = target->GetComponent<VuBaseTutorialPopup>()) {
        popup->OnPointerClick(data);
        return;
    }
    bool delivered = false;
    for (auto* component : target->GetComponents<Engine::Component>()) {
        // The proxy is a click handler too. If proxyObject is its own object, calling it again
        // would recurse without end.
        if (component == this) continue;
        if (auto* handler = dynamic_cast<Engine::UI::IPointerClickHandler*>(component)) {
            handler->OnPointerClick(data);
            delivered = true;
        }
    }
    // `method` only supplies the wording of this message; the call made above is OnPointerClick
    // whatever it holds.
    if (!delivered) Hexling::Core::VuLogger::LogError("UI", "[VuPointerClickProxy] \"" + target->name() + "\" has no " + method);
}

// ---- life ----

Pemble::Unity::UI::VuGhostContainer* VuBaseTutorialPopup::ghostContainer() { return Pemble::Unity::UI::VuGhostContainer::FindInScene(); }

// The language listener registered here captures the bare popup, so it must be removed before the
// popup goes away; LateTerminate and OnDestroy both do that.
void VuBaseTutorialPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    // Texts from localization keys are read again in the new language; the other labels of the
    // popup translate themselves.
    Hexling::Core::VuEvents::RegisterEventListener(Pemble::Unity::VuLocalizationManager::LANGUAGE_CHANGED, m_languageListener, [this] { SetupLocalization(); });
    // The first show runs the same steps as every later one (back action, touch target,
    // drag indicator), then the popup is filled from its arguments.
    RunBecomingVisibleSteps();
}

void VuBaseTutorialPopup::OnBecomeVisible() {
    VuUIEntityInstance::OnBecomeVisible();
    RunBecomingVisibleSteps();
}

void VuBaseTutorialPopup::RunBecomingVisibleSteps() {
    // Cleared on every show, so a popup that is shown again does not report the end of an earlier
    // step.
    m_stepFinished = false;
    if (auto* listener = VuBackActionListener::Get()) {
        if (!backActionGUID.IsEmpty()) {
            listener->Dequeue(backActionGUID);
            backActionGUID = Hexling::Core::Guid::Empty();
            Hexling::Core::VuLogger::LogWarning("UI", "The object \"" + sceneObject()->name() +
                                                          "\" has a default back action setup, but as a tutorial object manages its own back action. The default action is ignored");
        }
        // If the popup is shown again without having been hidden, its previous action is still
        // queued. Removing it keeps one tutorial action per popup.
        if (m_backActionPushed) listener->Dequeue(m_tutorialBackAction);
        // The queued action may outlive the popup, so it holds a Ref and not `this`. Once the
        // popup is gone, it answers false and does not consume the key.
        const Engine::Ref<Engine::Component> self(this);
        m_tutorialBackAction = listener->EnqueueAction([self] {
            auto* popup = static_cast<VuBaseTutorialPopup*>(self.Get());
            return popup ? popup->OnBackButtonPressed() : false;
        });
        m_backActionPushed = true;
    }
    // Undoes the switch-off in OnBecomeHidden. It has to come before Refresh, because
    // SetupShowcaseObject makes the final decision on whether the target is active.
    if (auto* target = dismissContainer.Get()) target->sceneObject()->SetActive(true);
    const std::string drag = arguments.GetParameter(ARG_DRAG_INDICATOR_POPUP, "");
    if (!drag.empty()) {
        // The overlay receives the popup's own arguments, so the drag settings travel in the same
        // set. The handle is kept for OnBecomeHidden to despawn.
        if (auto manager = Pemble::Unity::UI::VuUIManager::Get()) handleToDestroy = manager->Spawn(drag, arguments);
    }
    Refresh();
}

void VuBaseTutorialPopup::OnBecomeHidden() {
    VuUIEntityInstance::OnBecomeHidden();
    if (auto* listener = VuBackActionListener::Get(); listener && m_backActionPushed) listener->Dequeue(m_tutorialBackAction);
    m_backActionPushed = false;
    auto* container = ghostContainer();
    // The container needs the object to put it back, so showcaseObject is cleared only at the end
    // of this method. With restoreShowcase false, no restore is requested and the reference is
    // simply dropped.
    if (showcaseObject.Get() && container && arguments.GetParameter<bool>(ARG_RESTORE_SHOWCASE, true))
        container->RestoreShowcaseGameObject(showcaseObject.Get(), true, {});
    if (auto* target = dismissContainer.Get()) target->sceneObject()->SetActive(false);
    // The overlay may already have ended by itself, so only a live handle is despawned.
    if (handleToDestroy && handleToDestroy->isAlive()) {
        if (auto manager = Pemble::Unity::UI::VuUIManager::Get()) manager->DespawnHandle(handleToDestroy);
    }
    handleToDestroy.reset();
    showcaseObject = nullptr;
}

void VuBaseTutorialPopup::LateTerminate() {
    // Termination can come without a hide before it. The flag tells whether the action is still
    // queued, so after a normal hide nothing is dequeued twice.
    if (auto* listener = VuBackActionListener::Get(); listener && m_backActionPushed) listener->Dequeue(m_tutorialBackAction);
    m_backActionPushed = false;
    Hexling::Core::VuEvents::RemoveListener(m_languageListener);
    VuUIEntityInstance::LateTerminate();
}

void VuBaseTutorialPopup::OnDestroy() {
    Hexling::Core::VuEvents::RemoveListener(m_languageListener);
    VuUIEntityInstance::OnDestroy();
}

void VuBaseTutorialPopup::Update() {
    // Alternate conditions count only while the popup is fully visible, so one hidden behind
    // another entity does not finish its step. The clip is null until Refresh has read it, or when
    // the arguments carry none.
    if (state() != Pemble::Unity::UI::UIResourceState::Visible || clip == nullptr) return;
    if (clip->hasAlternateFinishConditions() && clip->areAlternateFinishConditionsMet()) FinishStep();
}

// ---- refresh ----

void VuBaseTutorialPopup::Refresh() {
    // The popup borrows the clip and does not own it. The calls below depend on their order:
    // SetupLocalization reads the mirroring that SetupWindow applies.
    clip = arguments.GetParameter<SimpleSequenceClip*>(UISequenceClip::ARG_CLIP, nullptr);
    isTapAnywhereToDismiss = false;
    SetupWindow();
    SetupLocalization();
    SetupShowcaseObject();
}

void VuBaseTutorialPopup::SetupWindow() {
    if (auto* group = canvasGroup()) group->blocksRaycasts = arguments.GetParameter<bool>(ARG_BLOCKS_RAYCASTS, true);
    if (auto* window = windowTransform.Get()) {
        // The window's own parent is remembered because a tagged object may only be borrowed as
        // parent while the anchors and position are worked out.
        auto* parent = window->parent();
        const std::string parentTag = arguments.GetParameter(ARG_WINDOW_PARENT_TAG, "");
        if (!parentTag.empty()) {
            const auto tagged = Pemble::Unity::VuGameObjectTag::FindAllTags(parentTag, false);
            const int index = arguments.GetParameter<int>(ARG_WINDOW_PARENT_INDEX, 0);
            // An index outside the list, or a tag that nothing carries, leaves the window under
            // its own parent.
            if (index >= 0 && index < static_cast<int>(tagged.size())) window->SetParent(tagged[static_cast<std::size_t>(index)]->transform(), false);
        }
        const Engine::Vector2 anchor{arguments.GetParameter<float>(ARG_WINDOW_ANCHOR_X, 0.5f), arguments.GetParameter<float>(ARG_WINDOW_ANCHOR_Y, 0.5f)};
        // Both anchors on one point give the window a fixed size; the default of 0.5 and 0.5 is
        // the centre of the parent.
        window->anchorMin = anchor;
        window->anchorMax = anchor;
        window->pivot = Engine::Vector2{arguments.GetParameter<float>(ARG_WINDOW_PIVOT_X, 0.5f), arguments.GetParameter<float>(ARG_WINDOW_PIVOT_Y, 0.5f)};
        window->anchoredPosition = Engine::Vector2{arguments.GetParameter<float>(ARG_WINDOW_POS_X, 0.0f), arguments.GetParameter<float>(ARG_WINDOW_POS_Y, 0.0f)};
        // A negative x scale mirrors the window with everything in it. SetupLocalization turns the
        // labels back so that they stay readable.
        window->localScale = arguments.GetParameter<bool>(ARG_REVERSED, false) ? Engine::Vector3{-1, 1, 1} : Engine::Vector3::one();
        // Passing true keeps the window where it is on screen, so it stays placed by the tagged
        // object but belongs to the popup again.
        if (window->parent() != parent) window->SetParent(parent, true);
    }
    if (auto* dimmer = backgroundImage.Get())
        dimmer->setColor(arguments.GetParameter<bool>(ARG_HAS_BACKGROUND, false) ? activeBackgroundColor : Engine::Color{0, 0, 0, 0});
}

void VuBaseTutorialPopup::SetupLocalization() {
    auto fill = [this](Engine::UI::Text* label, const char* textArg, const char* keyArg) {
        if (label == nullptr) return;
        // In a mirrored window the parent's total x scale is negative; a label scale of -1
        // multiplies with it to a positive one.
        if (auto* parent = label->transform()->parent()) label->transform()->localScale = parent->lossyScale().x < 0 ? Engine::Vector3{-1, 1, 1} : Engine::Vector3::one();
        const std::string text = arguments.GetParameter(textArg, "");
        const std::string key = arguments.GetParameter(keyArg, "");
        // Plain text wins over a key. When both are empty, the label keeps the text it already
        // has.
        if (!text.empty()) label->setText(text);
        else if (!key.empty()) label->setText(Zeph::FrontendText::Localize(key));
    };
    fill(titleLabel.Get(), ARG_TITLE_TEXT, ARG_TITLE_LOCALIZATION_KEY);
    fill(descriptionLabel.Get(), ARG_DESCRIPTION_TEXT, ARG_DESCRIPTION_LOCALIZATION_KEY);
}

void VuBaseTutorialPopup::SetupShowcaseObject() {
    auto* target = dismissContainer.Get();
    if (target == nullptr) return;
    const int index = arguments.GetParameter<int>(ARG_SHOWCASE_INDEX, 0);
    const std::string tag = arguments.GetParameter(ARG_SHOWCASE_TAG, "");
    auto* container = ghostContainer();
    auto* self = RectOf(sceneObject());
    // With nothing to single out, the target fills the popup, the finger is hidden and a tap
    // anywhere counts.
    if (tag.empty() || container == nullptr) {
        if (self) target->SetParent(self, false);
        Stretch(*target);
        if (auto* finger = pointerTransform.Get()) finger->sceneObject()->SetActive(false);
        isTapAnywhereToDismiss = true;
    } else {
        // The callback captures locals by reference, and showcaseObject is read right after this
        // call, so the callback has to run before CreateShowcaseGameObject returns.
        container->CreateShowcaseGameObject(tag, index, false, [&](Engine::SceneObject* object) {
            if (object == nullptr) return;
            showcaseObject = object;
            auto* objectRect = RectOf(object);
            // An object without a RectTransform has no rectangle to cover, so it is treated like
            // clickAnywhere.
            if (arguments.GetParameter<bool>(ARG_CLICK_ANYWHERE, false) || objectRect == nullptr) {
                Stretch(*target);
                isTapAnywhereToDismiss = true;
            } else if (self) {
                CoverOnScreen(*target, *objectRect, *self);
            }
            if (auto* finger = pointerTransform.Get()) {
                finger->SetPosition(object->transform()->position());
                finger->sceneObject()->SetActive(true);
                // The offset is in the finger's local units; the layout places a UI element by
                // its anchored position, so the shift goes through the drawn local position.
                using Pemble::Unity::VuRectTransformTools;
                const Engine::Vector3 offset{arguments.GetParameter<float>(ARG_FINGER_X_OFFSET, 0.0f), arguments.GetParameter<float>(ARG_FINGER_Y_OFFSET, 0.0f), 0.0f};
                VuRectTransformTools::SetLocalPosition(finger, VuRectTransformTools::GetLocalPosition(finger) + offset);
                finger->localScale = arguments.GetParameter<bool>(ARG_FINGER_REVERSED, false) ? Engine::Vector3{-1, 1, 1} : Engine::Vector3::one();
                finger->localRotationZ = arguments.GetParameter<float>(ARG_FINGER_Z_ROTATION, 0.0f);
            }
        });
    }
    // With blocksRaycasts false and no showcase, the target is switched off and the tap-anywhere
    // flag falls back to false. OnBackButtonPressed then lets the back key close the popup, unless
    // the clip has alternate finish conditions.
    const bool active = arguments.GetParameter<bool>(ARG_BLOCKS_RAYCASTS, true) || showcaseObject.Get() != nullptr;
    target->sceneObject()->SetActive(active);
    isTapAnywhereToDismiss = isTapAnywhereToDismiss && active;
}

// ---- touch ----

bool VuBaseTutorialPopup::takesTouches() const {
    auto* target = dismissContainer.Get();
    return target != nullptr && target->sceneObject()->activeSelf();
}

void VuBaseTutorialPopup::OnPointerClick(Engine::UI::PointerEventData& data) {
    // With clickToClose false the touch is dropped completely: it does not reach the showcased
    // widget either.
    if (!arguments.GetParameter<bool>(ARG_CLICK_TO_CLOSE, true)) return;
    if (auto* object = showcaseObject.Get()) {
        // The widget is pressed before FinishStep, since hiding the popup clears showcaseObject.
        // Only its first click handler is called, so one touch gives one press.
        for (auto* component : object->GetComponents<Engine::Component>())
            if (auto* handler = dynamic_cast<Engine::UI::IPointerClickHandler*>(component)) {
                handler->OnPointerClick(data);
                break;
            }
    }
    FinishStep();
}

bool VuBaseTutorialPopup::OnBackButtonPressed() {
    // Consumed: the back key never leaves a tutorial step, unless nothing else could close it.
    const bool closable = takesTouches() || showcaseObject.Get() != nullptr || (clip != nullptr && clip->hasAlternateFinishConditions());
    if (!closable && state() == Pemble::Unity::UI::UIResourceState::Visible) FinishStep();
    return true;
}

void VuBaseTutorialPopup::FinishStep() {
    // Set before the hide, so code that runs because of the hide already sees the step as
    // finished.
    m_stepFinished = true;
    SetVisiblity(false);
}

}  // namespace Pemble::Unity::Experimental
