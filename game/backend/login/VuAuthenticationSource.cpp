// The authentication sources: the shared request paths, the time-out of a
// silent Connect, and the six kinds of identity.
//   1. shared paths   2. custom id   3. Google   4. social platform   5. Facebook   6. Steam   7. factory
#include "backend/login/VuAuthenticationSource.h"

#include "backend/login/VuIdentityWrappers.h"
#include "core/base/VuLogger.h"
#include "core/loader/VuNonBehaviourSingletonModule.h"
#include "core/settings/VuPlatformConstants.h"
#include "engine/frame/Runtime.h"
#include "engine/platform/Application.h"

namespace Hexling::Unity::PlayFab {

using Hexling::Core::VuLogger;

namespace {
constexpr const char* kCategory = "PlayFab";

// An unknown platform becomes an empty string, which matches none of the names passed to
// OnPlatform, so the sources that check it report themselves as unsupported.
std::string Platform() { return Hexling::Core::VuPlatformConstants::GetCurrentPlatform(false).value_or(""); }
bool OnPlatform(std::initializer_list<const char*> names) {
    const auto platform = Platform();
    for (const char* name : names)
        if (platform == name) return true;
    return false;
}
// Treats a missing value and an empty string alike, so an empty token or ID never counts as a
// credential.
bool NotEmpty(const std::optional<std::string>& text) { return text && !text->empty(); }
} // namespace

// ---- 1. shared paths ---------------------------------------------------------------

void VuAuthenticationSource::Run(Engine::Routine routine) {
    auto handle = Hexling::Core::VuPlainModuleBase::StartCoroutine(std::move(routine));
    (void)handle;
}

// Wraps callback so that it is answered at most once: by the sign-in service through the returned
// function, or by the time-out started here. Pass the returned function to the service and don't
// call the original callback as well. When time runs out, fallback supplies the answer, and
// without a fallback the answer is false.
VuAuthenticationSource::ProcessRequestCallback VuAuthenticationSource::AnswerOnceWithin(float seconds, ProcessRequestCallback callback,
                                                                                         std::function<bool()> fallback) {
    auto answered = std::make_shared<bool>(false);
    auto once = [answered, callback](bool successful) {
        if (*answered) return;
        *answered = true;
        if (callback) callback(successful);
    };
    // The lambda captures nothing and takes its state as parameters on purpose. Its closure is a
    // temporary that is gone once this statement ends, while a coroutine copies its parameters
    // into its own frame, where they survive the wait. Captures would dangle after the co_yield.
    Run([](float seconds, std::shared_ptr<bool> answered, ProcessRequestCallback once, std::function<bool()> fallback) -> Engine::Routine {
        auto wait = Engine::WaitForSecondsRealtime(seconds);
        co_yield wait;
        // If the service answered first, the routine still waits out its time and then ends
        // without effect. Otherwise the fallback checks the present state: a user who did sign in,
        // but whose service never called back, is still reported as true. An answer that comes
        // after this point is dropped.
        if (!*answered) {
            VuLogger::LogWarning(kCategory, "[VuAuthenticationSource] The sign-in service did not answer in time");
            once(fallback ? fallback() : false);
        }
    }(seconds, answered, once, std::move(fallback)));
    return once;
}

// The callback's first flag says whether the status could be fetched, the second whether this
// identity is linked. (true, false) means the account is known to lack the link, while (false,
// false) means nothing is known. The lambda holds a plain this, so the source must stay alive
// until the answer arrives.
void VuAuthenticationSource::IsLinkedToAccount(bool useCache, Client client, StatusRequestCallback callback) {
    if (!client) {
        if (callback) callback(false, false);
        return;
    }
    Run(client->GetAuthenticationInfoAsync(useCache, [this, callback](const PFAccountAuthenticationInfo& info, const PFError& error) {
        if (!callback) return;
        if (error) callback(false, false);
        else callback(true, IsLinked(info));
    }));
}

// Checks the client and turns the error into a flag, while LinkCall supplies the request for the
// particular identity. alreadyExists is passed through even on failure, so (false, true) tells the
// caller that the link was refused with that flag set, unlike a plain (false, false).
void VuAuthenticationSource::LinkToAccount(Client client, bool forceLink, LinkRequestCallback callback) {
    if (!client) {
        if (callback) callback(false, false);
        return;
    }
    Run(LinkCall(*client, forceLink, [callback](const PFError& error, bool alreadyExists) {
        if (callback) callback(!error, alreadyExists);
    }));
}

void VuAuthenticationSource::UnlinkFromAccount(Client client, ProcessRequestCallback callback) {
    if (!client) {
        if (callback) callback(false);
        return;
    }
    Run(UnlinkCall(*client, [callback](const PFError& error) {
        if (callback) callback(!error);
    }));
}

void VuAuthenticationSource::LoginToAccount(Client client, ProcessRequestCallback callback) {
    if (!client) {
        if (callback) callback(false);
        return;
    }
    Run(LoginCall(*client, [callback](const std::optional<std::string>& id, const PFError& error) {
        // An answer without an error but with a missing or empty ID still counts as a failed
        // login.
        if (callback) callback(!error && NotEmpty(id));
    }));
}

// ---- 2. custom id --------------------------------------------------------------------

void VuCustomIDAuthenticationSource::Connect(ProcessRequestCallback callback) {
    if (callback) callback(true);
}
void VuCustomIDAuthenticationSource::Disconnect() {
    VuLogger::LogError(kCategory, "[VuCustomIDAuthenticationSource] You can not disconnect from your custom ID");
}
// Compares with this device's identifier. An account linked to another device's custom ID
// therefore reads as not linked here.
bool VuCustomIDAuthenticationSource::IsLinked(const PFAccountAuthenticationInfo& info) const {
    return info.customID && *info.customID == Engine::SystemInfo::deviceUniqueIdentifier();
}
Engine::Routine VuCustomIDAuthenticationSource::LinkCall(IPFAuthenticationClient& client, bool forceLink, PF_LinkAccountCallback callback) {
    return client.LinkCustomIDAsync(Engine::SystemInfo::deviceUniqueIdentifier(), forceLink, std::move(callback));
}
Engine::Routine VuCustomIDAuthenticationSource::UnlinkCall(IPFAuthenticationClient& client, PF_UnlinkAccountCallback callback) {
    return client.UnlinkCustomIDAsync(std::move(callback));
}
Engine::Routine VuCustomIDAuthenticationSource::LoginCall(IPFAuthenticationClient& client, PF_LoginAccountCallback callback) {
    return client.LoginWithCustomIDAsync(Engine::SystemInfo::deviceUniqueIdentifier(), allowAccountCreation, std::move(callback));
}

// ---- 3. Google ---------------------------------------------------------------------------

bool VuGoogleAuthenticationSource::isPlatformSupported() const { return OnPlatform({"Android", "iOS", "Windows", "macOS", "Linux"}); }
// The wrapper is looked up anew on each call and may be null, which counts as not connected.
bool VuGoogleAuthenticationSource::isConnected() const {
    auto* google = VuIdentityWrappers::google().get();
    return google && google->isLoggedIn();
}
// Success is judged by the wrapper's state, not by the flag SignIn hands back, and the time-out
// fallback applies the same test. Both lambdas hold a plain this, so the source must outlive the
// sign-in and its time-out.
void VuGoogleAuthenticationSource::Connect(ProcessRequestCallback callback) {
    auto* google = VuIdentityWrappers::google().get();
    if (!google) {
        if (callback) callback(false);
        return;
    }
    auto once = AnswerOnceWithin(connectTimeoutSeconds, std::move(callback), [this] { return isConnected(); });
    google->SignIn([this, once](bool) { once(isConnected()); });
}
void VuGoogleAuthenticationSource::Disconnect() {
    if (auto* google = VuIdentityWrappers::google().get()) google->SignOut();
}
bool VuGoogleAuthenticationSource::IsLinked(const PFAccountAuthenticationInfo& info) const { return NotEmpty(info.googleID); }

// Makes sure a server auth code is spent on one request only, then runs either call or fail. Being
// signed in with a code or an access token is the precondition. For example, linking with code A
// records A; if a login follows while the wrapper still holds A, Connect runs again. If that
// yields B, B is recorded and the login goes ahead; if it yields A again, fail runs.
void VuGoogleAuthenticationSource::WithFreshCode(std::function<void()> call, std::function<void()> fail) {
    auto* google = VuIdentityWrappers::google().get();
    const auto code = google ? google->serverAuthCode() : std::nullopt;
    const auto token = google ? google->accessToken() : std::nullopt;
    if (!google || !google->isLoggedIn() || (!NotEmpty(code) && !NotEmpty(token))) return fail();
    // Without a code the access token alone carries the request, and there is nothing to record as
    // used.
    if (!NotEmpty(code)) return call();
    const Hexling::Core::HashedString hashed(*code);
    if (!consumedServerAuthCodes.count(hashed)) {
        // Recorded before the request goes out, so a second request started meanwhile can't reuse
        // the code. It stays recorded even if the request then fails, and the next attempt asks
        // for a new one.
        consumedServerAuthCodes.insert(hashed);
        return call();
    }
    VuLogger::LogWarning("Google", "[VuGoogleAuthenticationSource] The current server auth code has already been used. Requesting a new one before fulfilling request");
    Connect([this, call, fail](bool connected) {
        // Looked up again because this runs after the sign-in, when the earlier pointer may be out
        // of date.
        auto* wrapper = VuIdentityWrappers::google().get();
        const auto fresh = wrapper ? wrapper->serverAuthCode() : std::nullopt;
        // Stricter than the first check: after a reconnect, an access token alone is not enough,
        // and the code must be present and unused.
        if (connected && NotEmpty(fresh) && !consumedServerAuthCodes.count(Hexling::Core::HashedString(*fresh))) {
            consumedServerAuthCodes.insert(Hexling::Core::HashedString(*fresh));
            return call();
        }
        VuLogger::LogError("Google", "[VuGoogleAuthenticationSource] A new auth code could not be requested");
        fail();
    });
}

void VuGoogleAuthenticationSource::LinkToAccount(Client client, bool forceLink, LinkRequestCallback callback) {
    if (!client) {
        if (callback) callback(false, false);
        return;
    }
    // The base class name is required here. An unqualified LinkToAccount would find this override
    // again and loop through WithFreshCode. The base method also calls LinkCall straight away, so
    // LinkCall reads the same code that was just recorded.
    WithFreshCode([this, client, forceLink, callback] { VuAuthenticationSource::LinkToAccount(client, forceLink, callback); },
                  [callback] {
                      if (callback) callback(false, false);
                  });
}
void VuGoogleAuthenticationSource::LoginToAccount(Client client, ProcessRequestCallback callback) {
    // Login refuses early when not signed in, whereas linking leaves that check to WithFreshCode.
    if (!client || !isConnected()) {
        if (callback) callback(false);
        return;
    }
    WithFreshCode([this, client, callback] { VuAuthenticationSource::LoginToAccount(client, callback); },
                  [callback] {
                      if (callback) callback(false);
                  });
}
// Reads the code and token from the wrapper at the time of the call, with empty strings for
// missing ones. Go through LinkToAccount, since calling this directly skips the check for used
// codes.
Engine::Routine VuGoogleAuthenticationSource::LinkCall(IPFAuthenticationClient& client, bool forceLink, PF_LinkAccountCallback callback) {
    auto* google = VuIdentityWrappers::google().get();
    return client.LinkGoogleAsync(google ? google->serverAuthCode().value_or("") : "", google ? google->accessToken().value_or("") : "", forceLink,
                                  std::move(callback));
}
Engine::Routine VuGoogleAuthenticationSource::UnlinkCall(IPFAuthenticationClient& client, PF_UnlinkAccountCallback callback) {
    return client.UnlinkGoogleAsync(std::move(callback));
}
Engine::Routine VuGoogleAuthenticationSource::LoginCall(IPFAuthenticationClient& client, PF_LoginAccountCallback callback) {
    auto* google = VuIdentityWrappers::google().get();
    return client.LoginWithGoogleAsync(google ? google->serverAuthCode().value_or("") : "", google ? google->accessToken().value_or("") : "",
                                       allowAccountCreation, std::move(callback));
}

// ---- 4. social platform ---------------------------------------------------------------------

namespace {
// Shared by the Google Play and Game Center sources, which both rely on the same social wrapper.
bool SocialReady() {
    auto* social = VuIdentityWrappers::social().get();
    return social && social->isLoggedInAndReady();
}
// Gives an empty string when there is no wrapper or no user ID, so check SocialReady before using
// the result as an identity.
std::string SocialUser() {
    auto* social = VuIdentityWrappers::social().get();
    return social ? social->userID().value_or("") : "";
}
} // namespace

bool VuGooglePlayAuthenticationSource::isConnected() const { return SocialReady(); }
void VuGooglePlayAuthenticationSource::Connect(ProcessRequestCallback callback) {
    auto* social = VuIdentityWrappers::social().get();
    if (!social) {
        if (callback) callback(false);
        return;
    }
    auto once = AnswerOnceWithin(connectTimeoutSeconds, std::move(callback), [] { return SocialReady(); });
    social->Authenticate([once](bool) { once(SocialReady()); });
}
// The Android ID field of the account holds the social user ID here, because LinkCall below sends
// SocialUser() and not a device identifier. Change both together, or linked accounts will no
// longer be recognised.
bool VuGooglePlayAuthenticationSource::IsLinked(const PFAccountAuthenticationInfo& info) const {
    return info.androidDeviceID && *info.androidDeviceID == SocialUser();
}
Engine::Routine VuGooglePlayAuthenticationSource::LinkCall(IPFAuthenticationClient& client, bool forceLink, PF_LinkAccountCallback callback) {
    return client.LinkAndroidIDAsync(SocialUser(), forceLink, std::move(callback));
}
Engine::Routine VuGooglePlayAuthenticationSource::UnlinkCall(IPFAuthenticationClient& client, PF_UnlinkAccountCallback callback) {
    return client.UnlinkAndroidIDAsync(std::move(callback));
}
Engine::Routine VuGooglePlayAuthenticationSource::LoginCall(IPFAuthenticationClient& client, PF_LoginAccountCallback callback) {
    return client.LoginWithAndroidIDAsync(SocialUser(), allowAccountCreation, std::move(callback));
}

bool VuGameCenterAuthenticationSource::isPlatformSupported() const { return OnPlatform({"iOS", "macOS"}); }
bool VuGameCenterAuthenticationSource::isConnected() const { return SocialReady(); }
// Starts no sign-in: it reports the present state at once, so a player who is not yet signed in
// gets false.
void VuGameCenterAuthenticationSource::Connect(ProcessRequestCallback callback) {
    if (callback) callback(isConnected());
}
bool VuGameCenterAuthenticationSource::IsLinked(const PFAccountAuthenticationInfo& info) const {
    return info.gameCenterID && *info.gameCenterID == SocialUser();
}
Engine::Routine VuGameCenterAuthenticationSource::LinkCall(IPFAuthenticationClient& client, bool forceLink, PF_LinkAccountCallback callback) {
    return client.LinkGameCenterAsync(SocialUser(), forceLink, std::move(callback));
}
Engine::Routine VuGameCenterAuthenticationSource::UnlinkCall(IPFAuthenticationClient& client, PF_UnlinkAccountCallback callback) {
    return client.UnlinkGameCenterAsync(std::move(callback));
}
Engine::Routine VuGameCenterAuthenticationSource::LoginCall(IPFAuthenticationClient& client, PF_LoginAccountCallback callback) {
    return client.LoginWithGameCenterAsync(SocialUser(), allowAccountCreation, std::move(callback));
}

// ---- 5. Facebook -------------------------------------------------------------------------------

bool VuFacebookAuthenticationSource::isPlatformSupported() const { return OnPlatform({"Android", "iOS"}); }
// Needs both a token and the logged-in state, as the token is what LinkCall and LoginCall send.
bool VuFacebookAuthenticationSource::isConnected() const {
    auto* facebook = VuIdentityWrappers::facebook().get();
    return facebook && NotEmpty(facebook->token()) && facebook->isLoggedIn();
}
void VuFacebookAuthenticationSource::Connect(ProcessRequestCallback callback) {
    auto* facebook = VuIdentityWrappers::facebook().get();
    if (!facebook) {
        if (callback) callback(false);
        return;
    }
    auto once = AnswerOnceWithin(connectTimeoutSeconds, std::move(callback), [this] { return isConnected(); });
    // Login's callback carries no result, so the outcome is read from isConnected.
    facebook->Login([this, once] { once(isConnected()); });
}
void VuFacebookAuthenticationSource::Disconnect() {
    if (auto* facebook = VuIdentityWrappers::facebook().get()) facebook->Logout();
}
// Checks the connection first, so that LinkCall doesn't go out with an empty token. A null client
// is left to the base method, which answers (false, false) as well.
void VuFacebookAuthenticationSource::LinkToAccount(Client client, bool forceLink, LinkRequestCallback callback) {
    if (!isConnected()) {
        if (callback) callback(false, false);
        return;
    }
    VuAuthenticationSource::LinkToAccount(std::move(client), forceLink, std::move(callback));
}
void VuFacebookAuthenticationSource::LoginToAccount(Client client, ProcessRequestCallback callback) {
    if (!isConnected()) {
        if (callback) callback(false);
        return;
    }
    VuAuthenticationSource::LoginToAccount(std::move(client), std::move(callback));
}
// Any non-empty Facebook ID counts, even if it belongs to a different user from the one signed in
// now. The Google source works the same way, while the custom ID and social sources compare with
// the current identity.
bool VuFacebookAuthenticationSource::IsLinked(const PFAccountAuthenticationInfo& info) const { return NotEmpty(info.facebookID); }
Engine::Routine VuFacebookAuthenticationSource::LinkCall(IPFAuthenticationClient& client, bool forceLink, PF_LinkAccountCallback callback) {
    auto* facebook = VuIdentityWrappers::facebook().get();
    return client.LinkFacebookAsync(facebook ? facebook->token().value_or("") : "", forceLink, std::move(callback));
}
Engine::Routine VuFacebookAuthenticationSource::UnlinkCall(IPFAuthenticationClient& client, PF_UnlinkAccountCallback callback) {
    return client.UnlinkFacebookAsync(std::move(callback));
}
Engine::Routine VuFacebookAuthenticationSource::LoginCall(IPFAuthenticationClient& client, PF_LoginAccountCallback callback) {
    auto* facebook = VuIdentityWrappers::facebook().get();
    return client.LoginWithFacebookAsync(facebook ? facebook->token().value_or("") : "", allowAccountCreation, std::move(callback));
}

// ---- 6. Steam ------------------------------------------------------------------------------------

void VuSteamAuthenticationSource::LinkToAccount(Client, bool, LinkRequestCallback callback) {
    if (callback) callback(false, false);
}
void VuSteamAuthenticationSource::LoginToAccount(Client, ProcessRequestCallback callback) {
    if (callback) callback(false);
}
void VuSteamAuthenticationSource::Connect(ProcessRequestCallback callback) {
    if (callback) callback(false);
}
void VuSteamAuthenticationSource::Disconnect() {
    VuLogger::LogError(kCategory, "[VuSteamAuthenticationSource] You can not disconnect from Steam");
}
bool VuSteamAuthenticationSource::IsLinked(const PFAccountAuthenticationInfo& info) const { return info.steamID && info.steamID->empty(); }
Engine::Routine VuSteamAuthenticationSource::LinkCall(IPFAuthenticationClient& client, bool forceLink, PF_LinkAccountCallback callback) {
    return client.LinkSteamAsync("", forceLink, std::move(callback));
}
Engine::Routine VuSteamAuthenticationSource::UnlinkCall(IPFAuthenticationClient& client, PF_UnlinkAccountCallback callback) {
    return client.UnlinkSteamAsync(std::move(callback));
}
Engine::Routine VuSteamAuthenticationSource::LoginCall(IPFAuthenticationClient& client, PF_LoginAccountCallback callback) {
    return client.LoginWithSteamAsync("", allowAccountCreation, std::move(callback));
}

// ---- 7. factory ----------------------------------------------------------------------------------

std::shared_ptr<VuAuthenticationSource> VuAuthenticationSource::CreateByTypeName(std::string_view type) {
    const auto is = [type](std::string_view shortName) {
        // Accepts the bare name or one qualified with dots. "X.VuSteamAuthenticationSource" has 29
        // characters and the short name 27, so index 29 - 27 - 1 = 1 is tested and holds the dot.
        // "MyVuSteamAuthenticationSource" has a y there and is rejected. The size comparison must
        // come first, since it keeps that index from wrapping below zero.
        return type == shortName || (type.size() > shortName.size() && type.ends_with(shortName) && type[type.size() - shortName.size() - 1] == '.');
    };
    if (is("VuCustomIDAuthenticationSource")) return std::make_shared<VuCustomIDAuthenticationSource>();
    if (is("VuGoogleAuthenticationSource")) return std::make_shared<VuGoogleAuthenticationSource>();
    if (is("VuGooglePlayAuthenticationSource")) return std::make_shared<VuGooglePlayAuthenticationSource>();
    if (is("VuGameCenterAuthenticationSource")) return std::make_shared<VuGameCenterAuthenticationSource>();
    if (is("VuFacebookAuthenticationSource")) return std::make_shared<VuFacebookAuthenticationSource>();
    if (is("VuSteamAuthenticationSource")) return std::make_shared<VuSteamAuthenticationSource>();
    return nullptr;
}

} // namespace Hexling::Unity::PlayFab
