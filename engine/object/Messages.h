#pragma once
// Named messages between components, for templates that wire a control's event to "tell
// everything below me": SceneObject::BroadcastMessage walks the object and its descendants
// and offers the message to every component that receives messages. A receiver answers
// whether it acted on the message; components that do not know it ignore it.

#include <string_view>

namespace Engine {

enum class SendMessageOptions {
    RequireReceiver,      // no component acting on the message is logged as an error
    DontRequireReceiver,  // a message nobody acts on is no error
};

class IMessageReceiver {
public:
    virtual ~IMessageReceiver() = default;
    virtual bool ReceiveMessage(std::string_view message) = 0;   // true when this component acted on it
};

} // namespace Engine
