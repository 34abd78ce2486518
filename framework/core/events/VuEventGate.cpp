/*
 * Checks the name part of an event text against allow-lists and forwards the full text to VuEvents
 * when it passes. The lists sit in one optional shared by all calls: the first check that needs
 * them fills it, Configure replaces it and Reset empties it. DispatchEventsFromData sends each
 * text through DispatchFromData, which asks IsAllowed before the bus is reached.
 */
#include "core/events/VuEventGate.h"

#include <optional>

#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/json/JsonCodec.h"
#include "engine/resources/Resources.h"

namespace Hexling::Core {

namespace {

std::optional<VuEventGateSettings>& Lists() {
    static std::optional<VuEventGateSettings> lists;
    return lists;
}

const VuEventGateSettings& CurrentLists() {
    auto& lists = Lists();
    if (!lists) {
        auto loaded = Engine::Resources::Load<VuEventGateSettings>(VuEventGate::SETTINGS_PATH);
        if (!loaded) VuLogger::LogError(VuEventGate::LOG_CATEGORY, "[VuEventGate] No event allow-list found; every event from data is refused");
        // A failed load stores empty lists, so the error is not logged again until Reset brings
        // another load.
        lists = loaded ? *loaded : VuEventGateSettings{};
    }
    return *lists;
}

bool Listed(const std::vector<std::string>& list, std::string_view name) {
    for (const auto& entry : list) {
        if (!entry.empty() && entry.back() == '*') {
            // "navigateOpen*" gives the prefix "navigateOpen", which matches "navigateOpenShop"
            // and "navigateOpen" itself; a lone "*" matches every name.
            const std::string_view prefix(entry.data(), entry.size() - 1);
            if (name.size() >= prefix.size() && name.substr(0, prefix.size()) == prefix) return true;
        } else if (entry == name) {
            return true;
        }
    }
    return false;
}

std::string_view NameOf(std::string_view eventText) {
    const auto at = eventText.find('?');
    return at == std::string_view::npos ? eventText : eventText.substr(0, at);
}

} // namespace

VuEventGateSettings VuEventGateSettings::FromJson(const nlohmann::json& json) {
    VuEventGateSettings settings;
    Json::Read(json, settings);
    return settings;
}

void VuEventGate::Configure(VuEventGateSettings settings) { Lists() = std::move(settings); }

void VuEventGate::Reset() { Lists().reset(); }

bool VuEventGate::IsAllowed(std::string_view eventText) {
    const auto name = NameOf(eventText);
    // An empty name, as in "?id=1", must be refused here, since a lone "*" entry would match it.
    if (name.empty()) return false;
    const bool production = HexlingConstants::isProductionBuild.load();
    if (production && name == "giveReward") return false;
    const auto& lists = CurrentLists();
    if (Listed(lists.allowedEvents, name)) return true;
    return !production && Listed(lists.developmentEvents, name);
}

bool VuEventGate::DispatchFromData(const std::string& eventText, std::string_view source, std::vector<EventParam> arguments) {
    if (!IsAllowed(eventText)) {
        VuLogger::LogWarning(LOG_CATEGORY, "[VuEventGate] Refused the event `" + eventText + "` from " + std::string(source) +
                                               ": it is not on the allow-list");
        return false;
    }
    // Without arguments the bus can parse a "?" part into parameters; with arguments it takes the
    // whole text as the name.
    if (arguments.empty()) {
        VuEvents::DispatchEvent(eventText);
    } else {
        VuEvents::DispatchEvent(eventText, std::move(arguments));
    }
    return true;
}

void VuEventGate::DispatchEventsFromData(const std::vector<std::string>* eventTexts, std::string_view source,
                                         const std::vector<EventParam>& arguments) {
    if (!eventTexts) return;
    // Each text gets its own copy of the arguments, because DispatchFromData moves them on; a
    // refused text does not stop the rest.
    for (const auto& text : *eventTexts) DispatchFromData(text, source, arguments);
}

} // namespace Hexling::Core
