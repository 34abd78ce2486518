/*
 * Keeps one service user and its identity in memory and turns each request into a POST whose JSON
 * answer may update that state. Requests go through Call, which sorts answers into data or a
 * failure; the readers given to it let a wrong shape throw. Init must succeed before AddIdentity
 * or SwitchUser, and the other requests also need an identity. Answers that describe the user go
 * through Remember, which replaces the cached maps and rewrites the user file.
 */
#include "services/referral/ReferralServiceClient.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/platform/FileUtil.h"
#include "engine/platform/Log.h"
#include "engine/frame/Runtime.h"
#include "engine/net/HttpClient.h"
#include "services/referral/InviteLink.h"

namespace GetSocial {

namespace {

constexpr std::size_t kMaxUserFileBytes = 64 * 1024;
constexpr std::size_t kMaxAnswerBytes = 1024 * 1024;   // the largest answer is a list of referred users
constexpr int kNotAuthenticated = 1074;
constexpr int kConnectionError = 2;
constexpr int kBadAnswer = 3;
constexpr int kServiceUnavailable = 1123;

// The result includes the access token, so it must stay out of logs and the user file.
nlohmann::json IdentityJson(const Identity& identity) {
    return {{"Provider", identity.provider}, {"UserId", identity.userId}, {"AccessToken", identity.accessToken}};
}

// Drops entries whose value is not a string: {"a":"1","b":2} yields just a. Anything but an
// object, null included, gives an empty map.
std::map<std::string, std::string> TextMap(const nlohmann::json& object) {
    std::map<std::string, std::string> out;
    if (!object.is_object()) return out;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.value().is_string()) out[it.key()] = it.value().get<std::string>();
    return out;
}

} // namespace

// One call of the service: the answer's data to `read` (which may throw on a wrong shape), a
// failure to `onFailure`; exactly one of them runs, and neither after the client is gone.
void ReferralServiceClient::Call(const std::string& name, const nlohmann::json& request, std::function<void(const nlohmann::json&)> read,
                                 Failure onFailure) {
    // This exit and the one for a missing runtime call onFailure before Call returns, so callers
    // must be ready for that.
    if (settings.serviceUrl.empty()) {
        if (onFailure) onFailure({kServiceUnavailable, "No referral service is configured (offline)"});
        return;
    }
    auto http = Engine::HttpRequest::Post(settings.serviceUrl + "/Client/" + name, request.dump());
    http.timeoutSeconds = settings.timeoutSeconds;
    http.maxResponseBytes = kMaxAnswerBytes;
    // One HTTP client per engine runtime: answers go through that runtime's dispatch queue.
    auto* runtime = Engine::Runtime::Current();
    if (!runtime) {
        if (onFailure) onFailure({kServiceUnavailable, "No engine runtime to deliver the answer"});
        return;
    }
    // The HTTP client is tied to one queue. Once that queue is gone the weak pointer locks to
    // null, no longer equals the current queue, and a new client is made.
    if (!m_http || m_httpQueue.lock() != runtime->dispatchQueue()) {
        m_http.reset();
        Engine::HttpClientOptions options;
        options.dispatchQueue = runtime->dispatchQueue();
        m_http = std::make_unique<Engine::HttpClient>(options);
        m_httpQueue = options.dispatchQueue;
    }
    // Readers may capture a raw this, so the answer checks this flag before it does anything else.
    std::weak_ptr<bool> live = m_alive;
    m_http->Send(std::move(http), [live, name, read = std::move(read), onFailure = std::move(onFailure)](const Engine::HttpResponse& response) {
        if (auto l = live.lock(); !l || !*l) return;
        auto fail = [&](int code, const std::string& message) {
            if (onFailure) onFailure({code, message});
        };
        // An HTTP error status is let through, because its body may still carry the service's own
        // errorCode.
        if (!response.ok() && response.result != Engine::HttpResult::HttpError)
            return fail(kConnectionError, name + " failed: " + std::string(Engine::ToString(response.result)) +
                                              (response.error.empty() ? "" : " (" + response.error + ")"));
        const auto envelope = nlohmann::json::parse(response.body, nullptr, false);
        if (envelope.is_discarded() || !envelope.is_object()) return fail(kBadAnswer, "The answer to " + name + " is not JSON");
        // Success needs both a good HTTP status and an envelope code of 200; an absent code counts
        // as 0 and fails. Each error field has a fallback, so a 503 answered with {} becomes code
        // 503 and "Error: HTTP 503".
        if (!response.ok() || envelope.value("code", 0) != 200) {
            const auto code = envelope.contains("errorCode") && envelope["errorCode"].is_number_integer() ? envelope["errorCode"].get<int>()
                                                                                                          : static_cast<int>(response.responseCode);
            const auto errorName = envelope.contains("error") && envelope["error"].is_string() ? envelope["error"].get<std::string>() : "Error";
            const auto message = envelope.contains("errorMessage") && envelope["errorMessage"].is_string()
                                     ? envelope["errorMessage"].get<std::string>()
                                     : std::string("HTTP ") + std::to_string(response.responseCode);
            return fail(code, errorName + ": " + message);
        }
        try {
            // Absent data becomes an empty object: readers that require a field throw from at()
            // and end as kBadAnswer, while TrackPurchase, which reads nothing, succeeds.
            read(envelope.contains("data") ? envelope["data"] : nlohmann::json::object());
        } catch (const std::exception& e) {
            fail(kBadAnswer, "Unexpected answer to " + name + ": " + e.what());
        }
    });
}

