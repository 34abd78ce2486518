// The simple sequence controller.
//   Base            SetPreferredState, Terminate, Restart
//   Start           Initialize, SetupClips, ShouldSetupSequenceClipInit
//   Clip events     OnClipReady, OnClipCancelled, OnClipFinished, OnEnterForeground
//   Progress        Save, Restart, Terminate, RebuildViewerData
#include "frontend/sequences/SimpleSequenceController.h"

#include <algorithm>
#include <stdexcept>

#include "core/events/VuEvents.h"
#include "core/reflection/TypeRegistry.h"
#include "frontend/sequences/VuSequenceManager.h"
#include "persistence/liveops/LiveOpsStatement.h"
#include "persistence/save/VuSaveSystem.h"

namespace Pemble::Unity::Experimental {

using Hexling::Core::HashedString;
using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;

namespace {

std::string Bold(const std::string& id) { return "<b>" + id + "</b>"; }

// The lambda runs while the program's static objects are built, so the type name is known to the
// manager before any code looks it up by name.
const bool kRegistered = [] {
    VuSequenceManager::RegisterControllerType("SimpleSequenceController", [] { return std::make_unique<SimpleSequenceController>(); });
    return true;
}();

// Takes its own copy to lower-case, so "True" and "TRUE" both match, while "1" or " true" does
// not. The unsigned char parameter matters: std::tolower is undefined for negative values, which a
// plain char can hold.
bool IsTrueText(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text == "true";
}

}  // namespace

// ---- base ----

void BaseSequenceController::SetPreferredState(SequenceState state) {
    // The field is written before the handlers run, so a handler that reads preferredState() sees
    // the new value. Setting the same state again still calls them.
    m_preferredState = state;
    const auto handlers = m_onStateChanged;   // a handler may clear the list
    for (const auto& handler : handlers) handler(state);
}

void BaseSequenceController::Terminate() {
    // Invalid is announced before the list is cleared; the other way round, the handlers would not
    // hear of the termination.
    SetPreferredState(SequenceState::Invalid);
    ClearStateChanged();
}

void BaseSequenceController::Restart() { throw std::logic_error("Restarting is not supported by this sequence controller"); }

// ---- start ----

SimpleSequenceController::~SimpleSequenceController() = default;

// Chooses the starting state in a fixed order: a stored completion wins over a stored expiry, both
// win over the live-ops command, and clips are built when none of these applies. An already ended
// sequence thus gets no clips.
void SimpleSequenceController::Initialize() {
    (void)kRegistered;
    SetPreferredState(SequenceState::Inactive);
    initData = GetInitData<SimpleSequenceControllerData>();
    auto manager = VuSequenceManager::Get();
    const HashedString id(m_init.id);
    auto statement = Hexling::Core::LiveOps::LiveOpsStatement::last;
    if (manager && manager->GetControllerPersistentFlagValue(id, HashedString(PERSISTENT_FLAG_IS_COMPLETED))) {
        SetPreferredState(SequenceState::Completed);
    } else if (manager && manager->GetControllerPersistentFlagValue(id, HashedString(PERSISTENT_FLAG_IS_EXPIRED))) {
        SetPreferredState(SequenceState::Expired);
    } else if (statement && statement->HasDashboardCommand(LIVE_OPS_COMMAND_CLEAR_SEQUENCES)) {
        // Storing the flag makes later runs take the first branch even when the command is no
        // longer sent. The command is acknowledged after the sequence has been marked.
        if (manager) manager->SetControllerPersistentFlagValue(id, HashedString(PERSISTENT_FLAG_IS_COMPLETED), true);
        SetPreferredState(SequenceState::Completed);
        statement->RequestAcknowledgement(LIVE_OPS_COMMAND_CLEAR_SEQUENCES);
    } else {
        SetupClips();
    }
    // Done after the whole queue is built. The check covers the ended branches, a body without
    // clips, and a SetupClips that terminated the sequence.
    if (auto* primary = primaryClip()) primary->SetClipAsPrimary();
}

bool SimpleSequenceController::IsEnded() const {
    return m_preferredState == SequenceState::Invalid || m_preferredState == SequenceState::Expired ||
           m_preferredState == SequenceState::Completed;
}

void SimpleSequenceController::SetupClips() {
    SetPreferredState(SequenceState::Inactive);
    // Empty when the body could not be deserialized; GetInitData has then logged the error, and
    // the sequence stays Inactive without clips.
    if (!initData) return;
    for (const auto& record : initData->clipInits) {
        if (ShouldSetupSequenceClipInit(record)) {
            auto clip = SimpleSequenceClip::CreateClip(record.typeName);
            if (!clip) {
                VuLogger::LogError(VuSequenceManager::LOG_CATEGORY, "Could not create clip `" + record.id + "` with type `" + record.typeName +
                                                                        "` for sequence `" + m_init.id + "`. Stopping sequence");
                // One unknown clip type gives up the whole sequence: the clips queued before it
                // are terminated too, and the remaining records are not looked at.
                Terminate();
                return;
            }
            // Everything is in place before Initialize: the record, the callbacks and the queue
            // entry. A clip that reports Ready from inside Initialize would otherwise be ignored,
            // because OnClipReady compares it with the head of the queue.
            clip->init = record;
            SimpleSequenceClip* raw = clip.get();
            raw->onClipReady.push_back([this, raw] { OnClipReady(raw); });
            raw->onClipCancelled.push_back([this, raw] { OnClipCancelled(raw); });
            raw->onClipFinished.push_back([this, raw] { OnClipFinished(raw); });
            m_clips.push_back(std::move(clip));
            raw->Initialize();
        }
        // A clip's Initialize or a state handler may already have ended the sequence, for example
        // by a cancelled first clip. Adding more clips would then fill a dead queue.
        if (IsEnded()) return;
    }
}

// A clip without a stored flag is set up, and so is every clip when there is no manager. A flagged
// clip is left out on a normal start, but comes back on a replay unless its metadata has
// "shouldSkipOnReplay" set to true in any letter case.
bool SimpleSequenceController::ShouldSetupSequenceClipInit(const SimpleSequenceClipInit& record) const {
    auto manager = VuSequenceManager::Get();
    const bool passed = manager && manager->GetControllerPersistentFlagValue(HashedString(m_init.id), HashedString(record.id));
    if (!passed) return true;
    if (!isReusingCompleteClips) return false;
    const auto it = record.metadata.find("shouldSkipOnReplay");
    return it == record.metadata.end() || !IsTrueText(it->second);
}

// ---- clip events ----

void SimpleSequenceController::OnClipReady(SimpleSequenceClip* clip) {
    // A clip further back may become Ready early. Nothing is lost by ignoring it, since
    // OnClipFinished looks at its state once it reaches the head.
    if (clip != primaryClip()) return;
    if (isInForeground) {
        clip->StartClip();
        return;
    }
    // The clip is not started here; OnEnterForeground does that once the request is granted.
    SetPreferredState(SequenceState::Foreground);
    VuLogger::Debug(VuSequenceManager::LOG_CATEGORY, "Requesting sequence move to foreground `" + Bold(m_init.id) + "`");
}

void SimpleSequenceController::OnEnterForeground() {
    BaseSequenceController::OnEnterForeground();
    // A primary clip that is not Ready yet is left alone: isInForeground is now set, so
    // OnClipReady will start it directly.
    if (auto* primary = primaryClip(); primary && primary->state == SimpleSequenceClip::State::Ready) primary->StartClip();
}

void SimpleSequenceController::OnClipCancelled(SimpleSequenceClip* clip) {
    if (clip != primaryClip()) return;
    // Copied first because the state handler may terminate this controller; after the state change
    // only local values are used.
    const std::string id = m_init.id;
    SetPreferredState(SequenceState::Expired);
    if (auto manager = VuSequenceManager::Get()) manager->SetControllerPersistentFlagValue(HashedString(id), HashedString(PERSISTENT_FLAG_IS_EXPIRED), true);
    VuLogger::Debug(VuSequenceManager::LOG_CATEGORY, "Cancelled sequence `" + Bold(id) + "`");
}

void SimpleSequenceController::OnClipFinished(SimpleSequenceClip* clip) {
    if (clip != primaryClip()) {
        VuLogger::LogError("DID NOT SEND EVENT: " + m_init.id);
        return;
    }
    // Everything needed later is read before the clip is terminated and leaves the queue.
    auto manager = VuSequenceManager::Get();
    const HashedString id(m_init.id);
    const std::string clipID = clip->init.id;
    const bool saveSequence = clip->init.saveSequence;
    clip->Terminate();
    m_retired.push_back(std::move(m_clips.front()));   // still on the call stack: freed later
    m_clips.pop_front();
    // Read before the completion flag is written below. On the first run the last clip therefore
    // still reports isFirstTime as true, and on a replay as false.
    const bool wasCompleted = manager && manager->GetControllerPersistentFlagValue(id, HashedString(PERSISTENT_FLAG_IS_COMPLETED));
    if (manager) manager->SetControllerNonPersistentFlagValue(id, HashedString(clipID), true);
    // Comes after the pop, so that Save counts the clip that just finished as passed.
    if (saveSequence) Save();
    else if (m_clips.empty()) VuLogger::LogError(VuSequenceManager::LOG_CATEGORY, "The sequence `" + Bold(m_init.id) + "` has just completed but it has unsaved clips");

    const std::string sequenceID = m_init.id;
    if (auto* next = primaryClip()) {
        next->SetClipAsPrimary();
        // The new primary clip may finish inside SetClipAsPrimary. The nested OnClipFinished has
        // then moved the queue on and chosen the state, and this outer call must not overrule it.
        if (next == primaryClip()) {
            // A Ready clip starts at once in the foreground or asks for it; a Running clip needs
            // no change; in any other state the sequence goes to the background until the clip
            // reports Ready.
            if (next->state != SimpleSequenceClip::State::Ready) {
                if (next->state != SimpleSequenceClip::State::Running) {
                    SetPreferredState(SequenceState::Background);
                    VuLogger::Debug(VuSequenceManager::LOG_CATEGORY, "Requesting sequence move to background `" + Bold(sequenceID) + "`");
                }
            } else if (isInForeground) {
                next->StartClip();
            } else {
                SetPreferredState(SequenceState::Foreground);
            }
        }
    } else {
        SetPreferredState(SequenceState::Completed);
        if (manager) manager->SetControllerPersistentFlagValue(id, HashedString(PERSISTENT_FLAG_IS_COMPLETED), true);
        VuLogger::Debug(VuSequenceManager::LOG_CATEGORY, "Completed sequence `" + Bold(sequenceID) + "`");
    }
    // Sent last, when the queue and state are settled. If the next clip finished in a nested call,
    // its event goes out before this one.
    VuEvents::DispatchEventWithNamedParameters(EVENT_CLIP_COMPLETED, PARAM_CLIP_ID, clipID, PARAM_SEQUENCE_ID, sequenceID,
                                               PARAM_IS_FIRST_TIME, !wasCompleted);
}

// ---- progress ----

void SimpleSequenceController::Save() {
    auto manager = VuSequenceManager::Get();
    if (manager && initData) {
        const std::size_t total = initData->clipInits.size();
        const std::size_t queued = m_clips.size();
        // Flags as many records, from the start of the list, as are no longer queued: with five
        // records and two queued clips, records 0, 1 and 2. Adding on the left avoids an unsigned
        // subtraction that could wrap.
        for (std::size_t i = 0; i + queued < total; ++i)
            manager->SetControllerPersistentFlagValue(HashedString(m_init.id), HashedString(initData->clipInits[i].id), true);
    }
    if (auto save = Hexling::Core::Serialization::VuSaveSystem::instance()) save->Save();
}

void SimpleSequenceController::DisposeAllClips() {
    while (!m_clips.empty()) {
        m_clips.front()->Terminate();
        // Kept instead of destroyed, because termination may come from a callback of the very clip
        // being removed.
        m_retired.push_back(std::move(m_clips.front()));
        m_clips.pop_front();
    }
}

void SimpleSequenceController::Restart() {
    if (!canRestartSequence()) {
        VuLogger::LogError(VuSequenceManager::LOG_CATEGORY, "[SimpleSequenceController] Could not restart sequence \"" + m_init.id + "\" because it is still running");
        return;
    }
    VuLogger::Log(VuSequenceManager::LOG_CATEGORY, "[SimpleSequenceController] Attempting to restart sequence \"" + m_init.id + "\"");
    DisposeAllClips();
    // Apart from the destructor, the one place where retired clips are freed.
    m_retired.clear();
    // Must be set before SetupClips, which would otherwise leave out the clips already flagged.
    // Going through SetupClips instead of Initialize also keeps a stored completion from blocking
    // the replay.
    isReusingCompleteClips = true;
    SetupClips();
    if (auto* primary = primaryClip()) primary->SetClipAsPrimary();
}

void SimpleSequenceController::Terminate() {
    // The base call comes first, so state changes made while the clips shut down no longer reach
    // the handlers registered before.
    BaseSequenceController::Terminate();
    DisposeAllClips();
}

void SimpleSequenceController::RebuildViewerData() {
    m_viewerSubtitle = primaryClip() ? primaryClip()->init.id : std::string();
    if (m_clips.empty()) {
        m_viewerDescription = "No active clips";
        return;
    }
    m_viewerDescription.clear();
    for (const auto& clip : m_clips) m_viewerDescription += clip->init.id + " : " + SimpleSequenceClip::ToString(clip->state) + "\n";
}

}  // namespace Pemble::Unity::Experimental
