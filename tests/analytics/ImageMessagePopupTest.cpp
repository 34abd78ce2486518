/*
 * Shows an image message as a popup on a UI test stage and checks that, however the popup closes,
 * the message reports either one action or one dismissal. Each case builds a fresh message, shows
 * it, finds the spawned popup, closes it one way and looks at the callbacks. Cases share the
 * stage, so each must leave no popup behind for the next.
 */
#include "tests/ui/UiTestSupport.h"

#include "analytics/destinations/VuDeltaImageMessage.h"
#include "analytics/ui/DeltaImageMessagePopup.h"
#include "engine/render/Texture.h"

namespace {

using Hexling::Unity::LiveOps::VuDeltaImageMessage;
using Zeph::DeltaImageMessagePopup;

class ImageMessagePopup : public UiTests::UiStage {
protected:
    void SetUp() override {
        UiStage::SetUp();
        DeltaImageMessagePopup::RegisterComponentType();
        Register(VuDeltaImageMessage::PROTOTYPE_ID, "", UiTests::Visibility::FrontOfLayer, "UI/Popups/ui_ddna_image_message_popup",
                 "ui://Fullscreen/Popups.layer");
    }
    // Numbers the buttons from 0, so two buttons carry the actions "TriggerDecision?b0" and
    // "TriggerDecision?b1". The texture is handed over directly, so the image address need not
    // lead to a real picture.
    static std::shared_ptr<VuDeltaImageMessage> Message(std::size_t buttons) {
        auto message = std::make_shared<VuDeltaImageMessage>();
        message->imageURL = "Art/picture";
        message->heading = "Spring sale";
        for (std::size_t i = 0; i < buttons; ++i) message->buttons.push_back({"Button " + std::to_string(i), "TriggerDecision?b" + std::to_string(i)});
        message->SetTextureForTesting(std::make_shared<Engine::Texture>(8, 8));
        return message;
    }
};

enum class Close { FirstButton, SecondButton, CloseButton, Despawned };
struct PopupCase {
    std::size_t buttons;
    Close close;
    std::optional<std::string> action;   // none: dismissed
};

TEST_F(ImageMessagePopup, EveryWayThePopupClosesTellsTheMessage) {
    const PopupCase cases[] = {
        {2, Close::FirstButton, "TriggerDecision?b0"},
        {2, Close::SecondButton, "TriggerDecision?b1"},
        {1, Close::CloseButton, std::nullopt},
        {0, Close::Despawned, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.close));
        auto message = Message(c.buttons);
        // Stays empty unless onAction fires, which lets it be compared directly with the case's
        // expected action.
        std::optional<std::string> action;
        int dismissed = 0;
        message->onAction.Add([&](const std::string& value) { action = value; });
        message->onDismiss.Add([&] { ++dismissed; });
        message->Show();
        RunFor(0.3f);
        ASSERT_TRUE(message->IsShowing());
        const auto shown = popups->entities();
        ASSERT_EQ(shown.size(), 1u);
        auto* popup = dynamic_cast<DeltaImageMessagePopup*>(shown[0]);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->headingText->text(), "Spring sale");
        EXPECT_EQ(popup->picture->texture(), message->texture());
        // With one button, 1 > 0 shows the first and 1 > 1 hides the second; with none, both are
        // hidden.
        EXPECT_EQ(popup->firstButton->sceneObject()->activeSelf(), c.buttons > 0);
        EXPECT_EQ(popup->secondButton->sceneObject()->activeSelf(), c.buttons > 1);
        switch (c.close) {
        case Close::FirstButton: popup->firstButton->onClick.Invoke(); break;
        case Close::SecondButton: popup->secondButton->onClick.Invoke(); break;
        case Close::CloseButton: popup->closeButton->onClick.Invoke(); break;
        // Removes the popup through the manager without pressing anything, and the message must
        // still hear of a dismissal.
        case Close::Despawned: manager->DespawnID(VuDeltaImageMessage::PROTOTYPE_ID); break;
        }
        RunFor(0.3f);
        EXPECT_FALSE(message->IsShowing());
        EXPECT_EQ(action, c.action);
        // An action and a dismissal exclude each other, and counting catches a dismissal reported
        // twice.
        EXPECT_EQ(dismissed, c.action ? 0 : 1);
        EXPECT_FALSE(manager->IsIDSpawned(VuDeltaImageMessage::PROTOTYPE_ID));
    }
}

} // namespace
