// The mailbox.
//
//   1. Module and save
//   2. Adding, replacing, removing
//   3. Read and ignore sets
//   4. Listing
//   5. Heartbeat
#include "liveops/mail/VuMailMan.h"

#include <algorithm>

#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "engine/frame/Routine.h"
#include "persistence/save/VuLoadingContext.h"
#include "persistence/save/VuSaveSystem.h"
#include "persistence/save/VuSavingContext.h"
#include "rules/tuning/VuStaticVariables.h"

namespace Hexling::Unity::LiveOps {

using Hexling::Core::DateTime;
using Hexling::Core::Guid;
using Hexling::Core::HashedString;
using Hexling::Core::TimeSpan;
using Hexling::Core::VuEvents;

// The save system calls Save and Load through this small object, held by shared_ptr, and both go
// straight to the mailbox. It keeps a plain reference, so the mailbox must outlive each call.
class VuMailMan::SaveAdapter : public Hexling::Core::Serialization::ISavableSystem {
public:
    explicit SaveAdapter(VuMailMan& owner) : m_owner(owner) {}
    void Save(Hexling::Core::Serialization::VuSavingContext& context) override { m_owner.Save(context); }
    void Load(Hexling::Core::Serialization::VuLoadingContext& context) override { m_owner.Load(context); }

private:
    VuMailMan& m_owner;
};

// ---- 1. Module and save ----------------------------------------------------------

void VuMailMan::Awake() {
    VuBehaviourSingletonModule::Awake();
    // A duplicate that is not the singleton stops here, so it neither registers with the save
    // system nor loads letters.
    if (GetAsIs() != this) return;
    m_saveAdapter = std::make_shared<SaveAdapter>(*this);
    auto saveSystem = Hexling::Core::Serialization::VuSaveSystem::GetOrConstruct();
    saveSystem->RegisterSystem(m_saveAdapter);
    // The save may already have been read before this module woke up. Its context is then still at
    // hand and is applied now, because the registration above came too late for that read.
    if (const auto& context = saveSystem->lastLoadingContext()) Load(*context);
}

void VuMailMan::OnDestroy() {
    m_saveAdapter.reset();
    VuBehaviourSingletonModule::OnDestroy();
}

Engine::Routine VuMailMan::LoadModule(Hexling::Core::LoadModuleContext& context) {
    // Nothing here waits: the module reports success in the same step, and the heartbeat goes on
    // by itself as a separate coroutine.
    StartHeartbeat();
    context.isSuccessful = true;
    co_return;
}

// Ignored letters go out twice: as a plain GUID list, and as a map from the same GUID text to time
// and source. Load treats the list as the truth and the map as optional detail, so both must use
// the same text form of the GUID.
void VuMailMan::Save(Hexling::Core::Serialization::VuSavingContext& context) {
    context.SaveObject(PERSISTENT_LETTERS_KEY, m_persistentLetters);
    std::vector<std::string> ignored;
    std::map<std::string, std::map<std::string, std::string>> details;
    for (const auto& [guid, detail] : m_ignoredLetterGuids) {
        ignored.push_back(guid.ToString());
        // The time is stored in UTC, so the age that PruneIgnoredLetters measures does not depend
        // on the device's time zone.
        details[guid.ToString()] = {{"time", detail.time.ToUniversalTime().ToString()}, {"source", detail.source}};
    }
    context.SaveObject(IGNORED_LETTERS_KEY, ignored);
    context.SaveObject(IGNORED_LETTER_DETAILS_KEY, details);
    std::vector<std::string> read;
    for (const auto& guid : m_readLetterGuids) read.push_back(guid.ToString());
    context.SaveObject(READ_LETTERS_KEY, read);
}

// Builds the new sets in locals first and only then replaces the members, because the merge below
// still needs the letters held in memory.
void VuMailMan::Load(Hexling::Core::Serialization::VuLoadingContext& context) {
    auto saved = context.LoadObject<std::vector<std::shared_ptr<BasicMailLetter>>>(PERSISTENT_LETTERS_KEY, {});
    // Entries that came back null are dropped here; the code below calls guid() on each saved
    // letter unchecked.
    std::erase(saved, nullptr);
    const auto ignored = context.LoadObject<std::vector<std::string>>(IGNORED_LETTERS_KEY, {});
    const auto details = context.LoadObject<std::map<std::string, std::map<std::string, std::string>>>(IGNORED_LETTER_DETAILS_KEY, {});
    const auto read = context.LoadObject<std::vector<std::string>>(READ_LETTERS_KEY, {});

    std::map<Guid, IgnoredDetail> ignoredSet;
    const DateTime now = DateTime::UtcNow();
    for (const auto& text : ignored) {
        auto guid = Guid::TryParse(text);
        if (!guid) continue;
        // Without a usable detail the entry counts as ignored just now, with no source. Its
        // retention then starts at this load instead of the entry looking very old and being
        // pruned early.
        IgnoredDetail detail{now, {}};
        if (auto it = details.find(text); it != details.end()) {
            if (auto time = it->second.find("time"); time != it->second.end())
                if (auto parsed = DateTime::TryParse(time->second)) detail.time = parsed->ToUniversalTime();
            if (auto source = it->second.find("source"); source != it->second.end()) detail.source = source->second;
        }
        ignoredSet[*guid] = detail;
    }
    std::set<Guid> readSet;
    // Ignored wins over read: a GUID in both lists is kept only as ignored, the same rule
    // AddLetterGuidToIgnoreList follows.
    for (const auto& text : read)
        if (auto guid = Guid::TryParse(text); guid && !ignoredSet.count(*guid)) readSet.insert(*guid);

    // Letters added before the save was read stay unless the save knows them.
    std::vector<std::shared_ptr<BasicMailLetter>> pending;
    // Example: the save holds A and B and ignores C, while memory holds B, C and D. B is known, C
    // is ignored, so only D is pending and the result is A, B, D, with B being the saved object.
    for (const auto& letter : m_persistentLetters) {
        const bool known = std::any_of(saved.begin(), saved.end(), [&](const auto& s) { return s->guid() == letter->guid(); });
        if (!known && !ignoredSet.count(letter->guid())) pending.push_back(letter);
    }
    m_persistentLetters = std::move(saved);
    m_persistentLetters.insert(m_persistentLetters.end(), pending.begin(), pending.end());
    m_ignoredLetterGuids = std::move(ignoredSet);
    m_readLetterGuids = std::move(readSet);
    // Must run after the ignore set was replaced: it adds the expired letters to that set, and the
    // move above would throw those entries away.
    RemoveExpiredLetters(nullptr);
    // Queued after the sweep, so no image is loaded for a persistent letter that has just expired.
    for (const auto& letter : m_persistentLetters)
        if (letter->hasExtraDataToLoad()) QueueExtraData(letter);
}

// ---- 2. Adding, replacing, removing ----------------------------------------------

void VuMailMan::AddPersistentLetter(std::shared_ptr<BasicMailLetter> letter) {
    if (!letter) return;
    // The interface pointer is made before the call because `letter` is moved into the second
    // argument.
    auto asLetter = std::static_pointer_cast<IMailLetter>(letter);
    Add(std::move(asLetter), std::move(letter));
}

void VuMailMan::AddNonPersistentLetter(std::shared_ptr<IMailLetter> letter) {
    if (!letter) return;
    Add(std::move(letter), nullptr);
}

// The common path of both kinds of letter. `persistent` is the same object as `letter` when it is
// to be saved and null otherwise; it alone decides which list takes the letter.
void VuMailMan::Add(std::shared_ptr<IMailLetter> letter, std::shared_ptr<BasicMailLetter> persistent) {
    if (IsIgnored(letter->guid())) return;
    // A letter that arrives expired is never listed and sends no event, but its GUID is ignored,
    // so a later delivery stops at the check above. A letter expiring at exactly this moment is
    // still accepted, which matches the sweep in RemoveExpiredLetters.
    if (auto expiry = letter->expirationTime(); expiry && DateTime::Now().ToUniversalTime() > expiry->ToUniversalTime()) {
        AddLetterGuidToIgnoreList(letter->guid(), letter->letterSource());
        return;
    }
    // Looked up before the new letter is stored. Afterwards the search could return the new letter
    // itself, for example a non-persistent one replacing a persistent one, and the old one would
    // stay in its list.
    auto original = FindLetterWithGuid(letter->guid());
    if (persistent) m_persistentLetters.push_back(persistent);
    else m_nonPersistentLetters.push_back(letter);
    if (letter->hasExtraDataToLoad()) QueueExtraData(letter);
    // The replacement is finished before MAIL_ADDED goes out, so its listeners no longer find the
    // old letter, and they hear MAIL_MARKED_REPLACED first.
    PrepareToReplaceLetter(original, letter);
    VuEvents::DispatchEventWithNamedParameters(MAIL_ADDED, "letter", letter);
}

void VuMailMan::PrepareToReplaceLetter(const std::shared_ptr<IMailLetter>& originalLetter, const std::shared_ptr<IMailLetter>& newLetter) {
    if (!originalLetter || !newLetter || originalLetter == newLetter) return;
    std::erase(m_nonPersistentLetters, originalLetter);
    // Only a BasicMailLetter can be in the persistent list, so a failed cast means there is
    // nothing to erase there.
    if (auto basic = std::dynamic_pointer_cast<BasicMailLetter>(originalLetter)) std::erase(m_persistentLetters, basic);
    // For a letter with a limited life the open time moves to the new copy, and for a basic letter
    // the expiry does too. Sending the same GUID again therefore does not restart the clock: if
    // the old copy ended on the 10th, the new one does as well.
    if (originalLetter->expirationTime() || originalLetter->expirationTimespan()) {
        newLetter->setOpenTime(originalLetter->openTime());
        if (auto basic = std::dynamic_pointer_cast<BasicMailLetter>(newLetter)) basic->setExpirationTime(originalLetter->expirationTime());
    }
    VuEvents::DispatchEventWithNamedParameters(MAIL_MARKED_REPLACED, "originalLetter", originalLetter, "newLetter", newLetter);
}

bool VuMailMan::RemoveLetter(const std::shared_ptr<IMailLetter>& letter) {
    if (!letter) return false;
    // The total size before and after tells whether the letter was held at all. An unknown letter
    // changes nothing, is not ignored and sends no event.
    const auto before = m_nonPersistentLetters.size() + m_persistentLetters.size();
    std::erase(m_nonPersistentLetters, letter);
    if (auto basic = std::dynamic_pointer_cast<BasicMailLetter>(letter)) std::erase(m_persistentLetters, basic);
    if (m_nonPersistentLetters.size() + m_persistentLetters.size() == before) return false;
    AddLetterGuidToIgnoreList(letter->guid(), letter->letterSource());
    VuEvents::DispatchEventWithNamedParameters(MAIL_REMOVED, "letter", letter);
    return true;
}

std::shared_ptr<IMailLetter> VuMailMan::FindLetterWithGuid(const Guid& guid) const {
    for (const auto& letter : m_nonPersistentLetters)
        if (letter->guid() == guid) return letter;
    for (const auto& letter : m_persistentLetters)
        if (letter->guid() == guid) return letter;
    return nullptr;
}

void VuMailMan::RemoveExpiredLetters(const std::vector<std::shared_ptr<IMailLetter>>* ignoreLetters) {
    const DateTime now = DateTime::Now().ToUniversalTime();
    // Exempt letters are matched by object and not by GUID, so another copy with the same GUID is
    // not exempt.
    auto skipped = [&](const std::shared_ptr<IMailLetter>& letter) {
        return ignoreLetters && std::find(ignoreLetters->begin(), ignoreLetters->end(), letter) != ignoreLetters->end();
    };
    auto sweep = [&](auto& list) {
        // Walks by index because erasing moves the next letter into slot i; i grows only when a
        // letter stays.
        for (std::size_t i = 0; i < list.size();) {
            // This copy keeps the letter alive after the erase, since the event still hands it
            // out.
            std::shared_ptr<IMailLetter> letter = list[i];
            const auto expiry = letter->expirationTime();
            if (skipped(letter) || !expiry || !(expiry->ToUniversalTime() < now)) {
                ++i;
                continue;
            }
            AddLetterGuidToIgnoreList(letter->guid(), letter->letterSource());
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            VuEvents::DispatchEventWithNamedParameters(MAIL_REMOVED, "letter", letter);
        }
    };
    sweep(m_persistentLetters);
    sweep(m_nonPersistentLetters);
}

// ---- 3. Read and ignore sets -------------------------------------------------------

void VuMailMan::AddLetterGuidToIgnoreList(const Guid& guid, const HashedString& source) {
    // Ignoring a GUID again overwrites the entry, which restarts its age and replaces its source.
    // Erasing the read mark below keeps a GUID from being in both sets.
    m_ignoredLetterGuids[guid] = IgnoredDetail{DateTime::UtcNow(), source.ToString()};
    m_readLetterGuids.erase(guid);
}

void VuMailMan::MarkLetterAsRead(const std::shared_ptr<IMailLetter>& letter) {
    if (!letter) return;
    const Guid guid = letter->guid();
    // An ignored or already read letter returns here, so MAIL_MARKED_READ is sent only when the
    // state really changes.
    if (IsIgnored(guid) || IsRead(guid)) return;
    m_readLetterGuids.insert(guid);
    VuEvents::DispatchEventWithNamedParameters(MAIL_MARKED_READ, "letter", letter);
}

bool VuMailMan::IsLetterUnread(const IMailLetter& letter) const { return !IsIgnored(letter.guid()) && !IsRead(letter.guid()); }

int VuMailMan::PruneIgnoredLetters(const HashedString& source, const std::set<Guid>& stillListed) {
    double retentionDays = ignoredLetterRetentionDays;
    if (auto tuning = Pemble::Core::VuStaticVariables::instance()) {
        double tuned = 0.0;
        // A tuning value of zero or less does not count and leaves the authored retention in
        // place.
        if (tuning->TryGetDouble(IGNORED_LETTER_RETENTION_TUNING, tuned) && tuned > 0.0) retentionDays = tuned;
    }
    const DateTime cutoff = DateTime::UtcNow() - TimeSpan::FromDays(retentionDays);
    const std::string sourceText = source.ToString();
    int dropped = 0;
    for (auto it = m_ignoredLetterGuids.begin(); it != m_ignoredLetterGuids.end();) {
        // All four conditions must hold. With 30 days, an entry ignored 31 days ago goes if its
        // source no longer lists it and the mailbox no longer holds it; one from 29 days ago
        // stays. Dropping a GUID that is still listed would let the letter in again.
        if (it->second.source == sourceText && it->second.time < cutoff && !stillListed.count(it->first) && !FindLetterWithGuid(it->first)) {
            it = m_ignoredLetterGuids.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

// ---- 4. Listing ----------------------------------------------------------------

std::vector<std::shared_ptr<IMailLetter>> VuMailMan::persistentMail() const {
    return std::vector<std::shared_ptr<IMailLetter>>(m_persistentLetters.begin(), m_persistentLetters.end());
}

std::vector<std::shared_ptr<IMailLetter>> VuMailMan::allSortedMail() const {
    auto all = persistentMail();
    all.insert(all.end(), m_nonPersistentLetters.begin(), m_nonPersistentLetters.end());
    // Both sides are compared in UTC, so letters whose times are of different kinds still sort
    // correctly.
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
        return a->sentTime().ToUniversalTime() > b->sentTime().ToUniversalTime();
    });
    return all;
}

std::vector<std::shared_ptr<IMailLetter>> VuMailMan::allVisibleMail() const {
    const DateTime now = DateTime::Now().ToUniversalTime();
    std::vector<std::shared_ptr<IMailLetter>> visible;
    for (const auto& letter : allSortedMail()) {
        if (letter->isHidden()) continue;
        const auto due = letter->earliestDeliveryDate();
        // A letter without a delivery date is shown at once; one with a date appears only after
        // that moment has passed.
        if (due && !(due->ToUniversalTime() < now)) continue;
        visible.push_back(letter);
    }
    return visible;
}

int VuMailMan::unreadMailCount() const {
    int count = 0;
    for (const auto& letter : allVisibleMail())
        if (!letter->isHidden() && IsLetterUnread(*letter)) ++count;
    return count;
}

// ---- 5. Heartbeat ----------------------------------------------------------------

void VuMailMan::QueueExtraData(const std::shared_ptr<IMailLetter>& letter) {
    // Letters are queued even while loadExtraData is off. They wait in the queue until the flag is
    // set.
    m_lettersWithExtraData.push_back(letter);
    if (!m_isHeartbeatRunning) StartHeartbeat();
}

void VuMailMan::StartHeartbeat() {
    // On an inactive component nothing starts, but the next queued letter tries again through
    // QueueExtraData.
    if (m_isHeartbeatRunning || !isActiveAndEnabled()) return;
    StartCoroutine(Heartbeat(), "VuMailMan.Heartbeat");
}

Engine::Routine VuMailMan::Heartbeat() {
    // Ties the running flag to the coroutine's own frame. It is cleared when the frame is
    // destroyed, also while suspended in a wait, so StartHeartbeat can start a new one afterwards.
    struct RunningMark {
        bool& flag;
        explicit RunningMark(bool& f) : flag(f) { flag = true; }
        ~RunningMark() { flag = false; }
    } mark(m_isHeartbeatRunning);
    for (;;) {
        auto second = Engine::WaitForSeconds(1.0f);
        co_yield second;
        // At most one letter is taken per pass, after a full second's wait, so three queued
        // letters need at least three seconds plus their loading time.
        if (!loadExtraData || m_lettersWithExtraData.empty()) continue;
        auto letter = m_lettersWithExtraData.front();
        // Taken out before loading starts, so a letter is tried once per queuing whatever the load
        // brings; the local pointer keeps it alive meanwhile.
        m_lettersWithExtraData.erase(m_lettersWithExtraData.begin());
        Engine::YieldInstruction load(letter->LoadExtraDataAsync());
        co_yield load;
    }
}

}  // namespace Hexling::Unity::LiveOps
