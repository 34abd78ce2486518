/*
 * Builds the specialised letters and carries out their claims, deletions and custom actions. The
 * record-based constructors set values from their source first and then run
 * ApplyMailOptionsToLetter, so options can replace those values unless the constructor sets them
 * again afterwards. A plain compensation letter grants its rewards locally when that is allowed.
 * The backend's letter first waits for a confirmation and then goes through the same
 * ClaimConfirmed step, which awards the rewards and takes the letter out of the mailbox.
 */
#include "liveops/mail/DerivedMailLetters.h"

#include "core/base/VuLogger.h"
#include "core/json/IJsonSerializer.h"
#include "core/localization/ILocalizer.h"
#include "core/text/VuTextTools.h"
#include "liveops/LiveOpsRoutines.h"
#include "liveops/mail/VuMailMan.h"

namespace Hexling::Unity::LiveOps {

using Hexling::Core::DateTime;
using Hexling::Core::Guid;
using Hexling::Core::LiveOps::VuCompensation;

// ---- CallbackMailLetter ---------------------------------------------------------

CallbackMailLetter::CallbackMailLetter(std::optional<std::string> customAction) {
    // These are only starting values: a news letter applies its options after this constructor, so
    // a "deletable" entry there can still change the second one.
    setIsClaimable(false);
    setIsDeletable(false);
    setCustomActionLabel(std::move(customAction));
}

std::uint64_t CallbackMailLetter::AddCustomActionInvoked(CustomActionCallback callback) {
    // An empty callback must be caught before the wrapping below. The lambda would make a
    // non-empty function around it, and calling that would throw std::bad_function_call during
    // dispatch.
    if (!callback) return m_onCustomActionInvoked.Add({});
    return m_onCustomActionInvoked.Add([callback = std::move(callback)](CallbackMailLetter& letter, bool& answer) { answer = callback(letter); });
}

void CallbackMailLetter::RemoveCustomActionInvoked(std::uint64_t id) { m_onCustomActionInvoked.Remove(id); }

void CallbackMailLetter::PerformCustomAction(MailActionResultCallback callback) {
    bool result = false;
    m_onCustomActionInvoked.Dispatch(*this, result);
    if (callback) callback(result);
}

// ---- CompensationLetter ---------------------------------------------------------

namespace {
// Falls back to the key itself when there is no localizer or it lacks the key, so an operator may
// put plain text where a key is expected.
std::string TranslatedOrSelf(const std::optional<std::string>& key) {
    if (!key) return {};
    const auto& localizer = Hexling::Core::VuTextTools::localizer;
    if (localizer && localizer->HasKey(*key)) return localizer->Translate(*key);
    return *key;
}
}  // namespace

// Writes the number with its most significant byte first and follows it with twelve fixed bytes.
// Number 258 (0x0102) starts with 00 00 01 02. Different numbers therefore give different GUIDs,
// and the same number gives the same one each time, which lets a letter be found again by GUID.
Guid CompensationLetter::GuidFor(std::uint32_t number) {
    return Guid(Guid::Bytes{static_cast<std::uint8_t>(number >> 24), static_cast<std::uint8_t>(number >> 16),
                            static_cast<std::uint8_t>(number >> 8), static_cast<std::uint8_t>(number), 0x05, 0x39, 0x01, 0x00,
                            0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80});
}

CompensationLetter::CompensationLetter(VuCompensation compensation) : m_compensation(std::move(compensation)) {
    setRewards(m_compensation.rewards);
    // A record without a sent time leaves the letter's own value untouched.
    if (!m_compensation.sentTime.IsNone()) setSentTime(m_compensation.sentTime);
    setGuid(GuidFor(m_compensation.guid));
    // Set before the payload is applied, so a title or body in the payload takes precedence over
    // the record's IDs.
    if (m_compensation.titleID) setTitle(TranslatedOrSelf(m_compensation.titleID));
    if (m_compensation.descriptionID) setBody(TranslatedOrSelf(m_compensation.descriptionID));
    VuMailMan::ApplyMailOptionsToLetter(*this, &m_compensation.payload, MailRewardOptions::Ignore);
    setRewards(m_compensation.rewards);
    // Must stay after the payload is applied, since a "deletable" entry could otherwise let the
    // player throw away unclaimed rewards. With two rewards the letter is claimable and not
    // deletable whatever the payload says; with none it is the reverse.
    setIsClaimable(!m_compensation.rewards.empty());
    setIsDeletable(m_compensation.rewards.empty());
}

void CompensationLetter::ClaimConfirmed(const MailActionResultCallback& callback) {
    bool result = false;
    // The lambda writes to a local that is read on the next line, so this relies on
    // RunStandardClaim answering before it returns.
    RunStandardClaim([&](bool ok) { result = ok; });
    if (result && VuMailMan::Exists()) {
        auto self = VuMailMan::Get()->FindLetterWithGuid(guid());
        // Compares the object and not just the GUID, so a different letter stored under the same
        // GUID stays in the mailbox.
        if (self.get() == this) VuMailMan::Get()->RemoveLetter(self);
    }
    if (callback) callback(result);
}

void CompensationLetter::ClaimLetter(MailActionResultCallback callback) {
    if (!localRewardsAllowed()) {
        BasicMailLetter::ClaimLetter(std::move(callback));
        return;
    }
    ClaimConfirmed(callback);
}

// ---- VuPlayFabCompensationLetter -------------------------------------------------

VuPlayFabCompensationLetter::VuPlayFabCompensationLetter(VuCompensation compensation, std::shared_ptr<VuPlayFabClient> client)
    : CompensationLetter(std::move(compensation)), m_client(std::move(client)) {
    setLetterSource(Hexling::Core::HashedString(LETTER_SOURCE));
}

void VuPlayFabCompensationLetter::ClaimLetter(MailActionResultCallback callback) {
    auto client = m_client ? m_client : VuPlayFabClient::last();
    // Answers false at once without a client, while an earlier request is still open, or after a
    // claim. This keeps a second press from sending a second request.
    if (!client || m_claimInFlight || isClaimed()) {
        if (callback) callback(false);
        return;
    }
    m_claimInFlight = true;
    // The letter may leave the mailbox while the backend answers; keep it alive until then.
    std::shared_ptr<IMailLetter> keepAlive;
    if (VuMailMan::Exists()) keepAlive = VuMailMan::Get()->FindLetterWithGuid(guid());
    // The routine gets its own copy of the record, so it does not depend on the letter's member
    // while it runs.
    auto compensation = std::make_shared<const VuCompensation>(this->compensation());
    // Shared between the backend's answer and the failed start below. Once the failed start has
    // set it, a late answer returns before it touches the letter or the callback.
    auto answered = std::make_shared<bool>(false);
    auto routine = client->ClaimCompensationAsync(compensation, [this, keepAlive, callback, answered](bool successful) {
        if (*answered) return;
        *answered = true;
        m_claimInFlight = false;
        // The grant gets an empty callback because the caller is told the backend's result, not
        // the outcome of the local award.
        if (successful) ClaimConfirmed({});
        if (callback) callback(successful);
    });
    if (!RunOnLoader(std::move(routine), "VuPlayFabCompensationLetter.Claim")) {
        // Without this reset the letter would count as being claimed forever, and every later
        // attempt would answer false.
        m_claimInFlight = false;
        *answered = true;
        if (callback) callback(false);
    }
}

void VuPlayFabCompensationLetter::DeleteLetter(MailActionResultCallback callback) {
    // Going through ClaimLetter brings its guards along: deleting while a claim is open answers
    // false.
    if (compensation().rewards.empty()) {
        ClaimLetter(std::move(callback));
        return;
    }
    if (callback) callback(true);
}

// ---- VuPlayFabNewsLetter --------------------------------------------------------

namespace {
// A stable GUID for a news identifier that is not GUID text: two 64-bit FNV-1a hashes.
Guid GuidFromText(const std::string& text) {
    // The multiplication wraps modulo 2^64, which unsigned arithmetic defines and the hash relies
    // on. The constants must stay as they are, or the same news identifier would produce a
    // different GUID and look like a new letter.
    auto fnv = [&](std::uint64_t seed) {
        std::uint64_t h = seed;
        for (unsigned char c : text) {
            h ^= c;
            h *= 1099511628211ULL;
        }
        return h;
    };
    const std::uint64_t a = fnv(14695981039346656037ULL), b = fnv(a ^ 0x9E3779B97F4A7C15ULL);
    Guid::Bytes bytes{};
    for (int i = 0; i < 8; ++i) {
        // Stores each hash with its highest byte first: i = 0 shifts by 56 and i = 7 by 0. Hash a
        // fills bytes 0 to 7 and hash b bytes 8 to 15, independent of the machine's byte order.
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(a >> (56 - 8 * i));
        bytes[static_cast<std::size_t>(8 + i)] = static_cast<std::uint8_t>(b >> (56 - 8 * i));
    }
    return Guid(bytes);
}
}  // namespace

VuPlayFabNewsLetter::VuPlayFabNewsLetter(const VuPlayFabClient::TitleNewsItem& item) : CallbackMailLetter(std::nullopt) {
    if (auto time = DateTime::TryParse(item.Timestamp)) setSentTime(*time);
    setGuid(Guid::TryParse(item.NewsId).value_or(GuidFromText(item.NewsId)));
    setLetterSource(Hexling::Core::HashedString(LETTER_SOURCE));
    MailOptions options;
    try {
        auto body = nlohmann::json::parse(item.Body);
        // Thrown so that valid JSON of the wrong shape, such as a list, takes the same path as
        // text that does not parse.
        if (!body.is_object()) throw std::invalid_argument("the body is not a JSON object");
        for (auto& [key, value] : body.items()) options[key] = value;
    } catch (const std::exception& e) {
        Hexling::Core::VuLogger::LogException(std::runtime_error(std::string("Exception while deserializing title news payload: ") + e.what()));
        // Drops entries copied before the failure. The letter is still built with its GUID, source
        // and any readable time, and applying empty options changes nothing on it.
        options.clear();
    }
    VuMailMan::ApplyMailOptionsToLetter(*this, &options, MailRewardOptions::Ignore);
}

}  // namespace Hexling::Unity::LiveOps
