// The mailbox behind the engagement service's letters: a text engagement of
// the kind "message" becomes a persistent letter of the live-ops mailbox.
// The options reach the letter without rewards (the mailbox ignores reward
// options here as well), so an engagement can never hand the player anything.
// Installed for the whole run; does nothing while no mailbox exists.

#include <map>
#include <string>

#include "analytics/destinations/VuDeltaDnaAPI.h"
#include "liveops/mail/BasicMailLetter.h"
#include "liveops/mail/MailOptions.h"
#include "liveops/mail/VuMailMan.h"

namespace Hexling::Unity::LiveOps {

namespace {

class MailManEngagementMailbox final : public IEngagementMailbox {
public:
    void AddEngagementLetter(const std::string& title, const nlohmann::json& mailOptions) override {
        auto* mailbox = VuMailMan::Get();
        if (!mailbox || !mailOptions.is_object()) return;
        MailOptions options;
        for (auto it = mailOptions.begin(); it != mailOptions.end(); ++it) options[it.key()] = it.value();
        auto letter = std::make_shared<BasicMailLetter>();
        letter->setTitle(title);
        VuMailMan::ApplyMailOptionsToLetter(*letter, &options, MailRewardOptions::Ignore);
        mailbox->AddPersistentLetter(std::move(letter));
    }
};

MailManEngagementMailbox kMailbox;
const Engine::Subscription kInstalled = VuDeltaDnaAPI::mailbox().Install(kMailbox);

} // namespace

} // namespace Hexling::Unity::LiveOps
