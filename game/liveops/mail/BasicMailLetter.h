#pragma once
// BasicMailLetter: the standard letter every source builds or derives from, and the form
// in which the mailbox saves every persistent letter (a saved letter of any class is read
// back as a standard letter).
//
// Rewards: a standard letter awards its rewards through the reward manager only when
// the code that made it allowed it (`AllowLocalRewards`: in-process sources such as a
// referral or a debug option) or when the backend confirmed the claim (compensation
// letters). The permission is never read from mail options or from the save, so a letter
// from an engagement, a news body or a stored copy never grants anything on its own.
// Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/json/JsonRecord.h"
#include "liveops/mail/IMailLetter.h"

namespace Engine {
class Sprite;
}

namespace Hexling::Unity::LiveOps {

class BasicMailLetter : public IMailLetter {
public:
    BasicMailLetter();                                      // a new random GUID; sentTime is now (local)
    ~BasicMailLetter() override = default;

    std::optional<std::string> headerImageURL;
    std::optional<std::string> footerImageURL;
    bool isSelected = false;                                // the inbox's selection flag

    // IMailLetter
    std::optional<std::string> category() const override { return m_category; }
    std::optional<std::string> title() const override { return m_title; }
    std::optional<std::string> body() const override { return m_body; }
    std::optional<std::string> customActionLabel() const override { return m_customActionLabel; }
    std::vector<MailLetterLink> links() const override { return m_links.value_or(std::vector<MailLetterLink>{}); }
    std::shared_ptr<Engine::Texture> headerImage() const override { return m_headerImage; }
    std::shared_ptr<Engine::Texture> footerImage() const override { return m_footerImage; }
    Hexling::Core::Guid guid() const override { return m_guid; }
    Hexling::Core::HashedString letterSource() const override { return m_letterSource; }
    Hexling::Core::DateTime sentTime() const override { return m_sentTime; }
    std::optional<Hexling::Core::DateTime> openTime() const override { return m_openTime; }
    void setOpenTime(std::optional<Hexling::Core::DateTime> value) override { m_openTime = value; }
    std::optional<Hexling::Core::DateTime> expirationTime() const override { return m_expirationTime; }
    bool isClaimable() const override { return m_isClaimable; }
    bool isDeletable() const override { return m_isDeletable; }
    bool isHidden() const override { return m_isHidden; }
    bool hasExtraDataToLoad() const override;               // an image address whose image is not loaded
    std::optional<Hexling::Core::DateTime> earliestDeliveryDate() const override { return m_earliestDeliveryDate; }
    std::optional<Hexling::Core::TimeSpan> expirationTimespan() const override { return m_expirationTimespan; }
    std::vector<Hexling::Core::VuReward> rewards() const override { return m_rewards.value_or(std::vector<Hexling::Core::VuReward>{}); }
    Engine::Routine LoadExtraDataAsync() override;          // starts the image loads and ends at once
    void OnLetterOpened() override;                         // openTime = now; a span shortens the expiry
    void ClaimLetter(MailActionResultCallback callback) override;
    void DeleteLetter(MailActionResultCallback callback) override;
    void PerformCustomAction(MailActionResultCallback callback) override;   // false

    bool isClaimed() const { return m_isClaimed; }
    bool hasRewardList() const { return m_rewards.has_value(); }
    std::shared_ptr<Engine::Sprite> headerImageSprite() const { return m_headerImageSprite; }
    std::shared_ptr<Engine::Sprite> footerImageSprite() const { return m_footerImageSprite; }

    void setCategory(std::optional<std::string> value) { m_category = std::move(value); }
    void setTitle(std::optional<std::string> value) { m_title = std::move(value); }
    void setBody(std::optional<std::string> value) { m_body = std::move(value); }
    void setCustomActionLabel(std::optional<std::string> value) { m_customActionLabel = std::move(value); }
    void setLinks(std::optional<std::vector<MailLetterLink>> value) { m_links = std::move(value); }
    void setGuid(Hexling::Core::Guid value) { m_guid = value; }
    void setLetterSource(Hexling::Core::HashedString value) { m_letterSource = std::move(value); }
    void setSentTime(Hexling::Core::DateTime value) { m_sentTime = value; }
    void setExpirationTime(std::optional<Hexling::Core::DateTime> value) { m_expirationTime = value; }
    void setEarliestDeliveryDate(std::optional<Hexling::Core::DateTime> value) { m_earliestDeliveryDate = value; }
    void setExpirationTimespan(std::optional<Hexling::Core::TimeSpan> value) { m_expirationTimespan = value; }
    void setRewards(std::optional<std::vector<Hexling::Core::VuReward>> value) { m_rewards = std::move(value); }
    void setIsClaimable(bool value) { m_isClaimable = value; }
    void setIsDeletable(bool value) { m_isDeletable = value; }
    void setIsHidden(bool value) { m_isHidden = value; }
    void setHeaderImage(std::shared_ptr<Engine::Texture> texture);   // also builds the sprite
    void setFooterImage(std::shared_ptr<Engine::Texture> texture);

    // Lets the standard claim award the rewards locally (in-process sources only).
    void AllowLocalRewards() { m_localRewardsAllowed = true; }
    bool localRewardsAllowed() const { return m_localRewardsAllowed; }

