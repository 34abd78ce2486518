/*
 * Separates the mailbox and its screens from the kinds of letter behind them: callers read texts,
 * images, dates, rewards and state through const getters and act through virtual calls. The open
 * time is the one value that can be set through the interface. An action reports its result to its
 * callback instead of returning it, because some implementations must wait for a backend.
 */
#pragma once
// IMailLetter: one message in the player's mailbox, whatever its source. Claiming,
// deleting and the custom action answer through a callback that runs exactly once,
// before the call returns or later (after a backend answer). Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/DateTime.h"
#include "core/base/Guid.h"
#include "core/base/HashedString.h"
#include "core/base/TimeSpan.h"
#include "engine/frame/Routine.h"
#include "liveops/mail/MailLetterLink.h"
#include "persistence/economy/VuReward.h"

namespace Engine {
// A forward declaration is enough, since the interface only passes shared pointers to the texture.
class Texture;
}

namespace Hexling::Unity::LiveOps {

using MailActionResultCallback = std::function<void(bool isSuccessful)>;

class IMailLetter {
public:
    // Virtual so that deleting a letter through this interface runs the derived destructor.
    virtual ~IMailLetter() = default;
    virtual std::optional<std::string> category() const = 0;
    virtual std::optional<std::string> title() const = 0;
    virtual std::optional<std::string> body() const = 0;
    virtual std::optional<std::string> customActionLabel() const = 0;
    virtual std::vector<MailLetterLink> links() const = 0;
    virtual std::shared_ptr<Engine::Texture> headerImage() const = 0;
    virtual std::shared_ptr<Engine::Texture> footerImage() const = 0;
    virtual Hexling::Core::Guid guid() const = 0;
    virtual Hexling::Core::HashedString letterSource() const = 0;
    virtual Hexling::Core::DateTime sentTime() const = 0;
    virtual std::optional<Hexling::Core::DateTime> openTime() const = 0;
    virtual void setOpenTime(std::optional<Hexling::Core::DateTime> value) = 0;
    virtual std::optional<Hexling::Core::DateTime> expirationTime() const = 0;
    virtual bool isClaimable() const = 0;
    virtual bool isDeletable() const = 0;
    virtual bool isHidden() const = 0;
    virtual bool hasExtraDataToLoad() const = 0;
    virtual std::optional<Hexling::Core::DateTime> earliestDeliveryDate() const = 0;
    virtual std::optional<Hexling::Core::TimeSpan> expirationTimespan() const = 0;
    virtual std::vector<Hexling::Core::VuReward> rewards() const = 0;
    virtual Engine::Routine LoadExtraDataAsync() = 0;
    virtual void OnLetterOpened() = 0;
    // Callers must be ready for the callback to run inside this call. The backend compensation
    // letter, for example, answers false immediately when a claim is already open.
    virtual void ClaimLetter(MailActionResultCallback callback) = 0;
    // Success does not mean that the letter has left the mailbox: the backend compensation letter
    // with rewards answers true without removing anything.
    virtual void DeleteLetter(MailActionResultCallback callback) = 0;
    virtual void PerformCustomAction(MailActionResultCallback callback) = 0;
};

}  // namespace Hexling::Unity::LiveOps
