#pragma once
// VuMailMan: the mailbox, the one holder of the player's letters.
//
// Persistent letters are saved with the game; non-persistent ones live for this run.
// It remembers which letters were read and which must never come back (removed or
// expired), replaces a letter by a newer one with the same GUID, lists what the inbox may
// show and loads letter images one letter per second. Every change is announced on the
// event bus. A scene-placed module (priority -100) and a savable system; main thread only.
//
// The ignore list does not grow without end: `PruneIgnoredLetters` drops entries of one
// source that the source no longer lists and that are older than the retention, so a
// letter the backend still offers is never shown again. A save read after letters were
// added keeps those letters unless the save knows them.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/events/IEventListener.h"
#include "core/loader/VuBehaviourSingletonModule.h"
#include "liveops/mail/BasicMailLetter.h"
#include "liveops/mail/MailOptions.h"
#include "persistence/save/ISavableSystem.h"

namespace Hexling::Unity::LiveOps {

class VuMailMan : public VuBehaviourSingletonModule<VuMailMan>, public Hexling::Core::IEventListener {
public:
    static constexpr const char* MAIL_ADDED = "VuMailMan:mailAdded";
    static constexpr const char* MAIL_REMOVED = "VuMailMan:mailRemoved";
    static constexpr const char* MAIL_MARKED_READ = "VuMailMan:mailMarkedRead";
    static constexpr const char* MAIL_MARKED_REPLACED = "VuMailMan:mailMarkedReplaced";
    static constexpr const char* PERSISTENT_LETTERS_KEY = "VuMailMan:persistentLetters";
    static constexpr const char* IGNORED_LETTERS_KEY = "VuMailMan:ignoredLetterGuids";
    static constexpr const char* READ_LETTERS_KEY = "VuMailMan:readLetterGuids";
    static constexpr const char* IGNORED_LETTER_DETAILS_KEY = "VuMailMan:ignoredLetterDetails";
    static constexpr const char* IGNORED_LETTER_RETENTION_TUNING = "mailIgnoredLetterRetentionDays";

    // Authored.
    int m_loadPriority = -100;
    bool loadExtraData = false;                                    // queued letters get their images loaded
    double ignoredLetterRetentionDays = 30.0;                      // the least age before an ignore entry may go; the tuning value wins

    int loadPriority() const override { return m_loadPriority; }
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;   // starts the heartbeat
    void Save(Hexling::Core::Serialization::VuSavingContext& context);
    void Load(Hexling::Core::Serialization::VuLoadingContext& context);

    void AddPersistentLetter(std::shared_ptr<BasicMailLetter> letter);
    void AddNonPersistentLetter(std::shared_ptr<IMailLetter> letter);
    bool RemoveLetter(const std::shared_ptr<IMailLetter>& letter);                  // true when it was held
    std::shared_ptr<IMailLetter> FindLetterWithGuid(const Hexling::Core::Guid& guid) const;   // non-persistent first
    void RemoveExpiredLetters(const std::vector<std::shared_ptr<IMailLetter>>* ignoreLetters = nullptr);
    void AddLetterGuidToIgnoreList(const Hexling::Core::Guid& guid, const Hexling::Core::HashedString& source = Hexling::Core::HashedString(std::nullopt));
    void MarkLetterAsRead(const std::shared_ptr<IMailLetter>& letter);
    bool IsLetterUnread(const IMailLetter& letter) const;
    bool IsIgnored(const Hexling::Core::Guid& guid) const { return m_ignoredLetterGuids.count(guid) != 0; }
    bool IsRead(const Hexling::Core::Guid& guid) const { return m_readLetterGuids.count(guid) != 0; }
    // Drops ignore entries of the source older than the retention whose GUID `stillListed` does not hold.
    int PruneIgnoredLetters(const Hexling::Core::HashedString& source, const std::set<Hexling::Core::Guid>& stillListed);

    std::vector<std::shared_ptr<IMailLetter>> persistentMail() const;
    std::vector<std::shared_ptr<IMailLetter>> nonPersistentMail() const { return m_nonPersistentLetters; }
    std::vector<std::shared_ptr<IMailLetter>> allSortedMail() const;    // newest first; ties keep persistent-then-added order
    std::vector<std::shared_ptr<IMailLetter>> allVisibleMail() const;   // not hidden and already due
    int unreadMailCount() const;
    std::size_t ignoredLetterCount() const { return m_ignoredLetterGuids.size(); }
    bool isHeartbeatRunning() const { return m_isHeartbeatRunning; }
    std::size_t queuedForExtraData() const { return m_lettersWithExtraData.size(); }

    static void ApplyMailOptionsToLetter(BasicMailLetter& mutableLetter, const MailOptions* options,
                                         MailRewardOptions rewardOptions = MailRewardOptions::Accept);
    static const std::vector<std::string>& supportedMailOptionKeys();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    class SaveAdapter;
    struct IgnoredDetail {
        Hexling::Core::DateTime time;
        std::string source;
    };

    void Add(std::shared_ptr<IMailLetter> letter, std::shared_ptr<BasicMailLetter> persistent);
    void PrepareToReplaceLetter(const std::shared_ptr<IMailLetter>& originalLetter, const std::shared_ptr<IMailLetter>& newLetter);
    void QueueExtraData(const std::shared_ptr<IMailLetter>& letter);
    void StartHeartbeat();
    Engine::Routine Heartbeat();

    std::vector<std::shared_ptr<BasicMailLetter>> m_persistentLetters;
    std::vector<std::shared_ptr<IMailLetter>> m_nonPersistentLetters;
    std::set<Hexling::Core::Guid> m_readLetterGuids;
    std::map<Hexling::Core::Guid, IgnoredDetail> m_ignoredLetterGuids;
    std::vector<std::shared_ptr<IMailLetter>> m_lettersWithExtraData;   // first in, first out
    bool m_isHeartbeatRunning = false;
    std::shared_ptr<SaveAdapter> m_saveAdapter;
};

}  // namespace Hexling::Unity::LiveOps
