/*
 * Keeps one title's session, player identity and downloaded data together and offers the backend
 * calls that use them. The ticket decides whether the client counts as logged in: StartSession()
 * sets it, Logout() and DropAuthentication() clear it, each leaving different parts of the state
 * behind. Operations pass through static frames that own a shared pointer to the client, and
 * success handlers update the caches before callers read them. The include at the bottom stands
 * after the class so that what it brings in sees the complete type.
 */
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backend/client/IPFAuthenticationClient.h"
#include "core/base/ListenerList.h"
#include "core/base/DateTime.h"
#include "core/time/ITimeSource.h"
#include "engine/frame/Routine.h"
#include "persistence/liveops/LiveOpsRecords.h"
#include "persistence/liveops/LiveOpsStatement.h"
#include "persistence/liveops/VuCrossPromotion.h"
#include "services/backend/ClientModels.h"
#include "services/backend/PlayFabError.h"

namespace Hexling::Unity {

// The stateful client of one backend title: the player's session and identity,
// the caches of what it downloads, and one operation per backend call.
//
// Every operation returns a routine that sends nothing until it first runs;
// then it applies the client's credentials, sends one request, waits, and
// calls its callback exactly once before it ends: (result, none) or (none,
// error), after onErrorOccured has seen the error. A call made while the
// client has no session is answered at once with NotAuthenticated and sends
// nothing. Created through Create(), which makes it `last()`. Main thread.
//
// Trap: the session ticket is a credential; it is never logged or shown.
class VuPlayFabClient : public Hexling::Core::Time::ITimeSource,
                        public IPFAuthenticationClient,
                        public std::enable_shared_from_this<VuPlayFabClient> {
public:
    using PlayFabError = PlayFab::PlayFabError;
    using Error = std::optional<PlayFab::PlayFabError>;
    // Presence carries the meaning, not content: a present but empty list is a successful answer
    // with no entries, while an absent one is no answer.
    template <class T> using Maybe = std::optional<T>;
    using StringTable = std::map<std::string, std::string>;
    using DateTime = Hexling::Core::DateTime;
    using CloudScriptRevisionOption = PlayFab::ClientModels::CloudScriptRevisionOption;
    using UserDataPermission = PlayFab::ClientModels::UserDataPermission;
    using ExecuteCloudScriptResult = PlayFab::ClientModels::ExecuteCloudScriptResult;
    using TitleNewsItem = PlayFab::ClientModels::TitleNewsItem;
    using FriendInfo = PlayFab::ClientModels::FriendInfo;
    using PlayerLeaderboardEntry = PlayFab::ClientModels::PlayerLeaderboardEntry;
    using CatalogItem = PlayFab::ClientModels::CatalogItem;
    using ItemInstance = PlayFab::ClientModels::ItemInstance;
    using LiveOpsStatement = Hexling::Core::LiveOps::LiveOpsStatement;
    using VuCompensation = Hexling::Core::LiveOps::VuCompensation;
    using VuCrossPromotion = Hexling::Core::LiveOps::VuCrossPromotion;

    // None holds before the first sign-in and after Logout(). The numbers are written out, so
    // adding a method does not shift the others.
    enum class LoginMethod { None = 0, Custom = 1, PlayFab = 2, Kongregate = 3, Facebook = 4, GameCenter = 5, AndroidDeviceID = 6, Firebase = 7, Google = 8, Steam = 9 };

    static constexpr const char* CROSS_PROMOTIONS_KEY = "CrossPromotions";
    // The currency code PlayFab catalogues use for real money. Such prices are whole US cents, so
    // 499 stands for 4.99 dollars.
    static constexpr const char* CURRENCY_CODE_REAL_MONEY = "RM";

    // Callbacks: exactly one of result and error is present unless said otherwise.
    using ExecuteCloudScriptCallback = std::function<void(const Maybe<ExecuteCloudScriptResult>&, const Error&)>;
    using DownloadUserDataCallback = std::function<void(const Maybe<PlayFab::ClientModels::GetUserDataResult>&, const Error&)>;
    using DownloadPublisherDataCallback = DownloadUserDataCallback;
    using DownloadTitleDataCallback = std::function<void(const Maybe<PlayFab::ClientModels::GetTitleDataResult>&, const Error&)>;
    using UploadUserDataCallback = std::function<void(const Maybe<PlayFab::ClientModels::UpdateUserDataResult>&, const Error&)>;
    using UploadPublisherDataCallback = UploadUserDataCallback;
    using DownloadTitleNewsCallback = std::function<void(const Maybe<std::vector<TitleNewsItem>>&, const Error&)>;
    using PreprocessPushUserDataDelegate = std::function<void(StringTable& userData)>;
    using GetLoginReportCallback = std::function<void(const std::shared_ptr<LiveOpsStatement>& loginReport)>;
    using AcknowledgeDashboardCommandsCallback = std::function<void(bool successful)>;
    using GetCompensationsCallback = std::function<void(const Maybe<std::vector<VuCompensation>>& compensations)>;
    using ClaimCompensationCallback = std::function<void(bool successful)>;
    using AddCrossPromotionCallback = std::function<void(bool successful)>;
    using ChangeDisplayNameCallback = std::function<void(const Maybe<std::string>& displayName, const Error&)>;
    using RegisterForPushNotificationsCallback = std::function<void(const Error&)>;
    using GetFriendsListCallback = std::function<void(const Maybe<PlayFab::ClientModels::GetFriendsListResult>&, const Error&)>;
    using AddFriendCallback = std::function<void(const Maybe<PlayFab::ClientModels::AddFriendResult>&, const Error&)>;
    using RemoveFriendCallback = std::function<void(const Maybe<PlayFab::ClientModels::RemoveFriendResult>&, const Error&)>;
    using SetFriendTagsCallback = std::function<void(const Maybe<PlayFab::ClientModels::SetFriendTagsResult>&, const Error&)>;
    using FindPlayerCallback = std::function<void(const Maybe<PlayFab::ClientModels::UserAccountInfo>& accountInfo, const Error&)>;
    using GetPlayFabIDsFromKongIDsCallback = std::function<void(const Maybe<PlayFab::ClientModels::GetPlayFabIDsFromKongregateIDsResult>&, const Error&)>;
    using GetTimeCallback = std::function<void(const Maybe<DateTime>& serverTime)>;
    using SubmitScoreCallback = std::function<void(const Maybe<PlayFab::ClientModels::UpdatePlayerStatisticsResult>&, const Error&)>;
    using GetLeaderboardCallback = std::function<void(const Maybe<PlayFab::ClientModels::GetLeaderboardResult>&, const Error&)>;
    using GetLeaderboardAroundPlayerCallback = std::function<void(const Maybe<PlayFab::ClientModels::GetLeaderboardAroundPlayerResult>&, const Error&)>;
    using GetFriendLeaderboardCallback = GetLeaderboardCallback;
    using GetFriendLeaderboardAroundPlayerCallback = std::function<void(const Maybe<PlayFab::ClientModels::GetFriendLeaderboardAroundPlayerResult>&, const Error&)>;
    using GetInventoryCallback = std::function<void(const Maybe<std::vector<ItemInstance>>& inventoryItems, const Maybe<std::map<std::string, int>>& virtualCurrency, const Error&)>;
    using GetInventoryItemsCallback = std::function<void(const Maybe<std::vector<ItemInstance>>& inventoryItems, const Error&)>;
    using GetInventoryCurrencyCallback = std::function<void(const Maybe<std::map<std::string, int>>& virtualCurrency, const Error&)>;
    using ConsumeInventoryItemCallback = std::function<void(const Maybe<int>& usesRemaining, const Error&)>;
    using GetCatalogueItemsCallback = std::function<void(const Maybe<PlayFab::ClientModels::GetCatalogItemsResult>&, const Error&)>;

    // An earlier client is not closed by this. Its holders can go on using it, and its next
    // ApplyPlayFabCredentials() makes it the current one again.
    static std::shared_ptr<VuPlayFabClient> Create(std::string titleID);   // a new client, made `last`
    // Nothing here owns the client, so somebody has to keep the pointer from Create(). Keep the
    // answer in a local variable and test it, since a second call may give another client or none.
    static std::shared_ptr<VuPlayFabClient> last();                         // the current client; empty when none
    ~VuPlayFabClient() override;

    // ---- state --------------------------------------------------------------
    const std::string& titleID() const { return m_titleID; }
    const std::string& displayName() const { return m_displayName; }
    void setDisplayName(const std::string& name);                     // raises onDisplayNameChanged when it differs
    const std::optional<std::string>& playFabID() const { return m_playFabID; }
    void setPlayFabID(const std::optional<std::string>& id);          // writes HexlingID "PlayFabID"; raises onPlayFabIDChanged when it differs
    // Looks at the local ticket only and asks no server, so a ticket that has expired still counts
    // until it is dropped. Use this and not playFabID() to test for a session, as the id outlives
    // Logout().
    bool isLoggedIn() const { return !m_authenticationToken.empty(); }
    // Needs a non-empty ticket, or the client still counts as logged out. Signing in again as the
    // same player after Logout() raises no onPlayFabIDChanged, because the id was kept and does
    // not differ. isNewAccount is not touched here and has to be set by the sign-in itself.
    void StartSession(std::string sessionTicket, std::string playFabID, LoginMethod method);   // for the sign-in calls: a successful login
    // A reference to the client's own list: copy what you need before waiting on a routine that
    // may replace it.
    const std::vector<FriendInfo>& friends() const { return m_friends; }
    // None means that nothing has been stored, which differs from a stored leaderboard without
    // entries. The list does not carry the leaderboard's name, so a reader has to know which one
    // was asked for last. The same goes for the three below.
    const std::optional<std::vector<PlayerLeaderboardEntry>>& leaderboard() const { return m_leaderboard; }
    const std::optional<std::vector<PlayerLeaderboardEntry>>& leaderboardAroundUser() const { return m_leaderboardAroundUser; }
    const std::optional<std::vector<PlayerLeaderboardEntry>>& friendLeaderboard() const { return m_friendLeaderboard; }
    const std::optional<std::vector<PlayerLeaderboardEntry>>& friendLeaderboardAroundUser() const { return m_friendLeaderboardAroundUser; }

    // Reset by Logout(), but left alone by StartSession() and DropAuthentication().
    bool isNewAccount = false;
    LoginMethod lastLoginMethod = LoginMethod::None;
    // Cleared by both StartSession() and Logout(), so it describes the current session at most.
    bool isBanned = false;
    // Taken from DateTime::Now() when the session starts, not from the login answer; the default
    // value means not logged in since Logout() or creation.
    DateTime lastTimeLoggedIn;
    // Logout() and DropAuthentication() leave this table and the three after it as they are, so
    // their content outlives the session.
    StringTable userData;
    StringTable readonlyUserData;
    StringTable titleData;
    StringTable publisherData;
    // None until news has been stored, which keeps "not loaded" apart from "no news".
    std::optional<std::vector<TitleNewsItem>> titleNews;
    // Null until a statement has been stored, so test it before use.
    std::shared_ptr<LiveOpsStatement> liveOpsStatement;
    // A list of pairs and not a map, because a map would sort by name and lose the order. Finding
    // a catalogue therefore means walking the list, and a name should be stored only once.
    std::vector<std::pair<std::string, std::vector<CatalogItem>>> catalogueItems;   // by catalogue name, in the order first stored
    std::vector<ItemInstance> inventoryItems;
    // The names of the cloud functions are fields and not constants, so a title whose functions
    // are named differently can set its own. Set them before making the routine that uses them.
    std::string getCompensationsCloudScript = "GetCompensations";
    std::string claimCompensationCloudScript = "ClaimCompensation";
    std::string getLoginReportCloudScript = "GetLoginReport";
    std::string acknowledgeDashboardCommandsCloudScript = "AcknowledgeDashboardCommands";

    // An absent second argument tells that the identity was dropped, as DropAuthentication() does;
    // Logout() does not raise this.
    Hexling::Core::ListenerList<const std::optional<std::string>&, const std::optional<std::string>&> onPlayFabIDChanged;   // (old, new)
    Hexling::Core::ListenerList<const std::string&, const std::string&> onDisplayNameChanged;                              // (old, new)
    Hexling::Core::ListenerList<const PlayFabError&> onErrorOccured;
    // Handlers edit the table in place before it is uploaded. They all receive the same table, so
    // a handler that writes a key already present replaces the earlier value; the analytics
    // destination adds its "Currencies" entry this way.
    Hexling::Core::ListenerList<StringTable&> preprocessUploadUserData;

    // ---- credentials and error report -------------------------------------------
    void ApplyPlayFabCredentials();                  // the library's global session from this client (when it has a ticket); makes it last
    // Does nothing without listeners; it neither logs the error nor changes the session.
    void ErrorOccured(const PlayFabError& error);    // tell onErrorOccured
    // For a session that is no longer valid. Listeners of onPlayFabIDChanged learn of it, since
    // the id becomes none, but lastLoginMethod, isBanned and isNewAccount keep their values. With
    // neither ticket nor id, only the identity cache is emptied.
    void DropAuthentication();                       // forget ticket, identity and the identity cache, and the library's ticket
    // Raises no event, because playFabID() and displayName() stay as they were. Code that has to
    // react to a logout must look at isLoggedIn().
    void Logout() override;                          // forget the ticket, the login facts and the identity cache; keeps the identity

    // ---- sign-in, linking and account identities (IPFAuthenticationClient) ----------
    // Credentials (tokens, codes, tickets, custom and device ids) and personal
    // identifiers (user names, e-mail addresses) are never written to the log.
    PFAccountAuthenticationInfo authenticationInfoCache;   // the last identities query; emptied by sign-ins, links, unlinks, Logout, DropAuthentication
    Engine::Subscription AddPlayFabIDChangedListener(PF_IDChanged listener) override;
    Engine::Subscription AddDisplayNameChangedListener(PF_DisplayNameChanged listener) override;
    // Reads the public field, so it is false again after Logout().
    bool isNewAccountCreated() const override { return isNewAccount; }
    Engine::Routine RegisterPlayFabAccountAsync(std::string username, std::string email, std::string password, PF_RegisterAccountCallback callback) override;
    Engine::Routine LoginWithUsernameAsync(std::string username, std::string password, PF_LoginAccountCallback callback) override;
    Engine::Routine LoginWithEmailAsync(std::string email, std::string password, PF_LoginAccountCallback callback) override;
    Engine::Routine LoginWithCustomIDAsync(std::optional<std::string> customID, bool allowCreation, PF_LoginAccountCallback callback) override;   // none: the device's id
    Engine::Routine LoginWithKongregateAsync(std::string kongregateID, std::string authTicket, bool allowCreation, PF_LoginAccountCallback callback) override;
    Engine::Routine LoginWithFacebookAsync(std::string accessToken, bool allowCreation, PF_LoginAccountCallback callback) override;
    Engine::Routine LoginWithGameCenterAsync(std::string gameCenterID, bool allowCreation, PF_LoginAccountCallback callback) override;
    Engine::Routine LoginWithAndroidIDAsync(std::string androidID, bool allowCreation, PF_LoginAccountCallback callback) override;
    Engine::Routine LoginWithGoogleAsync(std::string serverAuthCode, std::string accessToken, bool allowCreation, PF_LoginAccountCallback callback) override;   // empty texts are not sent
    Engine::Routine LoginWithSteamAsync(std::string steamTicket, bool allowCreation, PF_LoginAccountCallback callback) override;
    Engine::Routine LinkCustomIDAsync(std::optional<std::string> customID, bool forceLink, PF_LinkAccountCallback callback) override;   // none: no id sent
    Engine::Routine LinkFacebookAsync(std::string accessToken, bool forceLink, PF_LinkAccountCallback callback) override;
    Engine::Routine LinkGameCenterAsync(std::string gameCenterID, bool forceLink, PF_LinkAccountCallback callback) override;
    Engine::Routine LinkAndroidIDAsync(std::string androidID, bool forceLink, PF_LinkAccountCallback callback) override;
    Engine::Routine LinkGoogleAsync(std::string serverAuthCode, std::string accessToken, bool forceLink, PF_LinkAccountCallback callback) override;
    Engine::Routine LinkSteamAsync(std::string steamTicket, bool forceLink, PF_LinkAccountCallback callback) override;
    Engine::Routine UnlinkCustomIDAsync(PF_UnlinkAccountCallback callback) override;
    Engine::Routine UnlinkFacebookAsync(PF_UnlinkAccountCallback callback) override;
    Engine::Routine UnlinkGameCenterAsync(PF_UnlinkAccountCallback callback) override;
    Engine::Routine UnlinkAndroidIDAsync(PF_UnlinkAccountCallback callback) override;
    Engine::Routine UnlinkGoogleAsync(PF_UnlinkAccountCallback callback) override;
    Engine::Routine UnlinkSteamAsync(PF_UnlinkAccountCallback callback) override;
    // After Logout() or DropAuthentication() the cache is empty, so a query made then can only
    // yield the empty record.
    Engine::Routine GetAuthenticationInfoAsync(bool useCache, PF_GetAccountAuthenticationInfoCallback callback) override;   // cache only while logged out or banned

    // ---- cloud functions ---------------------------------------------------------
    Engine::Routine ExecuteCloudScriptAsync(std::string functionName, nlohmann::json parameter, bool generatePlayStreamEvent, ExecuteCloudScriptCallback callback);
    // Takes the revision to run; scriptVersion counts only with Specific. An absent error does not
    // yet mean that the function worked: also check the result's own Error, which is set when the
    // script failed on the server.
    Engine::Routine ExecuteCloudScriptAsync(std::string functionName, CloudScriptRevisionOption scriptOption, int scriptVersion, nlohmann::json parameter,
                                            bool generatePlayStreamEvent, ExecuteCloudScriptCallback callback);

    // ---- user, title and publisher data --------------------------------------------
    Engine::Routine DownloadUserDataAsync(DownloadUserDataCallback callback = {});
    // Read-only user data can be written by the server alone, which is why it has no upload
    // counterpart.
    Engine::Routine DownloadReadOnlyUserDataAsync(DownloadUserDataCallback callback = {});
    // Title data is the same for all players of the title, unlike the two kinds of user data
    // above.
    Engine::Routine DownloadTitleDataAsync(DownloadTitleDataCallback callback = {});
    // The callback comes first and has no default here, unlike in the downloads. A public
    // permission lets other players read the entries, so choose it only for data meant to be seen.
    Engine::Routine UploadUserDataAsync(UploadUserDataCallback callback, std::optional<StringTable> customTitleData, UserDataPermission permission);
    // Publisher data is shared between the titles of one publisher, so a key written by one game
    // can be met by another.
    Engine::Routine DownloadUserPublisherDataAsync(DownloadPublisherDataCallback callback = {});
    Engine::Routine UploadPublisherDataAsync(UploadPublisherDataCallback callback, std::optional<StringTable> customPublisherData = std::nullopt);
    Engine::Routine DownloadTitleNewsAsync(std::optional<int> count, DownloadTitleNewsCallback callback = {});
    // Returns a value and not a routine, so it answers from what is already stored, and the
    // matching download has to have run. None is a missing key; a key stored with an empty text
    // gives that empty text.
    std::optional<std::string> GetReadOnlyUserData(const std::string& key) const;
    std::optional<std::string> GetTitleData(const std::string& key) const;

    // ---- live-ops --------------------------------------------------------------------
    Engine::Routine GetLiveOpsStatementAsync(GetLoginReportCallback callback = {});
    // Its callback gets a bare bool; the reason for a failure is seen through onErrorOccured only.
    Engine::Routine AcknowledgeLiveOpsCommandsAsync(std::vector<std::string> commands, AcknowledgeDashboardCommandsCallback callback = {});
    // The callback has no error argument: no list means failure, an empty list means that there is
    // nothing to claim.
    Engine::Routine GetCompensationsAsync(GetCompensationsCallback callback = {});
    // Shared ownership keeps the compensation alive until the answer arrives, even if the caller
    // drops its list meanwhile, and const keeps the routine from changing it for other holders.
    Engine::Routine ClaimCompensationAsync(std::shared_ptr<const VuCompensation> compensation, ClaimCompensationCallback callback = {});
    Engine::Routine AddCrossPromotionsForTargetAsync(VuCrossPromotion crossPromotion, AddCrossPromotionCallback callback = {});
    Engine::Routine AcknowledgeCrossPromotionsForTargetAsync(std::string target, AcknowledgeDashboardCommandsCallback callback = {});

    // ---- account, social and time --------------------------------------------------------
    Engine::Routine SetDisplayNameAsync(std::string displayName, ChangeDisplayNameCallback callback = {});
    // There is no callback, so a failed event shows up through onErrorOccured and nowhere else.
    // The analytics destination relies on this when it starts the routine and answers its own
    // caller straight away.
    Engine::Routine SendPlayerEventAsync(std::string eventName, std::map<std::string, nlohmann::json> eventBody);
    // The callback has only an error, so an absent one is the sign of success.
    Engine::Routine RegisterForPushNotificationsAsync(std::string deviceToken, RegisterForPushNotificationsCallback callback = {});
    // The two choices have three states: true, false, and none for a caller that states no
    // preference.
    Engine::Routine GetFriendsListAsync(std::optional<bool> includeSteamFriends, std::optional<bool> includeFacebookFriends, GetFriendsListCallback callback = {});
    Engine::Routine AddFriendAsync(std::string friendPlayFabID, AddFriendCallback callback = {});
    Engine::Routine RemoveFriendAsync(std::string friendPlayFabID, RemoveFriendCallback callback = {});
    Engine::Routine SetFriendTagsAsync(std::string friendPlayFabID, std::vector<std::string> tags, SetFriendTagsCallback callback = {});
    // Four texts of the same type stand in a row, so a swapped pair compiles without complaint:
    // id, user name, display name, e-mail address. The callback comes first because none of them
    // has a default.
    Engine::Routine FindPlayerAsync(FindPlayerCallback callback, std::string playFabID, std::string username, std::string displayName, std::string email);
    Engine::Routine GetPlayFabIDsFromKongIDsAsync(std::vector<std::string> kongIDs, GetPlayFabIDsFromKongIDsCallback callback = {});
    // Answers none on failure, whereas RequestCurrentTime() answers the zero time.
    Engine::Routine GetServerTime(GetTimeCallback callback);
    // Returns no routine, so the caller has nothing to run, unlike with GetServerTime(). Check for
    // the zero time before using the answer in a calculation, or a failed request looks like a
    // date far in the past.
    void RequestCurrentTime(Hexling::Core::Time::RequestTimeCallback callback) override;   // the server's time, or the zero time

    // ---- leaderboards ------------------------------------------------------------------------
    Engine::Routine SubmitScoreAsync(std::string leaderboardName, int score, SubmitScoreCallback callback = {});
    // Positions count from 0: a start of 10 with a maxCount of 10 asks for the eleventh to the
    // twentieth place. Without a version the current one is meant.
    Engine::Routine GetLeaderboardAsync(std::string leaderboardName, int startingPosition, int maxCount, std::optional<int> leaderboardVersion,
                                        GetLeaderboardCallback callback = {});
    // Has no starting position, because the entries are chosen around the player's own place.
    Engine::Routine GetLeaderboardAroundPlayerAsync(std::string leaderboardName, int maxCount, std::optional<int> leaderboardVersion,
                                                    GetLeaderboardAroundPlayerCallback callback = {});
    // The two friend sources are plain bools here, so each call has to decide, while
    // GetFriendsListAsync() also accepts none.
    Engine::Routine GetFriendLeaderboardAsync(std::string leaderboardName, int startingPosition, int maxCount, std::optional<int> leaderboardVersion,
                                              bool includeFacebookFriends, bool includeSteamFriends, GetFriendLeaderboardCallback callback = {});
    Engine::Routine GetFriendLeaderboardAroundPlayerAsync(std::string leaderboardName, int maxCount, std::optional<int> leaderboardVersion,
                                                          bool includeFacebookFriends, bool includeSteamFriends,
                                                          GetFriendLeaderboardAroundPlayerCallback callback = {});

    // ---- inventory and catalogue ---------------------------------------------------------------
    Engine::Routine GetInventoryAsync(GetInventoryCallback callback = {});
    // The items half of what GetInventoryAsync() answers, for callers with no use for the
    // currencies.
    Engine::Routine GetInventoryItemsAsync(GetInventoryItemsCallback callback = {});
    // The other half: amounts by currency code. A missing code is not an error, so look it up
    // instead of assuming that it is there.
    Engine::Routine GetInventoryCurrenciesAsync(GetInventoryCurrencyCallback callback = {});
    // Answers the uses left on that instance: taking 2 from an item with 5 uses gives 3, and 0
    // means that it is used up. A failure gives none, so do not read none as 0.
    Engine::Routine ConsumeInventoryItemAsync(std::string itemInstanceID, int consumeCount, ConsumeInventoryItemCallback callback = {});
    // None stands for the title's default catalogue.
    Engine::Routine GetCatalogueItemsAsync(std::optional<std::string> catalogue, GetCatalogueItemsCallback callback = {});
    // Looks only at catalogues already stored and sends nothing. The item is returned as a copy,
    // so it stays valid when the catalogue is stored anew, but it does not follow later changes.
    std::optional<CatalogItem> FindCatalogueItem(const std::string& itemID, const std::optional<std::string>& catalogueID = std::nullopt) const;

    // The call frame every operation runs: send, wait, answer once. onSuccess and
    // onError log and update caches; the frame reports errors to onErrorOccured first.
    template <class Result, class Request>
    static Engine::Routine Frame(std::shared_ptr<VuPlayFabClient> self, std::string call, Request request, std::function<void(const Result&)> onSuccess,
                                 std::function<void(const PlayFabError&)> onError);

private:
    // Private, so that clients come from Create() and are owned by a shared pointer. Operations
    // call shared_from_this(), which throws for a client without such an owner.
    explicit VuPlayFabClient(std::string titleID);

    // Declared only, which is enough to name it as a parameter below; its definition has to come
    // before the body of SignInFrame().
    struct SignInKind;
    // Static, with the client passed as a shared pointer, because the routine's frame then owns
    // it: the client cannot be destroyed while a request is under way. A member routine would hold
    // a bare this.
    template <class Request>
    static Engine::Routine SignInFrame(std::shared_ptr<VuPlayFabClient> self, std::string call, Request request, SignInKind kind, PF_LoginAccountCallback callback);
    // Separate from the sign-in frame because the answer differs: a link reports whether the
    // identity is already taken and gives no player id.
    template <class Request>
    static Engine::Routine LinkFrame(std::shared_ptr<VuPlayFabClient> self, std::string call, Request request, std::string success, std::string failure,
                                     PF_LinkAccountCallback callback);
    // Takes no request object and is no template, so the call text tells the unlink operations
    // apart.
    static Engine::Routine UnlinkFrame(std::shared_ptr<VuPlayFabClient> self, std::string call, std::string success, std::string failure,
                                       PF_UnlinkAccountCallback callback);
    void ResetSignInState();

    std::string m_displayName;
    // Set by the constructor and without a setter, so a client belongs to one title for life. It
    // reaches the library only together with a ticket, in ApplyPlayFabCredentials().
    std::string m_titleID;
    // Empty means no session; isLoggedIn() is built on that, so clearing this text is what logs
    // the client out.
    std::string m_authenticationToken;
    // Can be present without a ticket, as after Logout(). Change it through setPlayFabID(), or
    // HexlingID and the listeners miss the change.
    std::optional<std::string> m_playFabID;
    std::vector<FriendInfo> m_friends;
    // One store for each of the four leaderboard views, so loading one does not overwrite another.
    std::optional<std::vector<PlayerLeaderboardEntry>> m_leaderboard;
    std::optional<std::vector<PlayerLeaderboardEntry>> m_leaderboardAroundUser;
    std::optional<std::vector<PlayerLeaderboardEntry>> m_friendLeaderboard;
    std::optional<std::vector<PlayerLeaderboardEntry>> m_friendLeaderboardAroundUser;
};

} // namespace Hexling::Unity

#include "backend/client/VuPlayFabClientFrame.h"
