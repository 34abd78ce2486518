#pragma once
// The letters derived from the standard letter: a letter with a custom action, a
// compensation letter, the backend's compensation letter (claimed through the backend
// before anything is awarded) and the backend's title-news letter. A compensation letter's
// saved form adds its compensation record, and the backend's its client (always empty);
// every saved letter reads back as a standard letter. Main thread only.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "backend/client/VuPlayFabClient.h"
#include "core/base/ListenerList.h"
#include "liveops/mail/BasicMailLetter.h"
#include "persistence/liveops/LiveOpsRecords.h"

namespace Hexling::Unity::LiveOps {

class CallbackMailLetter : public BasicMailLetter {
public:
    using CustomActionCallback = std::function<bool(CallbackMailLetter& letter)>;

    explicit CallbackMailLetter(std::optional<std::string> customAction);   // not claimable, not deletable

    // Adds or removes a handler of the custom action; answers the id to remove it with.
    std::uint64_t AddCustomActionInvoked(CustomActionCallback callback);
    void RemoveCustomActionInvoked(std::uint64_t id);

    void PerformCustomAction(MailActionResultCallback callback) override;   // the last handler's answer; false with none

    ZEPH_JSON_OVERRIDE()

private:
    // Each handler writes its answer into the dispatch's one answer, so the last one's stands.
    Hexling::Core::ListenerList<CallbackMailLetter&, bool&> m_onCustomActionInvoked;
};

class CompensationLetter : public BasicMailLetter {
public:
    explicit CompensationLetter(Hexling::Core::LiveOps::VuCompensation compensation);

    const Hexling::Core::LiveOps::VuCompensation& compensation() const { return m_compensation; }
    // The letter GUID of a compensation number: {number}-0539-0100-0102-040810204080.
    static Hexling::Core::Guid GuidFor(std::uint32_t compensationNumber);

    void ClaimLetter(MailActionResultCallback callback) override;   // standard claim, then out of the mailbox

    ZEPH_JSON_OVERRIDE()

protected:
    // The grant after the backend confirmed the claim: rewards awarded, letter removed.
    void ClaimConfirmed(const MailActionResultCallback& callback);

private:
    Hexling::Core::LiveOps::VuCompensation m_compensation;
};

class VuPlayFabCompensationLetter : public CompensationLetter {
public:
    static constexpr const char* LETTER_SOURCE = "PlayFabCompensation";

    explicit VuPlayFabCompensationLetter(Hexling::Core::LiveOps::VuCompensation compensation,
                                         std::shared_ptr<VuPlayFabClient> client = nullptr);

    const std::shared_ptr<VuPlayFabClient>& client() const { return m_client; }

    // Asks the backend to claim; rewards are awarded only on its confirmation. The answer is the backend's.
    void ClaimLetter(MailActionResultCallback callback) override;
    // Without rewards the backend claim makes it forget the letter; with rewards answers true at once.
    void DeleteLetter(MailActionResultCallback callback) override;

    ZEPH_JSON_OVERRIDE()

private:
    std::shared_ptr<VuPlayFabClient> m_client;
    bool m_claimInFlight = false;
};

class VuPlayFabNewsLetter : public CallbackMailLetter {
public:
    static constexpr const char* LETTER_SOURCE = "PlayFabNews";

    // The body is read as mail options; rewards in it are ignored (news grants nothing).
    explicit VuPlayFabNewsLetter(const VuPlayFabClient::TitleNewsItem& item);

    ZEPH_JSON_OVERRIDE()
};

// The saved forms: the standard letter's members, then the derived ones (written, never read).
inline auto ZephJsonMembers(const CompensationLetter*) {
    return std::tuple_cat(ZephJsonMembers(static_cast<const BasicMailLetter*>(nullptr)),
                          std::make_tuple(Hexling::Core::Json::PropertyOf<CompensationLetter>(
                              "compensation", [](const CompensationLetter& l) { return l.compensation(); })));
}
inline auto ZephJsonMembers(const VuPlayFabCompensationLetter*) {
    return std::tuple_cat(ZephJsonMembers(static_cast<const CompensationLetter*>(nullptr)),
                          std::make_tuple(Hexling::Core::Json::PropertyOf<VuPlayFabCompensationLetter>(
                              "client", [](const VuPlayFabCompensationLetter&) { return std::optional<std::string>(); })));
}

}  // namespace Hexling::Unity::LiveOps