// The flag must drop first, since releasing the HTTP client answers the calls in flight and their
// readers would use an object being destroyed.
ReferralServiceClient::~ReferralServiceClient() {
    *m_alive = false;
    m_http.reset();   // answers what is in flight as cancelled, to nobody
}

ReferralServiceClient& ReferralServiceClient::Instance() {
    static ReferralServiceClient client;
    return client;
}

std::optional<std::string> ReferralServiceClient::privateProperty(const std::string& key) const {
    const auto found = m_properties.find(key);
    if (found == m_properties.end()) return std::nullopt;
    return found->second;
}

// Replaces both maps whole, without merging, so a property or identity absent from the answer
// disappears here and in the file.
void ReferralServiceClient::Remember(const std::string& userId, const std::map<std::string, std::string>& identities,
                                     const std::map<std::string, std::string>& properties) {
    m_userId = userId;
    m_identities = identities;
    m_properties = properties;
    SaveUser();
}

// A failed write is only logged; the user in memory stays usable for this run. An empty path turns
// saving off.
void ReferralServiceClient::SaveUser() const {
    if (m_userFile.empty()) return;
    const nlohmann::json document{{"UserId", m_userId}, {"Identities", m_identities}, {"PrivateProperties", m_properties}};
    std::string error;
    if (!Engine::FileUtil::WriteFileAtomically(m_userFile, document.dump(), &error))
        Engine::Log::Error("[ReferralServiceClient] Could not write the referral user file: " + error);
}

// Reports the refusal itself, so callers just return on false. True also means m_identity holds a
// value, which their *m_identity relies on.
bool ReferralServiceClient::HasToken(const Failure& onFailure) const {
    if (m_initialized && m_identity) return true;
    if (onFailure) onFailure({kNotAuthenticated, m_initialized ? "No identity for the referral service" : "The referral service is not initialised"});
    return false;
}

// Offers the saved user id to the service and keeps the saved maps only if the answer names that
// same id. The path is stored first because Remember writes to it later.
void ReferralServiceClient::Init(std::filesystem::path userFile, std::function<void()> onInitialized, Failure onFailure) {
    m_userFile = std::move(userFile);
    std::string knownUser;
    std::map<std::string, std::string> identities, properties;
    if (!m_userFile.empty() && std::filesystem::exists(m_userFile)) {
        const auto text = Engine::FileUtil::ReadFile(m_userFile, kMaxUserFileBytes);
        const auto document = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        // is_object must come first, because value() throws on other JSON types. A file that could
        // not be read gives a null document and lands in the error branch.
        if (document.is_object() && document.value("UserId", nlohmann::json()).is_string()) {
            knownUser = document["UserId"].get<std::string>();
            identities = TextMap(document.value("Identities", nlohmann::json()));
            properties = TextMap(document.value("PrivateProperties", nlohmann::json()));
        } else {
            Engine::Log::Error("[ReferralServiceClient] The referral user file is unreadable; a new user is started");
        }
    }
    nlohmann::json request = nlohmann::json::object();
    if (!knownUser.empty()) request["UserId"] = knownUser;
    Call(
        "ReferralInit", request,
        [this, knownUser, identities, properties, onInitialized = std::move(onInitialized)](const nlohmann::json& data) {
            const auto userId = data.at("UserId").get<std::string>();
            // If the file says "u1" and the service answers "u2", the saved maps belong to another
            // user and are dropped, and the file is rewritten for "u2".
            if (userId == knownUser) Remember(userId, identities, properties);
            else Remember(userId, {}, {});
            m_initialized = true;
            if (onInitialized) onInitialized();
        },
        std::move(onFailure));
}

