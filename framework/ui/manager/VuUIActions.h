#pragma once
// Components that let templates bind controls to UI work without code:
//   SpawnUIEntityAction   spawns an entity with text arguments
//   DispatchEventAction   dispatches an event named by the template, through the event gate
//   OpenURLAction         opens a link; only web and store addresses are opened
//   RateUsAction          the device's store-rating prompt, else the platform's fallback link
// The device facilities (opening links, the native rating prompt) are seams
// that the platform layer installs; by default no link opens and no native
// prompt shows. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "core/loader/VuBaseMonoBehaviour.h"

namespace Pemble::Unity::UI {

// What the device offers for links and ratings.
class VuDeviceLinks {
public:
    using OpenLink = std::function<void(const std::string& url)>;
    using NativeRateUsPrompt = std::function<bool()>;          // true when a prompt was shown
    static void Install(OpenLink openLink, NativeRateUsPrompt rateUs);   // by the platform layer
    static void Reset();
    static bool IsOpenableLink(const std::string& url);        // http, https, mailto and the stores' schemes
    static void OpenURL(const std::string& url);               // refuses other schemes with a log line
    static bool NativeRateUs();
};

class SpawnUIEntityAction : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    struct Argument {
        std::string key;
        std::string value;
    };
    std::string entityID;
    std::vector<Argument> arguments;
    void SpawnUIEntity();                 // a repeated key spawns nothing
};

class DispatchEventAction : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    void DispatchEvent(const std::string& eventName);   // no positional parameters; "?" parameters allowed
};

class OpenURLAction : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    void OpenURL(const std::string& url);
};

class RateUsAction : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    struct FallbackLink {
        std::string platform;             // "iOS", "Android", "Windows", ...
        std::string rateUsLink;
    };
    std::vector<FallbackLink> fallbackLinks;
    void ShowRateUs();
    FallbackLink GetFallbackLinkForCurrentPlatform() const;   // an empty entry when none matches
};

} // namespace Pemble::Unity::UI
