#pragma once
// The sign-in wrappers the authentication sources read: Google Sign-In, the
// Facebook login and the social platform (Google Play games, Game Center).
// The wrappers sit above the backend in the build, so the backend owns these
// interfaces and each wrapper installs itself into its seam while it lives.
// Without a wrapper the matching source reports not connected and no identity.
// Main thread.
//
// Trap: every request with a callback must be answered exactly once.
#include <functional>
#include <optional>
#include <string>

#include "core/base/Seam.h"

namespace Hexling::Unity::PlayFab {

class IGoogleSignInWrapper {
public:
    virtual ~IGoogleSignInWrapper() = default;
    virtual bool isLoggedIn() const = 0;                                        // a signed-in user with an id
    virtual std::optional<std::string> serverAuthCode() const = 0;              // single use
    virtual std::optional<std::string> accessToken() const = 0;
    virtual void SignIn(std::function<void(bool signedIn)> callback) = 0;       // interactive; answers once
    virtual void SignOut() = 0;
};

class IFacebookWrapper {
public:
    virtual ~IFacebookWrapper() = default;
    virtual bool isLoggedIn() const = 0;
    virtual std::optional<std::string> token() const = 0;
    virtual void Login(std::function<void()> callback) = 0;                     // answers once, whatever the outcome
    virtual void Logout() = 0;
};

class ISocialPlatformWrapper {
public:
    virtual ~ISocialPlatformWrapper() = default;
    virtual bool isLoggedInAndReady() const = 0;                                 // authenticated, not the placeholder user
    virtual std::optional<std::string> userID() const = 0;
    virtual void Authenticate(std::function<void(bool authenticated)> callback) = 0;   // answers once, within its time-out
};

struct VuIdentityWrappers {
    static Hexling::Core::Seam<IGoogleSignInWrapper>& google();
    static Hexling::Core::Seam<IFacebookWrapper>& facebook();
    static Hexling::Core::Seam<ISocialPlatformWrapper>& social();
};

} // namespace Hexling::Unity::PlayFab
