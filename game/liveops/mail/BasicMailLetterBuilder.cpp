/*
 * Gives typed access to a letter's payload, a map from keys to JSON values, which is the only
 * place these methods store anything. Scalars are read through Text and parsed from there, while
 * lists go through ArrayAt and SetArray. Reading a list may rewrite its entry in the payload, so
 * the list getters are not const. Setting localized titles or bodies also raises the minimum mail
 * format the letter asks for.
 */
#include "liveops/mail/BasicMailLetterBuilder.h"

#include "core/base/VuLogger.h"
#include "core/json/JsonCodec.h"
#include "core/json/IJsonSerializer.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "core/text/VuTextTools.h"

namespace Hexling::Unity::LiveOps {

using Hexling::Core::DateTime;
using Hexling::Core::TimeSpan;
using Hexling::Core::Version;
using Hexling::Core::Localization::VuLocalizedValue;

namespace {
// The installed serializer is looked up on each call, so one installed later is used from then on.
// The fallback is built once, on the first call.
const Hexling::Core::IJsonSerializer& Serializer() {
    static const VuUnityJsonSerializer fallback;
    const auto& installed = Hexling::Core::VuTextTools::jsonSerializer;
    return installed ? *installed : static_cast<const Hexling::Core::IJsonSerializer&>(fallback);
}
}  // namespace

std::optional<std::string> BasicMailLetterBuilder::Text(const char* key) const {
    auto it = payload.find(key);
    // A missing key and a stored null mean the same: no value.
    if (it == payload.end() || it->second.is_null()) return std::nullopt;
    // Values that are not strings come back as their JSON text, so a stored number 5 reads as "5".
    // The version, date and time span getters therefore parse text whatever type was stored.
    return it->second.is_string() ? it->second.get<std::string>() : it->second.dump();
}

void BasicMailLetterBuilder::SetText(const char* key, const std::optional<std::string>& value) {
    // An empty optional is stored as an explicit null instead of removing the key; Text reads it
    // back as no value.
    payload[key] = value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

std::optional<Version> BasicMailLetterBuilder::VersionAt(const char* key) const {
    auto text = Text(key);
    if (!text) return std::nullopt;
    return Version(*text);
}

void BasicMailLetterBuilder::SetVersion(const char* key, const std::optional<Version>& value) {
    payload[key] = value ? nlohmann::json(value->ToString("x.y.z")) : nlohmann::json(nullptr);
}

std::optional<DateTime> BasicMailLetterBuilder::DateAt(const char* key) const {
    auto text = Text(key);
    if (!text) return std::nullopt;
    return DateTime::TryParse(*text);
}

void BasicMailLetterBuilder::SetDate(const char* key, const std::optional<DateTime>& value) {
    payload[key] = value ? nlohmann::json(value->ToString()) : nlohmann::json(nullptr);
}

std::optional<TimeSpan> BasicMailLetterBuilder::expirationTimeSpan() const {
    auto text = Text("expirationSpan");
    if (!text) return std::nullopt;
    return TimeSpan::TryParse(*text);
}

void BasicMailLetterBuilder::setExpirationTimeSpan(std::optional<TimeSpan> v) {
    payload["expirationSpan"] = v ? nlohmann::json(v->ToString()) : nlohmann::json(nullptr);
}

bool BasicMailLetterBuilder::isDeletable() const {
    auto it = payload.find("deletable");
    // Only a real JSON true counts. The string "true", a number or a missing key all give false,
    // unlike the lenient reading in Text.
    return it != payload.end() && it->second.is_boolean() && it->second.get<bool>();
}

// Reads a list stored either as a JSON array or as a string holding the array's text. A missing or
// null entry gives an empty list and leaves the payload alone.
template <class T> std::vector<T> BasicMailLetterBuilder::ArrayAt(const char* key) {
    auto it = payload.find(key);
    if (it == payload.end() || it->second.is_null()) return {};
    std::vector<T> out;
    try {
        // For example, the string "[\"a\",\"b\"]" is parsed first, while an array of the same two
        // values is taken as it is. Both give a list of two.
        nlohmann::json array = it->second.is_string() ? nlohmann::json::parse(it->second.get<std::string>()) : it->second;
        Hexling::Core::Json::Read(array, out);
    } catch (const std::exception& e) {
        Hexling::Core::VuLogger::LogException(e);
        // On malformed content the entry stays as stored and the caller gets an empty list, not
        // the elements read before the error.
        return {};
    }
    // Stores the list back in the serializer's form, so an entry that came as a string is an array
    // from now on.
    SetArray(key, out);
    return out;
}

template <class T> void BasicMailLetterBuilder::SetArray(const char* key, const std::vector<T>& value) {
    // The serializer produces text, which is parsed again so that the payload holds a JSON value
    // and not a string.
    payload[key] = nlohmann::json::parse(Serializer().Serialize(value));
}

std::vector<Hexling::Core::VuReward> BasicMailLetterBuilder::rewards() { return ArrayAt<Hexling::Core::VuReward>("rewards"); }
void BasicMailLetterBuilder::setRewards(const std::vector<Hexling::Core::VuReward>& v) { SetArray("rewards", v); }
std::vector<std::string> BasicMailLetterBuilder::supportedDevicePlatforms() { return ArrayAt<std::string>("platforms"); }
void BasicMailLetterBuilder::setSupportedDevicePlatforms(const std::vector<std::string>& v) { SetArray("platforms", v); }
std::vector<MailLetterLink> BasicMailLetterBuilder::links() { return ArrayAt<MailLetterLink>("links"); }
void BasicMailLetterBuilder::setLinks(const std::vector<MailLetterLink>& v) { SetArray("links", v); }
// Reading goes through SetArray directly, so it never touches the minimum format version; only the
// setters below do.
std::vector<VuLocalizedValue> BasicMailLetterBuilder::titleLocalization() { return ArrayAt<VuLocalizedValue>("titleLocalization"); }
std::vector<VuLocalizedValue> BasicMailLetterBuilder::bodyLocalization() { return ArrayAt<VuLocalizedValue>("bodyLocalization"); }

void BasicMailLetterBuilder::setTitleLocalization(const std::vector<VuLocalizedValue>& v) {
    SetArray("titleLocalization", v);
    // Localized titles need at least format 1.1, so the minimum is raised along with the list,
    // even when the list is empty.
    SetMinimumFormatVersion(Version("1.1"));
}

void BasicMailLetterBuilder::setBodyLocalization(const std::vector<VuLocalizedValue>& v) {
    SetArray("bodyLocalization", v);
    SetMinimumFormatVersion(Version("1.1"));
}

void BasicMailLetterBuilder::SetMinimumFormatVersion(const Version& version) {
    // The minimum only goes up: a stored 1.0 becomes 1.1, while an equal or higher one stays. With
    // none stored, the given version is set.
    if (auto stored = minimumSupportedMailFormat(); stored && stored->AsUInt() >= version.AsUInt()) return;
    setMinimumSupportedMailFormat(version);
}

}  // namespace Hexling::Unity::LiveOps
