// The profile as a module: construction, the load cycle at start-up, the event listeners,
// the restart, and the adapter through which the card model reads the profile.
//   1. card model adapter   2. construction   3. load cycle   4. listeners   5. restart
#include "profile/PlayerInfo.h"
#include "engine/frame/Runtime.h"

#include <algorithm>

#include "cards/CardInstance.h"
#include "cards/CharacterManager.h"
#include "backend/client/VuPlayFabClient.h"
#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "core/time/VuTimeMonitor.h"
#include "core/unity/UnityTimeMonitor.h"
#include "core/events/EventParamsInfo.h"
#include "core/events/VuEvents.h"
#include "core/reflection/TypeRegistry.h"
#include "engine/frame/Routine.h"
#include "engine/scene/Scene.h"
#include "persistence/abtests/VuABManager.h"
#include "persistence/save/VuDiskSaveDestination.h"
#include "profile/SaveResolver.h"
#include "persistence/save/VuSaveSystem.h"
#include "profile/ProfileSeams.h"
#include "profile/ReferralService.h"
#include "rules/tuning/VuStaticVariables.h"

ZEPH_REGISTER_TYPE(Zeph::PlayerInfo, "Zeph.PlayerInfo",
                   Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::IDisposable>{});

namespace Zeph {

using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;
using Hexling::Core::Serialization::VuSaveSystem;

// ---- 1. card model adapter -----------------------------------------------------------------

class PlayerInfo::CardModelAdapter : public ICardModelProfile {
public:
    // The adapter keeps a reference to the profile that owns it, so its answers follow the
    // profile's current state and it must not be used after the profile is destroyed.
    explicit CardModelAdapter(PlayerInfo& owner) : m_owner(owner) {}
    int playerLevel() const override { return m_owner.playerLevel(); }
    // Ownership depends on the card id alone; the second argument is ignored.
    bool IsCardOwned(const std::string& cardID, int) const override { return m_owner.HasCard(cardID); }
    std::vector<std::shared_ptr<CardInstance>> GetOwnedCards() const override { return m_owner.cardInventory; }
    // Looks up the paragon first and the team's entry inside it second. A miss at either step
    // means no experience yet, so the answer is 0 and no entry is created.
    int GetTeamProficiencyExperience(const std::string& paragonID, CardTeam team) const override {
        const auto paragon = m_owner.paragonProficiencyExperience.find(paragonID);
        if (paragon == m_owner.paragonProficiencyExperience.end()) return 0;
        const auto teamName = Hexling::Core::Json::EnumName(team);
        // The inner map is keyed by the team's enum name. A value without a name is looked up by
        // its number as text.
        const auto found = paragon->second.find(teamName ? std::string(*teamName) : std::to_string(static_cast<int>(team)));
        return found == paragon->second.end() ? 0 : found->second;
    }
    int GetParagonLevel(const std::string& paragonID) const override {
        const auto found = m_owner.paragonsOwned.find(paragonID);
        // The level is at least 1: a paragon the player does not own gives 1, and so does a stored
        // 0.
        return found == m_owner.paragonsOwned.end() ? 1 : std::max(1, found->second);
    }
    std::vector<int> proficiencyExperience() const override {
        // Without the tuning table, or without this list in it, the caller gets an empty vector
        // and must not index it blindly.
        if (!Pemble::Core::VuStaticVariables::exists()) return {};
        return (*Pemble::Core::VuStaticVariables::instance()).GetList<int>("proficiencyExperience").value_or(std::vector<int>{});
    }
    std::vector<std::string> DeckInUseCardIDs() const override {
        std::vector<std::string> ids;
        // No deck in use, or an id that matches no deck, gives an empty list. Slots without a card
        // or without card data are skipped, so the result can be shorter than the deck and its
        // indexes need not match the slots.
        if (const auto* deck = m_owner.currentDeckInUse ? m_owner.FindDeck(*m_owner.currentDeckInUse) : nullptr)
            for (const auto& card : deck->cards)
                if (card && card->data()) ids.push_back(card->data()->id);
        return ids;
    }
    // Const here covers only the adapter: the method writes to the profile through the reference.
    void MarkHQDialogSeen() const override { m_owner.hasSeenHQDialog = true; }

private:
    PlayerInfo& m_owner;
};

// ---- 2. construction -----------------------------------------------------------------------

PlayerInfo::PlayerInfo()
    : SecureWallet(std::make_shared<Wallet>()),
      m_savableRegistration(static_cast<ISavableSystem*>(this), [](ISavableSystem*) {}) {
    delayedCurrenciesForWalletWidget.dispatchesEvents = true;
    m_cardModelAdapter = std::make_unique<CardModelAdapter>(*this);
    // The adapter is built first because the seam is handed a reference to it. The token is stored
    // as a member and so lives as long as the profile.
    m_cardModelToken = CardModelSeams::profile().Install(*m_cardModelAdapter);
}

PlayerInfo::~PlayerInfo() {
    // The load callback, the event listeners and the tasks all work on this object, so each is
    // detached here; one left behind would run on a destroyed profile. The save system is asked
    // for only if it still exists.
    if (m_loadCompletedId && VuSaveSystem::exists()) (*VuSaveSystem::instance()).RemoveLoadCompleted(*m_loadCompletedId);
    VuEvents::RemoveListener(*this);
    if (auto* runtime = Engine::Runtime::Current()) {
        for (const auto& task : m_pvpUploadTasks) runtime->StopRoutine(task);
        for (const auto& task : m_restoreTasks) runtime->StopRoutine(task);
    }
}

// Builds the list on the first call and returns the same vector afterwards, so the reference stays
// valid. It holds the primes from 701 to 997 in ascending order.
const std::vector<int>& PlayerInfo::primesForUniformRandomizers() {
    static const std::vector<int> primes = [] {
        std::vector<int> found;
        for (int n = 701; n < 1000; ++n) {
            bool prime = true;
            // Trial division up to the square root, which for this range means divisors up to 31.
            // 703 drops out at 19, since 19 * 37 = 703.
            for (int d = 2; d * d <= n && prime; ++d) prime = n % d != 0;
            if (prime) found.push_back(n);
        }
        return found;
    }();
    return primes;
}

// Maps save format numbers to the methods that read them. There is one way to save, the current
// format, but several to load. A new save format needs its entry here, and the format it replaces
// must keep one so that existing saves stay readable.
void PlayerInfo::DeclareVersionedMethods(Hexling::Core::Serialization::VersionedMethodTable& table) {
    using Hexling::Core::Serialization::VersionedLoadMethod;
    using Hexling::Core::Serialization::VersionedSaveMethod;
    table.Save(VersionedSaveMethod(SAVE_FORMAT_VERSION), "SaveActiveVersion", this, &PlayerInfo::SaveActiveVersion);
    // These two formats share one loader, so LoadActiveVersion has to cope with saves of both.
    table.Load({VersionedLoadMethod(SAVE_FORMAT_VERSION), VersionedLoadMethod(VERSION_0_7_0_SAVE_FORMAT)},
               "LoadActiveVersion", this, &PlayerInfo::LoadActiveVersion);
    table.Load({VersionedLoadMethod(VERSION_0_6_0_SAVE_FORMAT)}, "Load060", this, &PlayerInfo::Load060);
    table.Load({VersionedLoadMethod(VERSION_0_5_0_SAVE_FORMAT)}, "Load050", this, &PlayerInfo::Load050);
    // The beta formats come as lists, and each format gets its own entry for the same clearing
    // loader.
    for (auto format : betaSaveFormats050())
        table.Load(VersionedLoadMethod(format), "LoadAndClearBetaSave050", this, &PlayerInfo::LoadAndClearBetaSave050);
    for (auto format : betaSaveFormats010())
        table.Load(VersionedLoadMethod(format), "LoadAndClearBetaSave010", this, &PlayerInfo::LoadAndClearBetaSave010);
}

void PlayerInfo::Save(VuSavingContext& context) {
    // The helper picks the method by format and exists only after ConfigureAndLoadSave. Before
    // that, the current format is used directly.
    if (serializationHelper) serializationHelper->Save(context);
    else SaveActiveVersion(context);
}

void PlayerInfo::Load(VuLoadingContext& context) {
    // Comes before any reading, because a load can be followed by a second, clearing pass and
    // values of the first must not remain in the profile.
    ResetForLoadPass();
    if (serializationHelper) serializationHelper->Load(context);
    else LoadActiveVersion(context);
}

// Handles a save whose format has no load method. A format above the current one is kept and
// saving is locked, so the newer data is not overwritten. Any other unknown format is marked for
// clearing. Both cases raise the critical error event and show the player a popup.
void PlayerInfo::OnUnableToLoad(VuLoadingContext& context) {
    const auto format = static_cast<long long>(context.saveFormatVersion());
    std::string reason, title, description;
    if (format > SAVE_FORMAT_VERSION) {
        VuLogger::LogErrorFormat("Serialization", "The save format is too new for this version. Saving is disabled to protect data. Save: {0}, Current: {1}",
                                 format, static_cast<long long>(SAVE_FORMAT_VERSION));
        // Static, so that repeated failures use the same lock object.
        static const Hexling::Core::NamedLock unknownFormat("UnknownSaveFormat");
        if (VuSaveSystem::exists()) VuSaveSystem::instance()->saveLock().Lock(unknownFormat);
        reason = "The save is too new for this app version to handle";
        title = "save_too_new_title";
        description = "save_too_new_desc";
    } else {
        reason = "The save format is lower than the current version but it is not known. Clearing save. Save: " + std::to_string(format) +
                 ", Current: " + std::to_string(SAVE_FORMAT_VERSION);
        VuLogger::LogError("Serialization", reason);
        // This result makes CompleteLoadCallback return early, so start-up keeps waiting until a
        // later pass reports success or hands over no context.
        context.loadResult = VuLoadingContext::LoadResult::ErrorOccuredClearSave;
        title = "save_unknown_version_title";
        description = "save_unknown_version_desc";
    }
    // The save system keeps the unreadable file aside before the clearing pass replaces it.
    VuEvents::DispatchEventWithNamedParameters(VuSaveSystem::EVENT_CRITICAL_ERROR, std::string("errorKind"), std::string("PLAYERINFO_LOAD_FAILED"),
                                               std::string("errorReason"), reason);
    // The popup is opened from a task rather than from inside the load call. The map fills the
    // placeholders of the popup's texts.
    StartTask(ShowSaveTooNewError(title, description,
                                  {{"currentVersion", Hexling::Core::HexlingConstants::gameVersion().ToString("x.y.z")},
                                   {"saveVersion", context.gameVersion().value_or("")},
                                   {"currentFormat", std::to_string(SAVE_FORMAT_VERSION)},
                                   {"saveFormat", std::to_string(format)}}),
              "PlayerInfo.ShowSaveTooNewError");
}

// The parameters are taken by value because the routine's frame outlives the caller's temporaries.
Engine::Routine PlayerInfo::ShowSaveTooNewError(std::string title, std::string description, std::map<std::string, std::string> replacements) {
    replacements["title"] = std::move(title);
    replacements["description"] = std::move(description);
    SpawnSaveProblemPopup("ui_simple_okay_popup", replacements);
    co_yield nullptr;
}

void PlayerInfo::StartTask(Engine::Routine routine, const char* name) {
    auto* runtime = Engine::Runtime::Current();
    // Without a runtime the routine is dropped, and the log entry is the only trace of it.
    if (!runtime) {
        VuLogger::LogErrorFormat("Serialization", "[PlayerInfo] No runtime runs the profile's task \"{0}\"", std::string(name));
        return;
    }
    // Finished handles are removed before a new one is added, so the list does not grow with each
    // task and the destructor has only recent ones to stop.
    std::erase_if(m_restoreTasks, [](const Engine::RoutineHandle& task) { return !task.isRunning(); });
    m_restoreTasks.push_back(runtime->StartRoutine(std::move(routine), name));
}

void PlayerInfo::OnUnableToValidateSave(const EventParamsInfo& parameters) {
    if (hasSeenSaveErrorScreen) return;
    // Stays quiet while retries remain: attempt 2 of 3 returns here, attempt 3 of 3 shows the
    // popup. If both parameters are missing, 0 < 0 is false and the popup is shown as well.
    if (parameters.GetParameter<int>("attemptNumber", 0) < parameters.GetParameter<int>("maximumAttempts", 0)) return;
    if (const auto* popups = ProfileSeams::popups().get())
        popups->Spawn("ui_simple_okay_popup", {{"title", "save_error_title"}, {"description", "save_error_description"}});
    hasSeenSaveErrorScreen = true;
}

// ---- 3. load cycle -------------------------------------------------------------------------

void PlayerInfo::ConfigureAndLoadSave() {
    // The helper and its failure hook must be in place before the Load at the end of this method,
    // because the profile's Load goes through them.
    serializationHelper = std::make_unique<Hexling::Core::Serialization::VuSerializationHelper>(this);
    serializationHelper->saveVersionFormat = Hexling::Core::Version(SAVE_FORMAT_VERSION);
    serializationHelper->onUnableToLoad = [this](VuLoadingContext& context) { OnUnableToLoad(context); };

    try {
        settingsController.localSettings =
            std::make_shared<Hexling::Unity::Serialization::VuPlayerPrefsPersistentTable>(LOCAL_SETTINGS_KEY);
    } catch (const std::exception& failure) {
        VuLogger::LogException(failure);
        VuLogger::LogError("[PlayerInfo] The local settings could not be read; they start empty");
        settingsController.localSettings.reset();
    }
    if (!settingsController.localSettings) {
        // The constructor reports an unreadable map after it emptied the table; build one anyway.
        try {
            settingsController.localSettings =
                std::make_shared<Hexling::Unity::Serialization::VuPlayerPrefsPersistentTable>(LOCAL_SETTINGS_KEY);
        } catch (const std::exception&) {
        }
    }
    // Still checked, because the second attempt can fail too and leave the pointer null.
    if (settingsController.localSettings) settingsController.localSettings->SetBool(Hexling::Core::HashedString("isCreated"), true);

    auto& saveSystem = *VuSaveSystem::GetOrConstruct();
    settingsController.cloudSettings = Hexling::Core::Serialization::VuSaveSystemPersistentTable::Create(CLOUD_SETTINGS_KEY);
    saveSystem.saveFormatVersion = SAVE_FORMAT_VERSION;
    saveSystem.localSaveSource = std::make_shared<Hexling::Unity::Serialization::VuDiskSaveDestination>();
    // Both registrations are guarded, so calling this again does not add the same system twice.
    if (!saveSystem.IsSystemRegistered(settingsController.cloudSettings.get()))
        saveSystem.RegisterSystem(settingsController.cloudSettings);
    // m_savableRegistration is a shared pointer to this object with a deleter that does nothing.
    // The save system can hold it without ever destroying the profile.
    if (!saveSystem.IsSystemRegistered(this)) saveSystem.RegisterSystem(m_savableRegistration);
    saveSystem.saveResolver = std::make_shared<SaveResolver>();
    // Added before Load, so that a load which completes within the call is still reported.
    m_loadCompletedId = saveSystem.AddLoadCompleted([this](const std::shared_ptr<VuLoadingContext>& context) { CompleteLoadCallback(context); });
    // Comes after the source, the systems, the resolver and the callback are set: from here on the
    // save system may work with them.
    saveSystem.isReady = true;
    saveSystem.Load();
}

// Runs at the end of each load pass and decides whether start-up may go on. Clearing isLoadingSave
// is what releases LoadModule from its first wait.
void PlayerInfo::CompleteLoadCallback(const std::shared_ptr<VuLoadingContext>& context) {
    if (!context) {
        // Even the clearing pass failed: go on with the empty profile the pass left, and keep
        // saving locked (the save system holds its own lock) so nothing overwrites the save.
        isSavingLocked = true;
        isLoadingSave = false;
        VuLogger::LogError("[PlayerInfo] The save could not be loaded or cleared; playing with an empty profile and saving is disabled for this run");
        return;
    }
    // A pass that ended in an error leaves isLoadingSave true, so LoadModule goes on waiting for
    // the next pass.
    if (context->loadResult != VuLoadingContext::LoadResult::Successful) return;
    isLoadingSave = false;
    RestoreMigrationDataWhenReady();
    if (m_saveClearedLetterDue) {
        // Reset before the letter is created, so one cleared save brings one letter even if
        // another load completes later.
        m_saveClearedLetterDue = false;
        CreateSaveClearedLetter();
    }
    // Also when the game starts straight into a battle, before any main scene opens.
    if (!hasSeenHQDialog && IsContentUnlocked(CharacterManager::TUTORIAL_CONTENT_HQ_KEY, true)) {
        if (auto* art = ProfileSeams::cardArt().get()) art->CheckForBundles();
    }
}

// Only the profile's own save-problem popups hold the start-up: an okay popup of another
// caller must not keep the module waiting.
bool PlayerInfo::IsSaveProblemPopupOpen() const {
    const auto* popups = ProfileSeams::popups().get();
    // Without a popup service nothing can be open, and answering true would hold the start-up for
    // good.
    if (!popups) return false;
    for (const auto& id : m_spawnedSaveProblemPopups) {
        if (popups->IsPopupSpawned(id)) return true;
    }
    return false;
}

void PlayerInfo::SpawnSaveProblemPopup(const std::string& prototypeID, const std::map<std::string, std::string>& arguments) {
    const auto* popups = ProfileSeams::popups().get();
    if (!popups) return;
    // The id is remembered so that IsSaveProblemPopupOpen can ask about it. A popup spawned past
    // this method is not recorded by it.
    m_spawnedSaveProblemPopups.insert(prototypeID);
    popups->Spawn(prototypeID, arguments);
}

// Loads the save, waits for it, and only then connects the profile to events and to the backend.
// The order matters: the handlers and AwardExperience work on loaded values, and on an empty
// profile they would act on defaults.
Engine::Routine PlayerInfo::LoadModule(Hexling::Core::LoadModuleContext& context) {
    ConfigureAndLoadSave();
    auto loaded = Engine::WaitUntil([this] { return !isLoadingSave; });
    co_yield loaded;
    // The callback served only the start-up load. Once it is removed, a later load does not run
    // CompleteLoadCallback again.
    if (m_loadCompletedId && VuSaveSystem::exists()) (*VuSaveSystem::instance()).RemoveLoadCompleted(*m_loadCompletedId);
    m_loadCompletedId.reset();
    RegisterEventListeners();
    // The check needs an initialised referral client. If it is not ready yet, the check waits for
    // the client's event instead.
    if (auto* referrals = ReferralService::client().get(); referrals && referrals->isInitialized()) {
        ReferralService::CheckForReferralAttribution();
    } else {
        VuEvents::RegisterEventListener("GETSOCIAL_SDK_INITIALIZED", *this, [] { ReferralService::CheckForReferralAttribution(); });
    }
    ConnectBackendClient();
    // Called once for the balances that came with the save, then again on every currency update.
    AwardExperience();
    VuEvents::RegisterEventListener("currencyUpdated", *this, [this] { AwardExperience(); });
    // A save-problem popup is opened by a task, so it may not be there yet when the load ends. The
    // short pause lets it appear before the wait below looks for it.
    auto settle = Engine::WaitForSecondsRealtime(0.2f);
    co_yield settle;
    auto popupsGone = Engine::WaitWhile([this] { return IsSaveProblemPopupOpen(); });
    co_yield popupsGone;
    context.isSuccessful = true;
}

// The backend client's display-name notification keeps the stored name current, and the
// client is the time source of the game's time monitor.
void PlayerInfo::ConnectBackendClient() {
    const auto client = Hexling::Unity::VuPlayFabClient::last();
    if (!client) return;
    // The listener captures this object, and the returned token is kept as a member for as long as
    // the profile lives.
    m_displayNameToken = client->AddDisplayNameChangedListener(
        [this](const std::string& oldDisplayName, const std::string& newDisplayName) { OnDisplayNameChanged(oldDisplayName, newDisplayName); });
    if (auto* monitor = Hexling::Unity::UnityTimeMonitor::Get())
        monitor->setTimeMonitor(Hexling::Core::Time::VuTimeMonitor::Create(client));
}

// ---- 4. listeners --------------------------------------------------------------------------

void PlayerInfo::RegisterEventListeners() {
    // All listeners are registered with this object as their owner, which lets the destructor
    // remove them with a single call.
    VuEvents::RegisterEventListener("tutorialEnableSave", *this, [this] { OnTutorialEnableSave(); });
    VuEvents::RegisterEventListener("tutorialDisableSave", *this, [this] { OnTutorialDisableSave(); });
    VuEvents::RegisterEventListener("unlockTutorialContent", *this, [this](const EventParamsInfo& parameters) { OnUnlockTutorialContent(parameters); });
    VuEvents::RegisterEventListener("temporarilyLockContent", *this, [this](const EventParamsInfo& parameters) { OnTemporarilyLockContent(parameters); });
    VuEvents::RegisterEventListener("unlockTemporaryContent", *this, [this] { OnUnlockTemporaryContent(); });
    // A tutorial that completes without opening what it closed for a while still opens it:
    // otherwise those features stay shut until the next start of the game.
    VuEvents::RegisterEventListener("sequencePersistentFlagChanged", *this, [this](const EventParamsInfo& parameters) {
        // The event reports other flags too. Only "isCompleted" matters, and only while something
        // is still locked.
        if (parameters.GetParameter("flag", "") != "isCompleted" || temporarilyDisabledContent.empty()) return;
        VuLogger::LogFormat("Tutorial", "[PlayerInfo] The sequence \"{0}\" completed with content still locked for a while; unlocking it",
                            parameters.GetParameter("controllerID", ""));
        // The list is emptied before the event goes out, so listeners that ask about the content
        // already find it open. This profile listens to the same event and then meets an empty
        // list.
        temporarilyDisabledContent.clear();
        VuEvents::DispatchEvent("unlockTemporaryContent");
    });
    VuEvents::RegisterEventListener("saveValidationFailed", *this, [this](const EventParamsInfo& parameters) { OnUnableToValidateSave(parameters); });
    VuEvents::RegisterEventListener("rankingSeasonEnds", *this, [this](const EventParamsInfo& parameters) { OnGotSeasonEndTime(parameters); });
    VuEvents::RegisterEventListener("COMPLETEDPURCHASE", *this, [this](const EventParamsInfo& parameters) { OnPurchaseCompleted(parameters); });
    VuEvents::RegisterEventListener("resolveABTest", *this, [this](const EventParamsInfo& parameters) { OnResolveABTest(parameters); });
    VuEvents::RegisterEventListener(EVENT_BYPASS_MAIN_MENU_WITH_MISSION, *this, [this](const EventParamsInfo& parameters) {
        // Get tells a missing parameter from an empty one: an event without the mission id cancels
        // a bypass set earlier, while one that carries it replaces the value.
        const auto* mission = parameters.Get(PARAM_MISSION_ID);
        if (!mission) {
            bypassMenuForMission.reset();
            return;
        }
        bypassMenuForMission = parameters.GetParameter(PARAM_MISSION_ID, "");
    });
    VuEvents::RegisterEventListener("mapSeenWithPopup", *this, [this](const EventParamsInfo& parameters) { OnMapSeenWithPopup(parameters); });
}

// ---- 5. restart ----------------------------------------------------------------------------

void PlayerInfo::RestartGame(bool clearSave) {
    if (VuSaveSystem::exists()) {
        auto& saveSystem = *VuSaveSystem::GetOrConstruct();
        // The save system is marked not ready first, before the data is cleared and the scene
        // changes.
        saveSystem.isReady = false;
        if (clearSave) {
            saveSystem.ClearSaveData(true, true);
            static const Hexling::Core::NamedLock restartLock("RestartGame");
            // Locked only after the clearing, so that the old profile still in memory cannot be
            // written back over the cleared save. This method does not release the lock.
            saveSystem.saveLock().Lock(restartLock);
        }
    }
    if (auto* analytics = ProfileSeams::analytics().get()) analytics->StopClient();
    // Reached with or without a save system. With clearSave false the stored data stays and only
    // the scene is loaded again.
    Engine::SceneManager::LoadScene("Rivida");
}

}  // namespace Zeph
