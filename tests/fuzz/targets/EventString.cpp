// Event strings ("showPopup?id=shop&tab=2"): parsing never throws, the name is the text
// before the first "?", every "&"-separated part is one positional parameter, and typed
// reads of the named parameters never throw.
// seeds: tests/fuzz/seeds/event_string/*

#include <algorithm>

#include "core/events/EventParamsInfo.h"
#include "tests/fuzz/FuzzSupport.h"

using Hexling::Core::EventParamsInfo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Setup();
    const std::string_view text = Fuzz::AsText(data, size);
    // A failing Check aborts instead of throwing, so it reports its own message and not that the
    // reader threw.
    Fuzz::NeverThrows("reading an event string", [&] {
        const EventParamsInfo info = EventParamsInfo::ParseEventString(text);
        const std::size_t question = text.find('?');
        // With no "?", question is npos and substr returns the whole text as the name. For
        // "showPopup?id=shop&tab=2" question is 9 and the name is "showPopup".
        const std::string_view name = text.substr(0, question);
        Fuzz::Check(info.formattedEventName().value_or("") == name, "the event name is not the text before \"?\"");
        Fuzz::Check(info.unformattedEventName().value_or("") == text, "the event string as dispatched is not kept whole");
        // Values are read as types they may not hold, such as "shop" as an int; only the absence
        // of an exception matters, so the results are dropped.
        for (const auto& [key, value] : info.NamedParameters()) {
            (void)value;
            (void)info.GetParameter<int>(key, 0);
            (void)info.GetParameter<double>(key, 0.0);
            (void)info.GetParameter<bool>(key, false);
            (void)info.GetParameter(key, "");
        }
        if (question != std::string_view::npos) {
            const std::string_view rest = text.substr(question + 1);
            // "id=shop&tab=2" holds one "&", which makes 2 parts; "showPopup?" leaves an empty
            // rest, which still counts as 1.
            const auto parts = static_cast<int>(std::count(rest.begin(), rest.end(), '&')) + 1;
            Fuzz::Check(info.UnnamedParameterCount() == parts, "not one positional parameter per \"&\"-separated part");
            Fuzz::Check(info.NamedParameterCount() <= parts, "more named parameters than parts");
        }
    });
    return 0;
}
