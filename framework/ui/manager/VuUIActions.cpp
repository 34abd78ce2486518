/*
 * Carries out the UI work that templates bind to controls: spawning entities, dispatching events,
 * opening links and asking for a rating. Links from OpenURLAction and from the rating fallback
 * both pass through VuDeviceLinks::OpenURL, which checks the scheme before it calls the installed
 * opener. The opener and the rating prompt are shared static slots that start empty.
 */
#include "ui/manager/VuUIActions.h"

#include <algorithm>
#include <cctype>

#include "core/base/VuLogger.h"
#include "core/events/EventParamsInfo.h"
#include "core/events/VuEventGate.h"
#include "core/settings/VuPlatformConstants.h"
#include "ui/manager/VuUIManager.h"

namespace Pemble::Unity::UI {

using Hexling::Core::VuLogger;

namespace {

VuDeviceLinks::OpenLink& LinkOpener() {
    static VuDeviceLinks::OpenLink opener;
    return opener;
}

VuDeviceLinks::NativeRateUsPrompt& RateUsPrompt() {
    static VuDeviceLinks::NativeRateUsPrompt prompt;
    return prompt;
}

} // namespace

void VuDeviceLinks::Install(OpenLink openLink, NativeRateUsPrompt rateUs) {
    LinkOpener() = std::move(openLink);
    RateUsPrompt() = std::move(rateUs);
}

// Null leaves both slots as empty functions, which the callers test before calling.
void VuDeviceLinks::Reset() { Install(nullptr, nullptr); }

// Compares the text before the first colon without regard to case, so "HTTPS" passes; text with no
// colon, or starting with one, is refused.
bool VuDeviceLinks::IsOpenableLink(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string scheme = url.substr(0, colon);
    // Taking unsigned char matters: tolower is undefined for negative char values.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static const char* const allowed[] = {"https", "http", "mailto", "market", "itms-apps", "itms-appss"};
    return std::any_of(std::begin(allowed), std::end(allowed), [&](const char* s) { return scheme == s; });
}

void VuDeviceLinks::OpenURL(const std::string& url) {
    // Links come from templates and downloaded data: never hand a file, script or app
    // scheme to the platform.
    if (!IsOpenableLink(url)) {
        VuLogger::LogWarning("UI", "[OpenURLAction] Refused to open the link `" + url + "`: only web and store links open");
        return;
    }
    // With no opener installed, an accepted link does nothing and logs nothing.
    if (LinkOpener()) LinkOpener()(url);
}

bool VuDeviceLinks::NativeRateUs() { return RateUsPrompt() ? RateUsPrompt()() : false; }

void SpawnUIEntityAction::SpawnUIEntity() {
    Hexling::Core::EventParamsInfo bag;
    try {
        for (const auto& argument : arguments) bag.Add(argument.key, argument.value);
    } catch (const std::exception& error) {
        VuLogger::LogError("UI", std::string("[SpawnUIEntityAction] ") + error.what());
        // Leaves before the spawn, so an entity never appears with only part of its arguments.
        return;
    }
    if (auto manager = VuUIManager::Get()) manager->Spawn(entityID, bag);
}

void DispatchEventAction::DispatchEvent(const std::string& eventName) {
    Hexling::Core::VuEventGate::DispatchFromData(eventName, "a DispatchEventAction");
}

void OpenURLAction::OpenURL(const std::string& url) { VuDeviceLinks::OpenURL(url); }

// The first matching entry wins, so order matters when a platform is listed twice. An unknown
// platform is searched for as an empty name.
RateUsAction::FallbackLink RateUsAction::GetFallbackLinkForCurrentPlatform() const {
    const auto platform = Hexling::Core::VuPlatformConstants::GetCurrentPlatform(true).value_or("");
    for (const auto& link : fallbackLinks)
        if (link.platform == platform) return link;
    return {};
}

// The fallback link is tried when no prompt is installed or the prompt reports false. An entry
// with an empty link counts as no entry and ends in the error log.
void RateUsAction::ShowRateUs() {
    if (VuDeviceLinks::NativeRateUs()) return;
    const auto link = GetFallbackLinkForCurrentPlatform();
    if (!link.rateUsLink.empty()) {
        VuDeviceLinks::OpenURL(link.rateUsLink);
        return;
    }
    VuLogger::LogError("This platform does not support native rate us prompts, and no fallback URL was available");
}

} // namespace Pemble::Unity::UI