void ReferralServiceClient::AddIdentity(const Identity& identity, std::function<void()> onSuccess,
                                        std::function<void(const std::string&)> onConflict, Failure onFailure) {
    // HasToken would not fit here, since this call is what supplies the identity.
    if (!m_initialized) {
        if (onFailure) onFailure({kNotAuthenticated, "The referral service is not initialised"});
        return;
    }
    Call(
        "ReferralAddIdentity", {{"UserId", m_userId}, {"Identity", IdentityJson(identity)}},
        [this, identity, onSuccess = std::move(onSuccess), onConflict = std::move(onConflict)](const nlohmann::json& data) {
            // A conflict is not a failure: the cached user and m_identity stay as they were, and
            // the caller decides what follows, for instance SwitchUser.
            if (data.contains("ConflictUserId")) {
                if (onConflict) onConflict(data.at("ConflictUserId").get<std::string>());
                return;
            }
            // All arguments are read before Remember runs, so a missing field throws while the old
            // user is still intact.
            Remember(data.at("UserId").get<std::string>(), TextMap(data.at("Identities")), TextMap(data.at("PrivateProperties")));
            m_identity = identity;
            if (onSuccess) onSuccess();
        },
        std::move(onFailure));
}

void ReferralServiceClient::RemoveIdentity(const std::string& provider, std::function<void()> onSuccess, Failure onFailure) {
    if (!HasToken(onFailure)) return;
    Call(
        "ReferralRemoveIdentity", {{"UserId", m_userId}, {"Provider", provider}, {"Identity", IdentityJson(*m_identity)}},
        [this, onSuccess = std::move(onSuccess)](const nlohmann::json& data) {
            Remember(data.at("UserId").get<std::string>(), TextMap(data.at("Identities")), TextMap(data.at("PrivateProperties")));
            if (onSuccess) onSuccess();
        },
        std::move(onFailure));
}

// Sends no UserId: the identity alone names the user, and the answer replaces the cached id, maps
// and identity together.
void ReferralServiceClient::SwitchUser(const Identity& identity, std::function<void()> onSuccess, Failure onFailure) {
    if (!m_initialized) {
        if (onFailure) onFailure({kNotAuthenticated, "The referral service is not initialised"});
        return;
    }
    Call(
        "ReferralSwitchUser", {{"Identity", IdentityJson(identity)}},
        [this, identity, onSuccess = std::move(onSuccess)](const nlohmann::json& data) {
            Remember(data.at("UserId").get<std::string>(), TextMap(data.at("Identities")), TextMap(data.at("PrivateProperties")));
            m_identity = identity;
            if (onSuccess) onSuccess();
        },
        std::move(onFailure));
}

// Makes no request, and does not stand in for Init, which HasToken also demands.
void ReferralServiceClient::UseIdentity(const Identity& identity) { m_identity = identity; }

// The value is not put into m_properties directly; privateProperty shows it once the answer's
// property map is stored.
void ReferralServiceClient::SetPrivateProperty(const std::string& key, const std::string& value, std::function<void()> onSuccess,
                                               Failure onFailure) {
    if (!HasToken(onFailure)) return;
    Call(
        "ReferralSetPrivateProperty", {{"Identity", IdentityJson(*m_identity)}, {"Key", key}, {"Value", value}},
        [this, onSuccess = std::move(onSuccess)](const nlohmann::json& data) {
            Remember(data.at("UserId").get<std::string>(), TextMap(data.at("Identities")), TextMap(data.at("PrivateProperties")));
            if (onSuccess) onSuccess();
        },
        std::move(onFailure));
}

void ReferralServiceClient::GetReferralData(std::function<void(const std::optional<ReferralData>&)> onData, Failure onFailure) {
    if (!HasToken(onFailure)) return;
    nlohmann::json request{{"Identity", IdentityJson(*m_identity)}};
    if (settings.openedWithLink) {
        // Only a well-formed link is passed on; anything else is as if the install came from no invite.
        if (ParseInviteLink(*settings.openedWithLink)) request["Link"] = *settings.openedWithLink;
        else Engine::Log::Warning("[ReferralServiceClient] Ignored a malformed invite link");
    }
    Call(
        "ReferralGetReferralData", request,
        [onData = std::move(onData)](const nlohmann::json& data) {
            // A null member means no referral and gives nullopt; a missing one throws and goes to
            // onFailure.
            const auto& found = data.at("ReferralData");
            if (found.is_null()) {
                if (onData) onData(std::nullopt);
                return;
            }
            ReferralData referral;
            // An absent LinkParams leaves none, while an empty object gives a present but empty
            // map.
            if (const auto params = found.find("LinkParams"); params != found.end() && params->is_object()) referral.linkParams = TextMap(*params);
            referral.referrerUserId = found.at("ReferrerUserId").get<std::string>();
            referral.referrerChannelId = found.at("ReferrerChannelId").get<std::string>();
            referral.isReinstall = found.at("IsReinstall").get<bool>();
            referral.isGuaranteedMatch = found.at("IsGuaranteedMatch").get<bool>();
            if (onData) onData(referral);
        },
        std::move(onFailure));
}

