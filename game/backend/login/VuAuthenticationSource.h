#pragma once
// VuAuthenticationSource: one outside identity (the device's id, Google Sign-In,
// Google Play games, Game Center, Facebook, Steam) with which the backend account
// can be logged into or linked to. The login module tries the sources of its
// settings in order; its asset name identifies a source across runs.
//
// Every request with a callback answers it exactly once, on the main thread: a
// backend call through the client, a sign-in through the wrappers of
// VuIdentityWrappers. A Connect whose outside service stays silent answers with
// the connection state after `connectTimeoutSeconds`, so the login cycle can never
// wait for ever. Sources keep almost no state: they read the wrappers' current
// user, tokens and codes at each request.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "backend/client/IPFAuthenticationClient.h"
#include "core/base/HashedString.h"
#include "engine/frame/Routine.h"

namespace Hexling::Unity::PlayFab {

class VuAuthenticationSource {
public:
    using StatusRequestCallback = std::function<void(bool successful, bool result)>;
    using LinkRequestCallback = std::function<void(bool successful, bool alreadyExists)>;
    using ProcessRequestCallback = std::function<void(bool successful)>;
    using Client = std::shared_ptr<IPFAuthenticationClient>;
    static constexpr const char* TYPE_NAME = "Hexling.Unity.PlayFab.VuAuthenticationSource";

    virtual ~VuAuthenticationSource() = default;

    std::string name;                       // the asset's name
    bool allowAccountCreation = false;      // passed to every login
    bool allowCloudSaves = false;           // the cloud copy may be read and cleared after a login or link with it
    bool canAbortFromCloudConflict = false; // the conflict prompt of a link offers abort
    bool allowInDevelopmentBuilds = false;  // usable outside production builds
    bool allowFallThroughIfFailed = false;  // as the last used source, a failure may go on to later sources
    bool relinkToNewAccounts = false;       // force-linked to every account a login cycle reaches
    float connectTimeoutSeconds = 30.0f;    // Connect answers by then at the latest

    virtual std::string_view typeName() const = 0;                          // "Hexling.Unity.PlayFab.Vu...AuthenticationSource"
    bool IsOfType(std::string_view type) const { return type == TYPE_NAME || type == typeName(); }   // this class or the base

    virtual bool isPlatformSupported() const = 0;
    virtual bool isConnected() const = 0;
    virtual void IsLinkedToAccount(bool useCache, Client client, StatusRequestCallback callback);
    virtual void LinkToAccount(Client client, bool forceLink, LinkRequestCallback callback);
    virtual void UnlinkFromAccount(Client client, ProcessRequestCallback callback);
    virtual void LoginToAccount(Client client, ProcessRequestCallback callback);
    virtual void Connect(ProcessRequestCallback callback) = 0;
    virtual void Disconnect() = 0;

    // A source of a registered kind by its type name (full or short); null for an unknown name.
    static std::shared_ptr<VuAuthenticationSource> CreateByTypeName(std::string_view type);

protected:
    // What the account's identities must hold for this source to count as linked.
    virtual bool IsLinked(const PFAccountAuthenticationInfo& info) const = 0;
    virtual Engine::Routine LinkCall(IPFAuthenticationClient& client, bool forceLink, PF_LinkAccountCallback callback) = 0;
    virtual Engine::Routine UnlinkCall(IPFAuthenticationClient& client, PF_UnlinkAccountCallback callback) = 0;
    virtual Engine::Routine LoginCall(IPFAuthenticationClient& client, PF_LoginAccountCallback callback) = 0;

