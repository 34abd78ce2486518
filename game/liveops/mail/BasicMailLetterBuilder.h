/*
 * Gives typed access to the entries of one public MailOptions map, which is the only state here.
 * Each getter and setter pair works on a fixed text key, and private helpers shared by value type
 * (text, version, date, list) do the reading and writing. On the receiving side
 * VuMailMan::ApplyMailOptionsToLetter looks entries up by key text and passes over keys it does
 * not know. A key renamed on one side alone therefore makes its option vanish without an error.
 */
#pragma once
// BasicMailLetterBuilder: writes the mail-options dictionary that VuMailMan reads
// (compensation payloads, news bodies, operator letters). Every property is one entry of
// `payload`; setting a localized text list raises the minimum mail format to 1.1.0.
#include <optional>
#include <string>
#include <vector>

#include "core/base/DateTime.h"
#include "core/base/TimeSpan.h"
#include "core/base/Version.h"
#include "liveops/mail/MailLetterLink.h"
#include "liveops/mail/MailOptions.h"
#include "persistence/economy/VuReward.h"

namespace Hexling::Unity::LiveOps {

class BasicMailLetterBuilder {
public:
    MailOptions payload;

    std::optional<std::string> category() const { return Text("category"); }
    void setCategory(std::optional<std::string> v) { SetText("category", v); }
    // The parser tries three sources for a title: this plain text, then the localization key, then
    // the localized list. A later source that yields text replaces an earlier one, so the plain
    // title works as the fallback. The body follows the same order.
    std::optional<std::string> title() const { return Text("title"); }
    void setTitle(std::optional<std::string> v) { SetText("title", v); }
    std::optional<std::string> titleLocalizationKey() const { return Text("titleLocalizationKey"); }
    void setTitleLocalizationKey(std::optional<std::string> v) { SetText("titleLocalizationKey", v); }
    std::optional<std::string> body() const { return Text("body"); }
    void setBody(std::optional<std::string> v) { SetText("body", v); }
    std::optional<std::string> bodyLocalizationKey() const { return Text("bodyLocalizationKey"); }
    void setBodyLocalizationKey(std::optional<std::string> v) { SetText("bodyLocalizationKey", v); }
    std::optional<std::string> headerImageURL() const { return Text("headerImageURL"); }
    void setHeaderImageURL(std::optional<std::string> v) { SetText("headerImageURL", v); }
    std::optional<std::string> footerImageURL() const { return Text("footerImageURL"); }
    void setFooterImageURL(std::optional<std::string> v) { SetText("footerImageURL", v); }
    // The parser turns this into a single link of kind "Legacy", and only when the letter has no
    // custom action label.
    std::optional<std::string> customActionURL() const { return Text("customActionURL"); }
    void setCustomActionURL(std::optional<std::string> v) { SetText("customActionURL", v); }

    // The parser compares this with the highest supported format, 1.3.0, before it reads anything
    // else. A letter asking for more, such as 1.4.0, is hidden and none of its other options are
    // applied.
    std::optional<Hexling::Core::Version> minimumSupportedMailFormat() const { return VersionAt("minimumMailFormatVersion"); }
    void setMinimumSupportedMailFormat(std::optional<Hexling::Core::Version> v) { SetVersion("minimumMailFormatVersion", v); }
    // Both application bounds are inclusive in the parser: a game at exactly the minimum or the
    // maximum version still shows the letter.
    std::optional<Hexling::Core::Version> minimumApplicationVersion() const { return VersionAt("minimumVersion"); }
    void setMinimumApplicationVersion(std::optional<Hexling::Core::Version> v) { SetVersion("minimumVersion", v); }
    std::optional<Hexling::Core::Version> maximumApplicationVersion() const { return VersionAt("maximumVersion"); }
    void setMaximumApplicationVersion(std::optional<Hexling::Core::Version> v) { SetVersion("maximumVersion", v); }

    std::optional<Hexling::Core::DateTime> expiration() const { return DateAt("expiration"); }
    void setExpiration(std::optional<Hexling::Core::DateTime> v) { SetDate("expiration", v); }
    std::optional<Hexling::Core::DateTime> earliestDeliveryDate() const { return DateAt("earliestDeliveryDate"); }
    void setEarliestDeliveryDate(std::optional<Hexling::Core::DateTime> v) { SetDate("earliestDeliveryDate", v); }
    std::optional<Hexling::Core::TimeSpan> expirationTimeSpan() const;
    void setExpirationTimeSpan(std::optional<Hexling::Core::TimeSpan> v);

    bool isDeletable() const;                                    // true only for a stored bool true
    // Stored as a JSON boolean rather than text, which is the form isDeletable needs. The parser
    // is more lenient and also takes the text "true" in any letter case.
    void setIsDeletable(bool v) { payload["deletable"] = v; }

    std::vector<Hexling::Core::VuReward> rewards();
    void setRewards(const std::vector<Hexling::Core::VuReward>& v);
    // For the parser an empty platform list restricts nothing, while a filled one hides the letter
    // unless the current platform is in it.
    std::vector<std::string> supportedDevicePlatforms();
    void setSupportedDevicePlatforms(const std::vector<std::string>& v);
    std::vector<MailLetterLink> links();
    void setLinks(const std::vector<MailLetterLink>& v);
    // Entry order matters: the parser takes the first entry that fits the current language, and an
    // entry without languages fits every language. Put such an entry last, or the ones after it
    // are never reached.
    std::vector<Hexling::Core::Localization::VuLocalizedValue> titleLocalization();
    void setTitleLocalization(const std::vector<Hexling::Core::Localization::VuLocalizedValue>& v);   // raises the format to 1.1.0
    std::vector<Hexling::Core::Localization::VuLocalizedValue> bodyLocalization();
    void setBodyLocalization(const std::vector<Hexling::Core::Localization::VuLocalizedValue>& v);

    // Stores the version unless an equal or higher minimum format is already stored.
    void SetMinimumFormatVersion(const Hexling::Core::Version& version);

private:
    std::optional<std::string> Text(const char* key) const;
    void SetText(const char* key, const std::optional<std::string>& value);
    std::optional<Hexling::Core::Version> VersionAt(const char* key) const;
    void SetVersion(const char* key, const std::optional<Hexling::Core::Version>& value);
    std::optional<Hexling::Core::DateTime> DateAt(const char* key) const;
    void SetDate(const char* key, const std::optional<Hexling::Core::DateTime>& value);
    template <class T> std::vector<T> ArrayAt(const char* key);
    template <class T> void SetArray(const char* key, const std::vector<T>& value);
};

}  // namespace Hexling::Unity::LiveOps
