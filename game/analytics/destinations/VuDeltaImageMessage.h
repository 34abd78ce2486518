#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/base/ListenerList.h"

namespace Engine {
class Texture;
}

namespace Hexling::Unity::LiveOps {

// VuDeltaImageMessage: the picture message of one engagement answer: a picture
// (a resource path or an address), an optional heading and text, up to two
// buttons that each carry an action text, and a close button. The picture is
// fetched once; the message is shown as the popup "ui_ddna_image_message_popup",
// which hands the pressed button or the dismissal back here. Main thread.
//
// Trap: the answer is outside input: texts and the address are bounded, and an
// action text is only handed on (the analytics manager decides what it does).
class VuDeltaImageMessage : public std::enable_shared_from_this<VuDeltaImageMessage> {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_ddna_image_message_popup";
    static constexpr const char* ARG_MESSAGE = "imageMessage";
    static constexpr std::size_t kMaxButtons = 2;
    static constexpr std::size_t kMaxTextLength = 1000;
    static constexpr std::size_t kMaxURLLength = 2048;

    struct Button {
        std::string label;
        std::string action;
    };
    // How a message is put on screen: true when it shows. By default the popup through the UI manager.
    using Presenter = std::function<bool(const std::shared_ptr<VuDeltaImageMessage>&)>;
    static inline Presenter presenter;

    // The message an answer's "image" object describes: "url" (required), "heading",
    // "text", "buttons" ([{label, action}]); none when the object is not of that shape.
    static std::shared_ptr<VuDeltaImageMessage> FromJson(const nlohmann::ordered_json& image);

    std::string imageURL;
    std::optional<std::string> heading;
    std::optional<std::string> text;
    std::vector<Button> buttons;

    void FetchResources();                              // loads the picture once; a failure raises onDownloadFailed
    bool IsReady() const { return m_texture != nullptr; }
    bool IsShowing() const { return m_showing; }
    bool HasFailed() const { return m_failed; }
    void Show();                                        // presents it; a message that cannot show counts as dismissed
    void TakeAction(std::size_t buttonIndex);           // a button was pressed: the message closes with its action
    void Dismiss();                                     // closed without an action
    std::shared_ptr<Engine::Texture> texture() const { return m_texture; }
    void SetTextureForTesting(std::shared_ptr<Engine::Texture> texture) { m_texture = std::move(texture); }

    Hexling::Core::ListenerList<> onDownloadFailed;
    Hexling::Core::ListenerList<const std::string&> onAction;
    Hexling::Core::ListenerList<> onDismiss;

private:
    void Fail(const std::string& reason);
    static bool SpawnPopup(const std::shared_ptr<VuDeltaImageMessage>& message);

    std::shared_ptr<Engine::Texture> m_texture;
    bool m_fetching = false;
    bool m_failed = false;
    bool m_showing = false;
};

} // namespace Hexling::Unity::LiveOps
