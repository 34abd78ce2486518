#pragma once
// Zeph::DeltaImageMessagePopup ("ui_ddna_image_message_popup"): shows the picture,
// heading and text of an engagement's image message with its buttons. A button
// closes the popup with its action; the close button, and any other way the popup
// goes, close it as dismissed, so the message always learns that it is no longer
// showing. The back key does nothing here (the analytics manager holds it while
// the picture shows). Buttons the message does not have are hidden. Main thread.
#include <memory>

#include "analytics/destinations/VuDeltaImageMessage.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

class DeltaImageMessagePopup : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static void RegisterComponentType();   // makes "Zeph.DeltaImageMessagePopup" known to the template reader

    // Authored on the template; each one is optional.
    Engine::Ref<Engine::UI::RawImage> picture;
    Engine::Ref<Engine::UI::Text> headingText;
    Engine::Ref<Engine::UI::Text> bodyText;
    Engine::Ref<Engine::UI::Button> firstButton;
    Engine::Ref<Engine::UI::Text> firstButtonLabel;
    Engine::Ref<Engine::UI::Button> secondButton;
    Engine::Ref<Engine::UI::Text> secondButtonLabel;
    Engine::Ref<Engine::UI::Button> closeButton;

    std::shared_ptr<Hexling::Unity::LiveOps::VuDeltaImageMessage> message;

    void BeginInitialize() override;        // reads the message from the spawn arguments and fills the popup
    void PressButton(std::size_t index);    // the message's action, then closes
    void Close();                           // dismissed, then closes
    void LateTerminate() override;          // a popup closed any other way counts as dismissed
    void OnDestroy() override;              // so does one destroyed with its scene

private:
    bool m_answered = false;
};

} // namespace Zeph
