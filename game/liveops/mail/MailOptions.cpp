// The mail-options parser (VuMailMan::ApplyMailOptionsToLetter) and its key list.
#include "liveops/mail/MailOptions.h"

#include <algorithm>
#include <cctype>

#include "core/base/DateTime.h"
#include "core/base/HexlingConstants.h"
#include "core/base/TimeSpan.h"
#include "core/base/VuLogger.h"
#include "core/json/JsonCodec.h"
#include "core/localization/ILocalizer.h"
#include "core/settings/VuPlatformConstants.h"
#include "core/text/VuTextTools.h"
#include "liveops/mail/BasicMailLetter.h"
#include "liveops/mail/VuMailMan.h"

namespace Hexling::Unity::LiveOps {

using Hexling::Core::DateTime;
using Hexling::Core::TimeSpan;
using Hexling::Core::Version;
using Hexling::Core::Localization::VuLocalizedValue;

namespace {

// Treats a JSON null like a missing key, so a null entry leaves the letter's value alone. The
// pointer refers into the map and is valid only while that entry exists.
const nlohmann::json* Find(const MailOptions& options, const char* key) {
    auto it = options.find(key);
    if (it == options.end() || it->second.is_null()) return nullptr;
    return &it->second;
}

// The value's own text: a string as it is, anything else as its JSON text.
std::string TextOf(const nlohmann::json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

// A typed array, or the JSON text of one.
template <class T> std::vector<T> ArrayOf(const nlohmann::json& value) {
    // A list may arrive as JSON or as text holding JSON, so ["a"] and its quoted text form give
    // the same result. Malformed text throws here, so callers need a try block to keep one bad
    // entry from stopping the rest.
    nlohmann::json array = value.is_string() ? nlohmann::json::parse(value.get<std::string>()) : value;
    if (!array.is_array()) throw std::invalid_argument("not a list");
    std::vector<T> out;
    Hexling::Core::Json::Read(array, out);
    return out;
}

std::optional<DateTime> DateOf(const nlohmann::json& value) {
    // Non-text values give no date, and the caller then keeps whatever the letter already had.
    if (!value.is_string()) return std::nullopt;
    return DateTime::TryParse(value.get<std::string>());
}

std::optional<TimeSpan> SpanOf(const nlohmann::json& value) {
    if (!value.is_string()) return std::nullopt;
    const auto text = value.get<std::string>();
    if (auto span = TimeSpan::TryParse(text)) return span;
    // [-][d.]hh:mm without seconds.
    if (std::count(text.begin(), text.end(), ':') == 1) return TimeSpan::TryParse(text + ":00");
    return std::nullopt;
}

std::optional<std::string> Translated(const std::string& key) {
    const auto& localizer = Hexling::Core::VuTextTools::localizer;
    // Without a localizer there is no result, so a plain text set earlier stays in place.
    if (!localizer) return std::nullopt;
    return localizer->Translate(key);
}

// The text of the first entry for the current language (or for any language); none when no entry qualifies.
std::optional<std::string> ChooseLocalization(const nlohmann::json& value) {
    std::vector<VuLocalizedValue> entries;
    try {
        entries = ArrayOf<VuLocalizedValue>(value);
    } catch (const std::exception& e) {
        Hexling::Core::VuLogger::LogException(std::runtime_error(std::string("Unable to deserialize letter localization: ") + e.what()));
        return std::nullopt;
    }
    const auto& localizer = Hexling::Core::VuTextTools::localizer;
    // Without a localizer no language is known, and only entries open to any language can match.
    const std::optional<std::string> language = localizer ? std::optional<std::string>(localizer->currentLanguageISO639_1()) : std::nullopt;
    // The first match wins. With entries for "fr", for "de" and for any language, in that order, a
    // "de" player gets the second and an "en" player the third.
    for (const auto& entry : entries) {
        if (!entry.languages || entry.languages->empty()) return entry.localization;
        if (language && std::find(entry.languages->begin(), entry.languages->end(), *language) != entry.languages->end()) return entry.localization;
    }
    return std::nullopt;
}

// Anything other than the word "true" counts as false: "TRUE" gives true, while the number 1
// becomes the text "1" and gives false.
bool BoolOf(const nlohmann::json& value) {
    if (value.is_boolean()) return value.get<bool>();
    std::string text = TextOf(value);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text == "true";
}

// Runs from the least to the most specific source, each overwriting the one before. A step that
// yields nothing calls no setter, so the earlier text survives: with a plain title and a localized
// list that has no fitting entry, the plain title is shown.
void ApplyText(const MailOptions& options, const char* plainKey, const char* keyKey, const char* localizationKey,
               const std::function<void(std::string)>& set) {
    if (auto v = Find(options, plainKey)) set(TextOf(*v));
    if (auto v = Find(options, keyKey))
        if (auto text = Translated(TextOf(*v))) set(*text);
    if (auto v = Find(options, localizationKey))
        if (auto text = ChooseLocalization(*v)) set(*text);
}

}  // namespace

const std::vector<std::string>& VuMailMan::supportedMailOptionKeys() {
    static const std::vector<std::string> keys{"title", "titleLocalizationKey", "body", "bodyLocalizationKey", "minimumVersion",
                                               "maximumVersion", "expiration", "headerImageURL", "footerImageURL", "rewards",
                                               "platforms", "deletable", "customActionURL", "minimumMailFormatVersion",
                                               "titleLocalization", "bodyLocalization", "earliestDeliveryDate", "expirationSpan", "category"};
    return keys;
}

// Changes only what the options mention, so values the letter had before remain as defaults. The
// order of steps matters where two options touch the same field. Hiding only adds up: several
// checks can hide the letter, and none of them shows it again.
void VuMailMan::ApplyMailOptionsToLetter(BasicMailLetter& letter, const MailOptions* options, MailRewardOptions rewardOptions) {
    if (!options) return;
    const MailOptions& o = *options;
    // Comes first because a newer format may give the other entries a meaning this parser does not
    // know. The highest supported version itself passes.
    if (auto v = Find(o, "minimumMailFormatVersion")) {
        if (Version(TextOf(*v)).AsUInt() > Version(kHighestSupportedMailFormat).AsUInt()) {
            letter.setIsHidden(true);
            return;
        }
    }
    if (auto v = Find(o, "category")) letter.setCategory(TextOf(*v));
    ApplyText(o, "title", "titleLocalizationKey", "titleLocalization", [&](std::string t) { letter.setTitle(std::move(t)); });
    ApplyText(o, "body", "bodyLocalizationKey", "bodyLocalization", [&](std::string t) { letter.setBody(std::move(t)); });

    if (auto v = Find(o, "expiration"))
        if (auto date = DateOf(*v)) letter.setExpirationTime(date);
    if (auto v = Find(o, "expirationSpan"))
        if (auto span = SpanOf(*v)) letter.setExpirationTimespan(span);
    if (auto v = Find(o, "headerImageURL")) letter.headerImageURL = TextOf(*v);
    if (auto v = Find(o, "footerImageURL")) letter.footerImageURL = TextOf(*v);
    if (auto v = Find(o, "earliestDeliveryDate"))
        if (auto date = DateOf(*v)) letter.setEarliestDeliveryDate(date);

    const auto game = Hexling::Core::HexlingConstants::gameVersion().AsUInt();
    // Strict comparisons make both bounds inclusive: a minimum and maximum of 2.0.0 show the
    // letter in exactly that version.
    if (auto v = Find(o, "minimumVersion"))
        if (game < Version(TextOf(*v)).AsUInt()) letter.setIsHidden(true);
    if (auto v = Find(o, "maximumVersion"))
        if (game > Version(TextOf(*v)).AsUInt()) letter.setIsHidden(true);

    if (auto v = Find(o, "rewards")) {
        // Only the rewards are skipped; the remaining options still apply. Compensation and news
        // letters pass Ignore, so a payload cannot add to what they grant.
        if (rewardOptions == MailRewardOptions::Ignore) {
            Hexling::Core::VuLogger::LogWarning("LiveOps", "[VuMailMan] Ignored the rewards of a letter whose source cannot grant them");
        } else {
            try {
                auto rewards = ArrayOf<Hexling::Core::VuReward>(*v);
                // Read before the move below, which may leave the list empty.
                const bool any = !rewards.empty();
                letter.setRewards(std::move(rewards));
                // A letter already claimed is not reopened when options are applied to it. An
                // empty list is stored but leaves the claimable state as it was.
                if (!letter.isClaimed() && any) letter.setIsClaimable(true);
            } catch (const std::exception& e) {
                Hexling::Core::VuLogger::LogException(e);
            }
        }
    }
    if (auto v = Find(o, "platforms")) {
        try {
            const auto platforms = ArrayOf<std::string>(*v);
            // An unknown platform becomes empty text, which a list of named platforms does not
            // contain, so a restricted letter is hidden there.
            const auto current = Hexling::Core::VuPlatformConstants::GetCurrentPlatform(true).value_or("");
            if (!platforms.empty() && std::find(platforms.begin(), platforms.end(), current) == platforms.end()) letter.setIsHidden(true);
        } catch (const std::exception& e) {
            Hexling::Core::VuLogger::LogException(e);
        }
    }
    if (auto v = Find(o, "deletable")) letter.setIsDeletable(BoolOf(*v));
    if (auto v = Find(o, "customActionURL")) {
        // A letter with its own custom action label keeps that action instead of gaining a link.
        // Otherwise the address becomes one link with the wildcard platform, so it is not limited
        // to any platform.
        if (!letter.customActionLabel()) {
            MailLetterLink link;
            link.url = TextOf(*v);
            link.kind = "Legacy";
            link.supportedPlatforms = std::vector<Hexling::Core::HashedString>{MailLetterLink::WILD_CARD_PLATFORM()};
            letter.setLinks(std::vector<MailLetterLink>{link});
        }
    }
    // Runs after the legacy address, so a readable list is what the letter ends up with. An
    // unreadable one throws before setLinks is called, and the legacy link set above remains.
    if (auto v = Find(o, "links")) {
        try {
            letter.setLinks(ArrayOf<MailLetterLink>(*v));
        } catch (const std::exception& e) {
            Hexling::Core::VuLogger::LogException(e);
        }
    }
}

}  // namespace Hexling::Unity::LiveOps
