#pragma once
// AnyText holds one text component of whatever kind a designer placed and
// reads and writes it through the bridge that knows that kind. Screens keep
// it as a field; the component is set by code or by the prototype builder.
//
// Binding happens lazily on each use: replacing the component drops the old
// bridge and the change callback, and the next use binds to the new one.
// Reading or writing text without a component some bridge accepts is a
// programming error (std::logic_error); callers that may be empty test the
// holder first. Main thread only.

#include "core/text/IAnyTextBridge.h"

#include "engine/object/Ref.h"
#include "core/base/ListenerList.h"

#include <functional>
#include <memory>
#include <vector>

namespace Hexling::Unity {

class AnyText {
public:
    AnyText() = default;
    explicit AnyText(Engine::UI::Graphic* component) : m_textComponent(component) {}
    AnyText(const AnyText&) = delete;
    AnyText& operator=(const AnyText&) = delete;
    ~AnyText() { Dispose(); }

    Engine::UI::Graphic* textComponent() const { return m_textComponent.Get(); }
    void setTextComponent(Engine::UI::Graphic* component);      // unbinds from the old one; binds on next use

    std::string text();
    void setText(const std::string& value);
    float fontSize();
    void setFontSize(float value);

    // Called whenever the bound component marks its geometry dirty (its text changed).
    [[nodiscard]] Engine::Subscription AddTextUpdatedListener(std::function<void()> callback) {
        return m_onTextUpdated->Connect(std::move(callback));
    }

    IAnyTextBridge* textBridge() const { return m_textBridge.get(); }
    explicit operator bool();                                    // a component exists and a bridge accepts it
    void Dispose();                                              // unbinds, forgets the component and every listener

    // Every available bridge, imported once on first need.
    static const std::vector<std::shared_ptr<IAnyTextBridge>>& textBridges();
    static void ResetBridgesForTests();

private:
    void Bind();
    void Unbind();
    IAnyTextBridge& RequireBridge();

    Engine::Ref<Engine::UI::Graphic> m_textComponent;
    int m_currentComponentInstanceID = 0;
    std::shared_ptr<IAnyTextBridge> m_textBridge;
    Engine::Subscription m_componentCallback;
    std::unique_ptr<Hexling::Core::ListenerList<>> m_onTextUpdated = std::make_unique<Hexling::Core::ListenerList<>>();
};

} // namespace Hexling::Unity
