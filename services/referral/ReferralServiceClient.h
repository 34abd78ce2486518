#pragma once
// ReferralServiceClient: our client of the referral service, which the local backend serves
// beside the game's backend (same address). It starts an install's service user (kept in a small
// file of the data folder, so a restart keeps it), ties that user to a backend player through a
// "playfab" identity, and asks for this install's referral, the users this player referred, new
// invite links and purchase reports. The identity's access token is issued by the backend to the
// logged-in session; the client holds it in memory only and never logs or stores it.
//
// Every call answers exactly once, on the main thread, through the engine's HTTP client (with a
// time-out and a bounded answer): its success callback or its failure callback. The game's one is
// Instance(), driven by the referral wrapper; tests may make their own. Main thread only.
//
// Trap: Reset() (or destroy) a client before the engine runtime it answered through goes away.
// Referral calls need an identity (AddIdentity, SwitchUser or UseIdentity first); without one
// they fail at once with NotAuthenticated.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/referral/ReferralErrors.h"
#include "services/referral/ReferralRecords.h"

namespace Engine {
class DispatchQueue;
class HttpClient;
}

namespace GetSocial {

// A custom identity: the provider's name, the user's id there and the provider's access token.
struct Identity {
    std::string provider;
    std::string userId;
    std::string accessToken;
};

struct PurchaseData {
    float price = 0;
    std::string priceCurrency;
    std::string productId;
    std::string productTitle;
    std::string purchaseDate;   // ISO-8601 round-trip text
};

// Where the service is, and what the simulated invite view does when shown.
struct ReferralServiceSettings {
    std::string serviceUrl;                      // "http://127.0.0.1:8123"; empty: offline, every call fails at once
    double timeoutSeconds = 15.0;                // every call
    std::string inviteChannel = "copy";          // the channel a shown invite goes out through; empty: the player cancels
    std::optional<std::string> openedWithLink;   // the invite link this install was opened with, when it was
};

class ReferralServiceClient {
public:
    ReferralServiceClient() = default;
    ~ReferralServiceClient();
    ReferralServiceClient(const ReferralServiceClient&) = delete;
    ReferralServiceClient& operator=(const ReferralServiceClient&) = delete;

    using Failure = std::function<void(const GetSocialError&)>;

    static ReferralServiceClient& Instance();   // the game's one client

    ReferralServiceSettings settings;

    void Init(std::filesystem::path userFile, std::function<void()> onInitialized, Failure onFailure);   // starts (or resumes) the user
    bool isInitialized() const { return m_initialized; }
    const std::string& userId() const { return m_userId; }
    const std::map<std::string, std::string>& identities() const { return m_identities; }   // provider -> user id there
    std::optional<std::string> privateProperty(const std::string& key) const;

    // Ties the user to the identity; onConflict gets the id of the user that already holds it.
    void AddIdentity(const Identity& identity, std::function<void()> onSuccess, std::function<void(const std::string&)> onConflict,
                     Failure onFailure);
    void RemoveIdentity(const std::string& provider, std::function<void()> onSuccess, Failure onFailure);
    void SwitchUser(const Identity& identity, std::function<void()> onSuccess, Failure onFailure);   // becomes the identity's user
    void UseIdentity(const Identity& identity);   // the token for later calls, when the user already holds the identity
    void SetPrivateProperty(const std::string& key, const std::string& value, std::function<void()> onSuccess, Failure onFailure);

    void GetReferralData(std::function<void(const std::optional<ReferralData>&)> onData, Failure onFailure);
    void GetReferredUsers(std::function<void(const std::vector<ReferredUser>&)> onUsers, Failure onFailure);
    // A new invite link carrying the parameters; the text is what the invite says.
    void CreateInviteLink(const std::map<std::string, std::string>& linkParams, const std::string& inviteText,
                          const std::string& channelId, std::function<void(const std::string&)> onLink, Failure onFailure);
    // The invite view: makes a link and sends it through the settings' channel; onSent gets the channel.
    void ShowInviteView(const std::map<std::string, std::string>& linkParams, const std::string& inviteText,
                        std::function<void(const std::string&)> onSent);
    const std::optional<std::string>& lastInviteLink() const { return m_lastInviteLink; }
    void TrackPurchase(const PurchaseData& purchase, std::function<void()> onSuccess, Failure onFailure);

    void Reset();   // forgets the user, the identity and the settings (tests)

private:
    void Call(const std::string& name, const nlohmann::json& request, std::function<void(const nlohmann::json&)> read, Failure onFailure);
    void Remember(const std::string& userId, const std::map<std::string, std::string>& identities,
                  const std::map<std::string, std::string>& properties);
    void SaveUser() const;
    bool HasToken(const Failure& onFailure) const;

    std::unique_ptr<Engine::HttpClient> m_http;
    std::weak_ptr<Engine::DispatchQueue> m_httpQueue;   // the runtime m_http answers through
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);   // answers after destruction are dropped
    bool m_initialized = false;
    std::filesystem::path m_userFile;
    std::string m_userId;
    std::map<std::string, std::string> m_identities;
    std::map<std::string, std::string> m_properties;
    std::optional<Identity> m_identity;           // proves the player to the service; memory only
    std::optional<std::string> m_lastInviteLink;
};

} // namespace GetSocial
