/*
 * Implements the life of a standard letter: its images are fetched on demand, opening it may bring
 * its expiry forward, and claiming and deleting answer through callbacks. The claimable and
 * claimed flags link the last two, since a letter with an open claim refuses deletion. Image loads
 * finish later and write back into the letter, guarded by a token that dies with it.
 */
#include "liveops/mail/BasicMailLetter.h"

#include "core/assets/VuAssetLoader.h"
#include "core/base/VuLogger.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "persistence/economy/VuRewardManager.h"

namespace Hexling::Unity::LiveOps {

using Hexling::Core::DateTime;
using Hexling::Core::VuRewardManager;

BasicMailLetter::BasicMailLetter() : m_guid(Hexling::Core::Guid::NewGuid()), m_sentTime(DateTime::Now()) {}

bool BasicMailLetter::hasExtraDataToLoad() const {
    // Stays true while a load is running and after one that delivered no texture, since only a
    // stored image counts.
    return (headerImageURL && !headerImageURL->empty() && !m_headerImage) || (footerImageURL && !footerImageURL->empty() && !m_footerImage);
}

void BasicMailLetter::setHeaderImage(std::shared_ptr<Engine::Texture> texture) {
    m_headerImage = std::move(texture);
    // The sprite follows its texture: setting null clears both, so the two never disagree.
    m_headerImageSprite = m_headerImage ? Engine::Sprite::Create(m_headerImage) : nullptr;
}

void BasicMailLetter::setFooterImage(std::shared_ptr<Engine::Texture> texture) {
    m_footerImage = std::move(texture);
    m_footerImageSprite = m_footerImage ? Engine::Sprite::Create(m_footerImage) : nullptr;
}

Engine::Routine BasicMailLetter::LoadExtraDataAsync() {
    using Hexling::Core::AssetUri;
    const Hexling::Core::AssetLoadOptions options{std::make_shared<Hexling::Core::CacheExternalAssetOption>()};
    // The token is held weakly. A strong copy in the callback would keep it alive, and the expired
    // test could never succeed.
    std::weak_ptr<bool> alive = m_alive;
    if (headerImageURL && !headerImageURL->empty() && !m_headerImage && !m_isLoadingHeaderImage) {
        // Raised before the request, so a second call meanwhile starts no second load, and an
        // answer given inside the call still leaves the flag lowered at the end.
        m_isLoadingHeaderImage = true;
        Hexling::Core::VuAssetLoader::LoadExternalAssetAsync<Engine::Texture>(
            AssetUri::Parse(*headerImageURL),
            [this, alive](std::shared_ptr<Engine::Texture> texture) {
                if (alive.expired()) return;
                setHeaderImage(std::move(texture));
                // Lowered even when the texture is null, so a later call can try again.
                m_isLoadingHeaderImage = false;
            },
            options);
    }
    if (footerImageURL && !footerImageURL->empty() && !m_footerImage && !m_isLoadingFooterImage) {
        m_isLoadingFooterImage = true;
        Hexling::Core::VuAssetLoader::LoadExternalAssetAsync<Engine::Texture>(
            AssetUri::Parse(*footerImageURL),
            [this, alive](std::shared_ptr<Engine::Texture> texture) {
                if (alive.expired()) return;
                setFooterImage(std::move(texture));
                m_isLoadingFooterImage = false;
            },
            options);
    }
    co_return;
}

void BasicMailLetter::OnLetterOpened() {
    const DateTime now = DateTime::Now();
    if (m_expirationTimespan) {
        const DateTime candidate = now + *m_expirationTimespan;
        // The earlier time wins. With 10 days left and a span of 3 days, the letter expires in 3
        // days; reopened a day later, the candidate is day 4 and day 3 stays. A letter with 1 day
        // left keeps it.
        if (!m_expirationTime || *m_expirationTime > candidate) m_expirationTime = candidate;
    }
    m_openTime = now;
}

// Does not test the local permission itself. ClaimLetter does that, so a derived class that calls
// this directly must already have the grant confirmed.
void BasicMailLetter::RunStandardClaim(const MailActionResultCallback& callback) {
    bool result = false;
    if (m_isClaimable && !m_isClaimed && m_rewards && VuRewardManager::exists()) {
        auto manager = VuRewardManager::instance();
        for (const auto& reward : *m_rewards) {
            // Each reward has its own try, so one that throws is logged and the rest are still
            // awarded.
            try {
                manager->Award(reward);
            } catch (const std::exception& e) {
                Hexling::Core::VuLogger::LogException(e);
            }
        }
        result = true;
    }
    m_isClaimed = true;
    m_isClaimable = false;
    // Called last, so the callback already sees the letter as claimed and no longer claimable.
    if (callback) callback(result);
}

void BasicMailLetter::ClaimLetter(MailActionResultCallback callback) {
    // Only an open claim with real rewards needs the permission. A letter with no rewards or an
    // empty list goes on to the standard claim.
    if (!m_localRewardsAllowed && m_rewards && !m_rewards->empty() && m_isClaimable && !m_isClaimed) {
        // Rewards whose grant nobody confirmed: nothing is awarded and the letter stays as it is.
        Hexling::Core::VuLogger::LogWarning("LiveOps", "[BasicMailLetter] A letter's rewards can be claimed only through the backend");
        if (callback) callback(false);
        return;
    }
    RunStandardClaim(callback);
}

void BasicMailLetter::DeleteLetter(MailActionResultCallback callback) {
    // Without a callback nothing happens, not even the flag change below.
    if (!callback) return;
    if (m_isClaimable && !m_isClaimed) {
        callback(false);
        return;
    }
    if (!m_isDeletable) {
        callback(false);
        return;
    }
    // A second request is refused after this. The letter only gives its consent; removing it from
    // a mailbox is not done here.
    m_isDeletable = false;
    callback(true);
}

void BasicMailLetter::PerformCustomAction(MailActionResultCallback callback) {
    if (callback) callback(false);
}

}  // namespace Hexling::Unity::LiveOps
