/*
 * Turns the image part of an engagement answer into a message that fetches its picture, shows
 * itself and reports how it ended. FromJson builds the message, FetchResources loads the texture,
 * and Show then hands it to the presenter, or to a popup when none is set. One flag marks the
 * message as on screen, and TakeAction and Dismiss both need it and clear it, so a showing ends
 * through just one of them.
 */
#include "analytics/destinations/VuDeltaImageMessage.h"

#include "core/assets/VuAssetLoader.h"
#include "core/base/VuLogger.h"
#include "core/events/EventParamsInfo.h"
#include "engine/render/Texture.h"
#include "ui/manager/VuUIManager.h"

namespace Hexling::Unity::LiveOps {

using Hexling::Core::VuLogger;

namespace {
constexpr const char* kCategory = "Analytics";

// An absent key and a value that isn't a string both give nullopt; longer text is cut to `limit`
// bytes.
std::optional<std::string> BoundedText(const nlohmann::ordered_json& object, const char* key, std::size_t limit) {
    if (!object.contains(key) || !object[key].is_string()) return std::nullopt;
    auto text = object[key].get<std::string>();
    if (text.size() > limit) text.resize(limit);
    return text;
}
} // namespace

std::shared_ptr<VuDeltaImageMessage> VuDeltaImageMessage::FromJson(const nlohmann::ordered_json& image) {
    if (!image.is_object()) return nullptr;
    // Reading one byte past the limit keeps an overlong URL detectable: it arrives as
    // kMaxURLLength + 1 bytes and is rejected, not shortened into a different address.
    const auto url = BoundedText(image, "url", kMaxURLLength + 1);
    if (!url || url->empty() || url->size() > kMaxURLLength) return nullptr;
    auto message = std::make_shared<VuDeltaImageMessage>();
    message->imageURL = *url;
    message->heading = BoundedText(image, "heading", kMaxTextLength);
    message->text = BoundedText(image, "text", kMaxTextLength);
    if (image.contains("buttons") && image["buttons"].is_array()) {
        for (const auto& entry : image["buttons"]) {
            // The cap counts buttons kept, not entries read. Skipped entries leave no gap:
            // [object, 7, object] gives buttons 0 and 1.
            if (message->buttons.size() == kMaxButtons) break;
            if (!entry.is_object()) continue;
            message->buttons.push_back({BoundedText(entry, "label", kMaxTextLength).value_or(""),
                                        BoundedText(entry, "action", kMaxTextLength).value_or("")});
        }
    }
    return message;
}

void VuDeltaImageMessage::FetchResources() {
    // After a failure both are unset, so another call tries again.
    if (m_texture || m_fetching) return;
    m_fetching = true;
    m_failed = false;
    // The pending load doesn't keep the message alive; if its owners let go, the result is
    // dropped.
    std::weak_ptr<VuDeltaImageMessage> weak = weak_from_this();
    auto done = [weak](std::shared_ptr<Engine::Texture> texture) {
        auto self = weak.lock();
        if (!self) return;
        self->m_fetching = false;
        if (!texture) {
            self->Fail("the picture \"" + self->imageURL + "\" could not be loaded");
            return;
        }
        self->m_texture = std::move(texture);
    };
    const auto uri = Hexling::Core::AssetUri::Parse(imageURL);
    if (uri.scheme.empty()) Hexling::Core::VuAssetLoader::LoadAssetAsync<Engine::Texture>(imageURL, done);
    else Hexling::Core::VuAssetLoader::LoadExternalAssetAsync<Engine::Texture>(uri, done);
}

void VuDeltaImageMessage::Fail(const std::string& reason) {
    m_failed = true;
    VuLogger::LogWarning(kCategory, "[VuDeltaImageMessage] " + reason);
    if (!onDownloadFailed.empty()) onDownloadFailed.Dispatch();
}

void VuDeltaImageMessage::Show() {
    if (m_showing || !IsReady()) return;
    // Set before presenting, so a presenter may call TakeAction or Dismiss at once.
    m_showing = true;
    const bool shown = presenter ? presenter(shared_from_this()) : SpawnPopup(shared_from_this());
    if (shown) return;
    // A failed showing is reported as a dismissal, and Show may be called again.
    m_showing = false;
    if (!onDismiss.empty()) onDismiss.Dispatch();
}

bool VuDeltaImageMessage::SpawnPopup(const std::shared_ptr<VuDeltaImageMessage>& message) {
    auto manager = Pemble::Unity::UI::VuUIManager::Get();
    if (!manager) {
        VuLogger::LogError(kCategory, "[VuDeltaImageMessage] No UI manager to show the image message");
        return false;
    }
    Hexling::Core::EventParamsInfo arguments;
    arguments.Set(ARG_MESSAGE, message);
    manager->Spawn(PROTOTYPE_ID, arguments);
    return true;
}

void VuDeltaImageMessage::TakeAction(std::size_t buttonIndex) {
    if (!m_showing) return;
    // Cleared before dispatch, so a listener that calls Dismiss causes no second signal.
    m_showing = false;
    // An index past the end still dispatches, with an empty action: index 2 of two buttons gives
    // "".
    const std::string action = buttonIndex < buttons.size() ? buttons[buttonIndex].action : std::string();
    if (!onAction.empty()) onAction.Dispatch(action);
}

void VuDeltaImageMessage::Dismiss() {
    if (!m_showing) return;
    m_showing = false;
    if (!onDismiss.empty()) onDismiss.Dispatch();
}

} // namespace Hexling::Unity::LiveOps
