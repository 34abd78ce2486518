/*
 * Fills the popup from the message in its spawn arguments and reports back to that message how the
 * popup ended. A press goes through PressButton(), the close button through Close(), and
 * LateTerminate() and OnDestroy() cover the remaining ways out. These four share m_answered, so
 * the message hears one outcome per showing, whichever comes first.
 */
#include "analytics/ui/DeltaImageMessagePopup.h"

#include "engine/resources/ComponentTypes.h"
#include "engine/scene/SceneObject.h"

namespace Zeph {

using Hexling::Unity::LiveOps::VuDeltaImageMessage;

void DeltaImageMessagePopup::RegisterComponentType() {
    using Engine::Member;
    using Engine::Reference;
    Engine::ComponentTypes::Register<DeltaImageMessagePopup>("Zeph.DeltaImageMessagePopup")
        .With(Member("registerBackAction", &VuUIEntityInstance::registerBackAction))
        .With(Reference("picture", &DeltaImageMessagePopup::picture))
        .With(Reference("headingText", &DeltaImageMessagePopup::headingText))
        .With(Reference("bodyText", &DeltaImageMessagePopup::bodyText))
        .With(Reference("firstButton", &DeltaImageMessagePopup::firstButton))
        .With(Reference("firstButtonLabel", &DeltaImageMessagePopup::firstButtonLabel))
        .With(Reference("secondButton", &DeltaImageMessagePopup::secondButton))
        .With(Reference("secondButtonLabel", &DeltaImageMessagePopup::secondButtonLabel))
        .With(Reference("closeButton", &DeltaImageMessagePopup::closeButton));
}

void DeltaImageMessagePopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    message = arguments.GetParameter<std::shared_ptr<VuDeltaImageMessage>>(VuDeltaImageMessage::ARG_MESSAGE, nullptr);
    // Reset for each showing, otherwise a popup instance initialized again would ignore its
    // buttons.
    m_answered = false;
    if (auto* image = picture.Get()) image->setTexture(message ? message->texture() : nullptr);
    if (auto* heading = headingText.Get()) heading->setText(message ? message->heading.value_or("") : "");
    if (auto* body = bodyText.Get()) body->setText(message ? message->text.value_or("") : "");
    // The click handlers hold this reference and check it, so a click after the popup is gone does
    // nothing.
    const Engine::Ref<DeltaImageMessagePopup> self(this);
    struct Slot {
        Engine::Ref<Engine::UI::Button>* button;
        Engine::Ref<Engine::UI::Text>* label;
    };
    // The position in this table is also the index into the message's buttons. A message with one
    // button fills slot 0 and hides slot 1.
    const Slot slots[] = {{&firstButton, &firstButtonLabel}, {&secondButton, &secondButtonLabel}};
    for (std::size_t index = 0; index < 2; ++index) {
        auto* button = slots[index].button->Get();
        if (!button) continue;
        const bool present = message && index < message->buttons.size();
        if (button->sceneObject()) button->sceneObject()->SetActive(present);
        if (!present) continue;
        if (auto* label = slots[index].label->Get()) label->setText(message->buttons[index].label);
        // Listeners of an earlier initialization are removed first, or one click would call
        // PressButton() several times, with old indices among them.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self, index] {
            if (auto* popup = self.Get()) popup->PressButton(index);
        });
    }
    if (auto* close = closeButton.Get()) {
        close->onClick.RemoveAllListeners();
        close->onClick.AddListener([self] {
            if (auto* popup = self.Get()) popup->Close();
        });
    }
}

void DeltaImageMessagePopup::PressButton(std::size_t index) {
    if (m_answered) return;
    // Set before the message is told and before Despawn(), so that neither a nested call nor the
    // teardown reports a dismissal after the action.
    m_answered = true;
    if (message) message->TakeAction(index);
    Despawn();
}

void DeltaImageMessagePopup::Close() {
    if (m_answered) return;
    m_answered = true;
    if (message) message->Dismiss();
    Despawn();
}

void DeltaImageMessagePopup::OnDestroy() {
    if (!m_answered && message) message->Dismiss();   // destroyed with its scene, never closed
    m_answered = true;
    VuUIEntityInstance::OnDestroy();
}

void DeltaImageMessagePopup::LateTerminate() {
    if (!m_answered && message) message->Dismiss();
    // Marks the outcome as given, so a following OnDestroy() stays silent.
    m_answered = true;
    VuUIEntityInstance::LateTerminate();
}

} // namespace Zeph