    ZEPH_JSON_VIRTUAL()

protected:
    void setIsClaimed(bool value) { m_isClaimed = value; }
    // The standard claim: awards the rewards once, when allowed; always answers.
    void RunStandardClaim(const MailActionResultCallback& callback);

private:
    friend auto ZephJsonMembers(const BasicMailLetter*);

    std::optional<std::string> m_category;
    std::optional<std::string> m_title;
    std::optional<std::string> m_body;
    std::optional<std::string> m_customActionLabel;
    std::optional<std::vector<MailLetterLink>> m_links;
    std::shared_ptr<Engine::Texture> m_headerImage;
    std::shared_ptr<Engine::Texture> m_footerImage;
    std::shared_ptr<Engine::Sprite> m_headerImageSprite;
    std::shared_ptr<Engine::Sprite> m_footerImageSprite;
    Hexling::Core::Guid m_guid;
    Hexling::Core::HashedString m_letterSource{std::nullopt};
    Hexling::Core::DateTime m_sentTime;
    std::optional<Hexling::Core::DateTime> m_openTime;
    std::optional<Hexling::Core::DateTime> m_earliestDeliveryDate;
    std::optional<Hexling::Core::DateTime> m_expirationTime;
    std::optional<Hexling::Core::TimeSpan> m_expirationTimespan;
    std::optional<std::vector<Hexling::Core::VuReward>> m_rewards;
    bool m_isClaimed = false;
    bool m_isClaimable = false;
    bool m_isDeletable = false;
    bool m_isHidden = false;
    bool m_isLoadingHeaderImage = false;
    bool m_isLoadingFooterImage = false;
    bool m_localRewardsAllowed = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);   // image answers after the letter is gone are dropped
};

// The saved form: every public property under its own name; isClaimed and
// hasExtraDataToLoad are written and never read back.
inline auto ZephJsonMembers(const BasicMailLetter*) {
    using L = BasicMailLetter;
    namespace J = Hexling::Core::Json;
    return std::make_tuple(
        J::PropertyOf<L>("category", [](const L& l) { return l.m_category; }, [](L& l, std::optional<std::string> v) { l.m_category = std::move(v); }),
        J::PropertyOf<L>("title", [](const L& l) { return l.m_title; }, [](L& l, std::optional<std::string> v) { l.m_title = std::move(v); }),
        J::PropertyOf<L>("body", [](const L& l) { return l.m_body; }, [](L& l, std::optional<std::string> v) { l.m_body = std::move(v); }),
        J::PropertyOf<L>("customActionLabel", [](const L& l) { return l.m_customActionLabel; },
                         [](L& l, std::optional<std::string> v) { l.m_customActionLabel = std::move(v); }),
        J::PropertyOf<L>("links", [](const L& l) { return l.m_links; }, [](L& l, std::optional<std::vector<MailLetterLink>> v) { l.m_links = std::move(v); }),
        J::Field("headerImageURL", &L::headerImageURL), J::Field("footerImageURL", &L::footerImageURL),
        J::PropertyOf<L>("guid", [](const L& l) { return l.m_guid; }, [](L& l, Hexling::Core::Guid v) { l.m_guid = v; }),
        J::PropertyOf<L>("letterSource", [](const L& l) { return l.m_letterSource; }, [](L& l, Hexling::Core::HashedString v) { l.m_letterSource = std::move(v); }),
        J::PropertyOf<L>("sentTime", [](const L& l) { return l.m_sentTime; }, [](L& l, Hexling::Core::DateTime v) { l.m_sentTime = v; }),
        J::PropertyOf<L>("openTime", [](const L& l) { return l.m_openTime; }, [](L& l, std::optional<Hexling::Core::DateTime> v) { l.m_openTime = v; }),
        J::PropertyOf<L>("earliestDeliveryDate", [](const L& l) { return l.m_earliestDeliveryDate; },
                         [](L& l, std::optional<Hexling::Core::DateTime> v) { l.m_earliestDeliveryDate = v; }),
        J::PropertyOf<L>("expirationTime", [](const L& l) { return l.m_expirationTime; },
                         [](L& l, std::optional<Hexling::Core::DateTime> v) { l.m_expirationTime = v; }),
        J::PropertyOf<L>("expirationTimespan", [](const L& l) { return l.m_expirationTimespan; },
                         [](L& l, std::optional<Hexling::Core::TimeSpan> v) { l.m_expirationTimespan = v; }),
        J::PropertyOf<L>("rewards", [](const L& l) { return l.m_rewards; },
                         [](L& l, std::optional<std::vector<Hexling::Core::VuReward>> v) { l.m_rewards = std::move(v); }),
        J::PropertyOf<L>("isClaimed", [](const L& l) { return l.m_isClaimed; }),
        J::PropertyOf<L>("isClaimable", [](const L& l) { return l.m_isClaimable; }, [](L& l, bool v) { l.m_isClaimable = v; }),
        J::PropertyOf<L>("isDeletable", [](const L& l) { return l.m_isDeletable; }, [](L& l, bool v) { l.m_isDeletable = v; }),
        J::PropertyOf<L>("isHidden", [](const L& l) { return l.m_isHidden; }, [](L& l, bool v) { l.m_isHidden = v; }),
        J::Field("isSelected", &L::isSelected),
        J::PropertyOf<L>("hasExtraDataToLoad", [](const L& l) { return l.hasExtraDataToLoad(); }));
}

}  // namespace Hexling::Unity::LiveOps