void ReferralServiceClient::GetReferredUsers(std::function<void(const std::vector<ReferredUser>&)> onUsers, Failure onFailure) {
    if (!HasToken(onFailure)) return;
    Call(
        "ReferralGetReferredUsers", {{"Identity", IdentityJson(*m_identity)}},
        [onUsers = std::move(onUsers)](const nlohmann::json& data) {
            std::vector<ReferredUser> users;
            // The list is handed over whole or not at all: one entry without Id or IsReinstall
            // throws before onUsers runs.
            for (const auto& user : data.at("ReferredUsers")) users.push_back({user.at("Id").get<std::string>(), user.at("IsReinstall").get<bool>()});
            if (onUsers) onUsers(users);
        },
        std::move(onFailure));
}

void ReferralServiceClient::CreateInviteLink(const std::map<std::string, std::string>& linkParams, const std::string& inviteText,
                                             const std::string& channelId, std::function<void(const std::string&)> onLink, Failure onFailure) {
    if (!HasToken(onFailure)) return;
    Call(
        "ReferralCreateInvite",
        {{"Identity", IdentityJson(*m_identity)}, {"LinkParams", linkParams}, {"InviteText", inviteText}, {"Channel", channelId}},
        [this, onLink = std::move(onLink)](const nlohmann::json& data) {
            const auto link = data.at("Link").get<std::string>();
            // Call catches the throw and reports kBadAnswer. Checking before the assignment keeps
            // the earlier link in m_lastInviteLink.
            if (!ParseInviteLink(link)) throw std::runtime_error("a malformed link");
            m_lastInviteLink = link;
            if (onLink) onLink(link);
        },
        std::move(onFailure));
}

// The caller hears only of success: a closed view or a failed request leaves onSent uncalled.
void ReferralServiceClient::ShowInviteView(const std::map<std::string, std::string>& linkParams, const std::string& inviteText,
                                           std::function<void(const std::string&)> onSent) {
    const auto channel = settings.inviteChannel;
    if (channel.empty()) return;   // the player closed the view
    CreateInviteLink(
        linkParams, inviteText, channel, [onSent = std::move(onSent), channel](const std::string&) {
            if (onSent) onSent(channel);
        },
        [](const GetSocialError& error) {
            Engine::Log::Error("[ReferralServiceClient] The invite could not be created: (" + std::to_string(error.code) + ") " + error.message);
        });
}

// Reads nothing from the answer, and keeps no copy of the purchase for a retry.
void ReferralServiceClient::TrackPurchase(const PurchaseData& purchase, std::function<void()> onSuccess, Failure onFailure) {
    if (!HasToken(onFailure)) return;
    const nlohmann::json record{{"Price", purchase.price},
                                {"PriceCurrency", purchase.priceCurrency},
                                {"ProductId", purchase.productId},
                                {"ProductTitle", purchase.productTitle},
                                {"PurchaseDate", purchase.purchaseDate}};
    Call(
        "ReferralTrackPurchase", {{"Identity", IdentityJson(*m_identity)}, {"Purchase", record}},
        [onSuccess = std::move(onSuccess)](const nlohmann::json&) {
            if (onSuccess) onSuccess();
        },
        std::move(onFailure));
}

// The file on disk stays, so a later Init with the same path can resume that user. The default
// settings have an empty service URL, so calls fail until one is set.
void ReferralServiceClient::Reset() {
    *m_alive = false;
    // New calls need a flag that is true; answers from before the reset still point at the old one
    // and are dropped.
    m_alive = std::make_shared<bool>(true);
    m_http.reset();
    m_initialized = false;
    m_userFile.clear();
    m_userId.clear();
    m_identities.clear();
    m_properties.clear();
    m_identity.reset();
    m_lastInviteLink.reset();
    settings = {};
}

} // namespace GetSocial