    static void Run(Engine::Routine routine);                               // on the loader's object (or the runtime)
    // The callback wrapped so it answers once: from the caller's answer, or with
    // `fallback()` once `seconds` of real time have passed.
    static ProcessRequestCallback AnswerOnceWithin(float seconds, ProcessRequestCallback callback, std::function<bool()> fallback);
};

// The device's own identifier. Always connected; cannot be signed out.
class VuCustomIDAuthenticationSource : public VuAuthenticationSource {
public:
    std::string_view typeName() const override { return "Hexling.Unity.PlayFab.VuCustomIDAuthenticationSource"; }
    bool isPlatformSupported() const override { return true; }
    bool isConnected() const override { return true; }
    void Connect(ProcessRequestCallback callback) override;
    void Disconnect() override;   // not supported: logs the refusal
protected:
    bool IsLinked(const PFAccountAuthenticationInfo& info) const override;
    Engine::Routine LinkCall(IPFAuthenticationClient& client, bool forceLink, PF_LinkAccountCallback callback) override;
    Engine::Routine UnlinkCall(IPFAuthenticationClient& client, PF_UnlinkAccountCallback callback) override;
    Engine::Routine LoginCall(IPFAuthenticationClient& client, PF_LoginAccountCallback callback) override;
};

// A Google Sign-In account. Each server auth code goes to the backend at most once per run.
class VuGoogleAuthenticationSource : public VuAuthenticationSource {
public:
    std::string_view typeName() const override { return "Hexling.Unity.PlayFab.VuGoogleAuthenticationSource"; }
    bool isPlatformSupported() const override;
    bool isConnected() const override;
    void LinkToAccount(Client client, bool forceLink, LinkRequestCallback callback) override;
    void LoginToAccount(Client client, ProcessRequestCallback callback) override;
    void Connect(ProcessRequestCallback callback) override;
    void Disconnect() override;
    std::set<Hexling::Core::HashedString> consumedServerAuthCodes;
protected:
    bool IsLinked(const PFAccountAuthenticationInfo& info) const override;
    Engine::Routine LinkCall(IPFAuthenticationClient& client, bool forceLink, PF_LinkAccountCallback callback) override;
    Engine::Routine UnlinkCall(IPFAuthenticationClient& client, PF_UnlinkAccountCallback callback) override;
    Engine::Routine LoginCall(IPFAuthenticationClient& client, PF_LoginAccountCallback callback) override;
private:
    // Runs `call` with a code not used before (asking for a fresh one when needed), or answers failure.
    void WithFreshCode(std::function<void()> call, std::function<void()> fail);
};

// The Google Play games user of the social platform.
class VuGooglePlayAuthenticationSource : public VuAuthenticationSource {
public:
    std::string_view typeName() const override { return "Hexling.Unity.PlayFab.VuGooglePlayAuthenticationSource"; }
    bool isPlatformSupported() const override { return true; }
    bool isConnected() const override;
    void Connect(ProcessRequestCallback callback) override;   // authenticates the social user; answers within the time-out
    void Disconnect() override {}
protected:
    bool IsLinked(const PFAccountAuthenticationInfo& info) const override;
    Engine::Routine LinkCall(IPFAuthenticationClient& client, bool forceLink, PF_LinkAccountCallback callback) override;
    Engine::Routine UnlinkCall(IPFAuthenticationClient& client, PF_UnlinkAccountCallback callback) override;
    Engine::Routine LoginCall(IPFAuthenticationClient& client, PF_LoginAccountCallback callback) override;
};

// The Game Center user of the social platform; never on Android.
class VuGameCenterAuthenticationSource : public VuAuthenticationSource {
public:
    std::string_view typeName() const override { return "Hexling.Unity.PlayFab.VuGameCenterAuthenticationSource"; }
    bool isPlatformSupported() const override;
    bool isConnected() const override;
    void Connect(ProcessRequestCallback callback) override;
    void Disconnect() override {}
protected:
    bool IsLinked(const PFAccountAuthenticationInfo& info) const override;
    Engine::Routine LinkCall(IPFAuthenticationClient& client, bool forceLink, PF_LinkAccountCallback callback) override;
    Engine::Routine UnlinkCall(IPFAuthenticationClient& client, PF_UnlinkAccountCallback callback) override;
    Engine::Routine LoginCall(IPFAuthenticationClient& client, PF_LoginAccountCallback callback) override;
};

// A Facebook login.
class VuFacebookAuthenticationSource : public VuAuthenticationSource {
public:
    std::string_view typeName() const override { return "Hexling.Unity.PlayFab.VuFacebookAuthenticationSource"; }
    bool isPlatformSupported() const override;
    bool isConnected() const override;
    void LinkToAccount(Client client, bool forceLink, LinkRequestCallback callback) override;
    void LoginToAccount(Client client, ProcessRequestCallback callback) override;
    void Connect(ProcessRequestCallback callback) override;
    void Disconnect() override;
protected:
    bool IsLinked(const PFAccountAuthenticationInfo& info) const override;
    Engine::Routine LinkCall(IPFAuthenticationClient& client, bool forceLink, PF_LinkAccountCallback callback) override;
    Engine::Routine UnlinkCall(IPFAuthenticationClient& client, PF_UnlinkAccountCallback callback) override;
    Engine::Routine LoginCall(IPFAuthenticationClient& client, PF_LoginAccountCallback callback) override;
};

// The desktop store's user: no identity on any supported platform. Every request
// answers "not supported" at once.
class VuSteamAuthenticationSource : public VuAuthenticationSource {
public:
    std::string_view typeName() const override { return "Hexling.Unity.PlayFab.VuSteamAuthenticationSource"; }
    bool isPlatformSupported() const override { return false; }
    bool isConnected() const override { return false; }
    void LinkToAccount(Client client, bool forceLink, LinkRequestCallback callback) override;
    void LoginToAccount(Client client, ProcessRequestCallback callback) override;
    void Connect(ProcessRequestCallback callback) override;
    void Disconnect() override;
protected:
    bool IsLinked(const PFAccountAuthenticationInfo& info) const override;
    Engine::Routine LinkCall(IPFAuthenticationClient& client, bool forceLink, PF_LinkAccountCallback callback) override;
    Engine::Routine UnlinkCall(IPFAuthenticationClient& client, PF_UnlinkAccountCallback callback) override;
    Engine::Routine LoginCall(IPFAuthenticationClient& client, PF_LoginAccountCallback callback) override;
};

} // namespace Hexling::Unity::PlayFab
