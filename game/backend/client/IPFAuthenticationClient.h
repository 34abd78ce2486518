/*
 * Lets authentication code sign in, link and query accounts without depending on the concrete
 * client. An operation takes its inputs and a callback and returns a routine that the caller has
 * to run. Outcomes arrive through the callback, where an absent error means success, while
 * identity and name changes also reach the listeners. The callback types differ in what they add
 * to the error: a player id, a flag for an identity already in use, or the account record.
 */
#pragma once

// The face of the backend client that the authentication sources use: sign-in,
// linking, unlinking and the query of the identities an account carries.

#include <functional>
#include <optional>
#include <string>

#include "core/base/ListenerList.h"
#include "engine/frame/Routine.h"
#include "services/backend/PlayFabError.h"

namespace Hexling::Unity {

// The identities linked to one account, 13 texts; the empty record has all absent.
struct PFAccountAuthenticationInfo {
    // Absent means that the identity is not linked. An empty but present text counts as a value,
    // so empty() is then false.
    std::optional<std::string> playFabID;
    std::optional<std::string> username;
    std::optional<std::string> customID;
    std::optional<std::string> facebookID;
    std::optional<std::string> steamID;
    std::optional<std::string> kongregateID;
    std::optional<std::string> twitchID;
    std::optional<std::string> googleID;
    std::optional<std::string> gameCenterID;
    std::optional<std::string> iOSDeviceID;
    std::optional<std::string> androidDeviceID;
    std::optional<std::string> psnID;
    std::optional<std::string> xboxDeviceID;

    // The defaulted comparison covers each field, so a field added to the record is taken into
    // account by empty() without further work.
    bool operator==(const PFAccountAuthenticationInfo&) const = default;
    bool empty() const { return *this == PFAccountAuthenticationInfo{}; }
};

using PFError = std::optional<PlayFab::PlayFabError>;
using PF_LoginAccountCallback = std::function<void(const std::optional<std::string>& playfabID, const PFError& error)>;
using PF_RegisterAccountCallback = PF_LoginAccountCallback;
using PF_LinkAccountCallback = std::function<void(const PFError& error, bool accountAlreadyExists)>;
using PF_UnlinkAccountCallback = std::function<void(const PFError& error)>;
using PF_GetAccountAuthenticationInfoCallback = std::function<void(const PFAccountAuthenticationInfo& accountInfo, const PFError& error)>;
using PF_IDChanged = std::function<void(const std::optional<std::string>& oldPlayFabID, const std::optional<std::string>& newPlayFabID)>;
using PF_DisplayNameChanged = std::function<void(const std::string& oldDisplayName, const std::string& newDisplayName)>;

// Every operation returns a routine that does nothing until it runs; it answers its
// callback exactly once (none may be given). Implemented by VuPlayFabClient only.
class IPFAuthenticationClient {
public:
    // Virtual, so that a client can be destroyed through a pointer to this interface.
    virtual ~IPFAuthenticationClient() = default;

    // Keep the returned token for as long as the listener should be called; a dropped token ends
    // the listening. The listener gets the old id first, and either id can be absent: no new id
    // means that the identity was dropped.
    virtual Engine::Subscription AddPlayFabIDChangedListener(PF_IDChanged listener) = 0;            // ends with the token
    virtual Engine::Subscription AddDisplayNameChangedListener(PF_DisplayNameChanged listener) = 0;
    // Ask after a sign-in has answered; before that it still describes the earlier one.
    virtual bool isNewAccountCreated() const = 0;                                                     // the last sign-in created the account
    virtual void Logout() = 0;

    // Texts are taken by value here and below because the routine runs later: references to the
    // caller's strings could be dangling by then.
    virtual Engine::Routine RegisterPlayFabAccountAsync(std::string username, std::string email, std::string password, PF_RegisterAccountCallback callback) = 0;
    virtual Engine::Routine LoginWithUsernameAsync(std::string username, std::string password, PF_LoginAccountCallback callback) = 0;
    virtual Engine::Routine LoginWithEmailAsync(std::string email, std::string password, PF_LoginAccountCallback callback) = 0;
    // With allowCreation false, an identity the backend does not know ends in an error instead of
    // a fresh account. Pass false when the player expects to find an existing account.
    virtual Engine::Routine LoginWithCustomIDAsync(std::optional<std::string> customID, bool allowCreation, PF_LoginAccountCallback callback) = 0;
    virtual Engine::Routine LoginWithKongregateAsync(std::string kongregateID, std::string authTicket, bool allowCreation, PF_LoginAccountCallback callback) = 0;
    virtual Engine::Routine LoginWithFacebookAsync(std::string accessToken, bool allowCreation, PF_LoginAccountCallback callback) = 0;
    virtual Engine::Routine LoginWithGameCenterAsync(std::string gameCenterID, bool allowCreation, PF_LoginAccountCallback callback) = 0;
    virtual Engine::Routine LoginWithAndroidIDAsync(std::string androidID, bool allowCreation, PF_LoginAccountCallback callback) = 0;
    virtual Engine::Routine LoginWithGoogleAsync(std::string serverAuthCode, std::string accessToken, bool allowCreation, PF_LoginAccountCallback callback) = 0;
    virtual Engine::Routine LoginWithSteamAsync(std::string steamTicket, bool allowCreation, PF_LoginAccountCallback callback) = 0;

    // Linking works on the account that is signed in. If the identity already belongs to another
    // account, the callback's second argument tells so, and forceLink asks the backend to move it
    // to this one.
    virtual Engine::Routine LinkCustomIDAsync(std::optional<std::string> customID, bool forceLink, PF_LinkAccountCallback callback) = 0;
    virtual Engine::Routine LinkFacebookAsync(std::string accessToken, bool forceLink, PF_LinkAccountCallback callback) = 0;
    virtual Engine::Routine LinkGameCenterAsync(std::string gameCenterID, bool forceLink, PF_LinkAccountCallback callback) = 0;
    virtual Engine::Routine LinkAndroidIDAsync(std::string androidID, bool forceLink, PF_LinkAccountCallback callback) = 0;
    virtual Engine::Routine LinkGoogleAsync(std::string serverAuthCode, std::string accessToken, bool forceLink, PF_LinkAccountCallback callback) = 0;
    virtual Engine::Routine LinkSteamAsync(std::string steamTicket, bool forceLink, PF_LinkAccountCallback callback) = 0;

    // No identity is passed when unlinking, since the session already names the account.
    virtual Engine::Routine UnlinkCustomIDAsync(PF_UnlinkAccountCallback callback) = 0;
    virtual Engine::Routine UnlinkFacebookAsync(PF_UnlinkAccountCallback callback) = 0;
    virtual Engine::Routine UnlinkGameCenterAsync(PF_UnlinkAccountCallback callback) = 0;
    virtual Engine::Routine UnlinkAndroidIDAsync(PF_UnlinkAccountCallback callback) = 0;
    virtual Engine::Routine UnlinkGoogleAsync(PF_UnlinkAccountCallback callback) = 0;
    virtual Engine::Routine UnlinkSteamAsync(PF_UnlinkAccountCallback callback) = 0;

    // With useCache the answer may come from an earlier query, so ask without it where a change
    // made elsewhere matters.
    virtual Engine::Routine GetAuthenticationInfoAsync(bool useCache, PF_GetAccountAuthenticationInfoCallback callback) = 0;
};

} // namespace Hexling::Unity
