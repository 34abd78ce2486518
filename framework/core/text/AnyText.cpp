/*
 * Routes text and font size access to the bridge that accepts the held component. Each accessor
 * goes through RequireBridge to Bind, which keeps the current binding or searches the shared
 * bridge list and subscribes to the component. The component's dirty callback is passed on to the
 * holder's own listeners, so they hear nothing until a read, a write or a bool test has bound it.
 */
#include "core/text/AnyText.h"

#include "core/reflection/ImportPermissionsAttribute.h"
#include "core/reflection/TypeRegistry.h"
#include "core/reflection/VuInstanceImporter.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <stdexcept>

namespace Hexling::Unity {

namespace {
constexpr const char* kAnyTextTypeName = "Hexling.Unity.AnyText";

std::vector<std::shared_ptr<IAnyTextBridge>>& BridgeList() {
    static std::vector<std::shared_ptr<IAnyTextBridge>> bridges;
    return bridges;
}
bool g_bridgesImported = false;
} // namespace

ZEPH_REGISTER_TYPE(IAnyTextBridge, "Hexling.Unity.IAnyTextBridge");
// The permission names the same constant that textBridges passes to ImportAll, so the two must
// stay equal.
ZEPH_REGISTER_TYPE(UnityTextBridge, "Hexling.Unity.UnityTextBridge", Hexling::Core::Bases<IAnyTextBridge>{},
                   Hexling::Core::ImportPermissionsAttribute(Hexling::Core::ImportFlags::CreateInstances,
                                                             {kAnyTextTypeName}));

// ---- UnityTextBridge --------------------------------------------------------

bool UnityTextBridge::CanBridgeType(const Engine::UI::Graphic& textGraphic) const {
    return dynamic_cast<const Engine::UI::Text*>(&textGraphic) != nullptr;
}

void UnityTextBridge::SetTextValue(Engine::UI::Graphic& textGraphic, const std::string& textValue) {
    // The reference cast throws std::bad_cast for another kind of component, so CanBridgeType has
    // to be asked first, as Bind does.
    dynamic_cast<Engine::UI::Text&>(textGraphic).setText(textValue);
}

void UnityTextBridge::SetFontSize(Engine::UI::Graphic& textGraphic, float fontSize) {
    // A size of 12.9 is stored as 12 and reads back as 12.0.
    dynamic_cast<Engine::UI::Text&>(textGraphic).setFontSize(static_cast<int>(std::trunc(fontSize)));
}

std::string UnityTextBridge::GetTextValue(const Engine::UI::Graphic& textGraphic) const {
    return dynamic_cast<const Engine::UI::Text&>(textGraphic).text();
}

float UnityTextBridge::GetFontSize(const Engine::UI::Graphic& textGraphic) const {
    return static_cast<float>(dynamic_cast<const Engine::UI::Text&>(textGraphic).fontSize());
}

// ---- AnyText ----------------------------------------------------------------

const std::vector<std::shared_ptr<IAnyTextBridge>>& AnyText::textBridges() {
    if (!g_bridgesImported) {
        // Set before the import, so a nested call during it returns the list as it stands instead
        // of importing again.
        g_bridgesImported = true;
        BridgeList() = Hexling::Core::VuInstanceImporter::defaultActivator().ImportAll<IAnyTextBridge>(kAnyTextTypeName);
    }
    return BridgeList();
}

void AnyText::ResetBridgesForTests() {
    // Holders that are already bound keep their bridge alive through their shared pointer; only
    // later searches see the new import.
    BridgeList().clear();
    g_bridgesImported = false;
}

void AnyText::setTextComponent(Engine::UI::Graphic* component) {
    // Unbinding at once stops the old component from dispatching to the listeners before the next
    // use.
    Unbind();
    m_textComponent = component;
}

void AnyText::Unbind() {
    m_textBridge.reset();
    m_componentCallback.Unsubscribe();
}

void AnyText::Bind() {
    Engine::UI::Graphic* component = m_textComponent.Get();
    // A binding counts only for the instance id it was made for.
    if (component && component->instanceId() != m_currentComponentInstanceID) Unbind();
    if (!component || m_textBridge) return;
    for (const auto& bridge : textBridges()) {
        if (bridge->CanBridgeType(*component)) {
            // The first match in import order wins. Without a match the bridge stays null and the
            // next Bind searches again.
            m_textBridge = bridge;
            break;
        }
    }
    // Capturing this is sound because the holder cannot be copied or moved and its destructor
    // unsubscribes through Dispose.
    m_componentCallback = component->RegisterDirtyVerticesCallback([this] { m_onTextUpdated->Dispatch(); });
    m_currentComponentInstanceID = component->instanceId();
}

IAnyTextBridge& AnyText::RequireBridge() {
    Bind();
    // The component is tested as well, since Bind leaves an earlier bridge in place when the
    // component is null.
    if (!m_textComponent.Get() || !m_textBridge)
        throw std::logic_error("[AnyText] No text component, or no bridge accepts it");
    return *m_textBridge;
}

std::string AnyText::text() { return RequireBridge().GetTextValue(*m_textComponent.Get()); }
void AnyText::setText(const std::string& value) { RequireBridge().SetTextValue(*m_textComponent.Get(), value); }
float AnyText::fontSize() { return RequireBridge().GetFontSize(*m_textComponent.Get()); }
void AnyText::setFontSize(float value) { RequireBridge().SetFontSize(*m_textComponent.Get(), value); }

AnyText::operator bool() {
    if (!m_textComponent.Get()) return false;
    Bind();
    return m_textBridge != nullptr;
}

void AnyText::Dispose() {
    Unbind();
    m_textComponent = nullptr;
    m_currentComponentInstanceID = 0;
    // A fresh list, not null, keeps the holder usable after Dispose.
    m_onTextUpdated = std::make_unique<Hexling::Core::ListenerList<>>(); // outstanding tokens end harmlessly
}

} // namespace Hexling::Unity
