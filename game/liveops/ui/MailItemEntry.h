#pragma once
// MailItemEntry: one mail letter on screen, as a row of the inbox's mail list and as the large
// view of the selected letter (the same component on two templates; every part is optional).
// It lays the letter out (texts, sent date, time left, header and footer pictures, link buttons,
// reward widgets, delete and claim buttons) and runs the three letter actions a player starts
// from it: delete, claim and the custom action. An action waits for the letter's one answer;
// when the answer does not come inside the call, the simple wait popup shows until it comes.
// `MailLinkButtonWidget` is one link button of an entry: a web address opens in the browser, an
// internal link dispatches its event only when it is a navigation request the event gate allows.
// Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/Signal.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "liveops/mail/IMailLetter.h"
#include "rewards/ui/RewardWidget.h"
#include "ui/manager/VuUIHandle.h"

namespace Zeph {


class MailLinkButtonWidget : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    static constexpr const char* INTERNAL_LINK_KIND = "Internal Link";
    static constexpr const char* NAVIGATION_PREFIX = "navigateOpen";

    Engine::Ref<Engine::UI::Button> button;   // authored; its press follows the link
    std::string linkURL;
    bool isInternal = false;

    void SetLink(const std::string& url, bool internal);
    void SetLabel(const std::string& text);   // the text among its children
    void OnClick();
    // What a press of an internal link dispatches: only a navigation request ("navigateOpen...")
    // that the event gate allows; anything else is logged and dropped. True when dispatched.
    static bool DispatchInternalLink(const std::string& eventText);

protected:
    void Awake() override;

private:
    Engine::Subscription m_click;
};

class MailItemEntry : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    using IMailLetter = Hexling::Unity::LiveOps::IMailLetter;

    // Authored with the template; each is optional.
    Engine::Ref<Engine::UI::Text> titleLabel, bodyLabel, dateSentLabel, expDateLabel;
    Engine::Color expirationDateColor{0.29f, 0.2f, 0.15f, 1.0f};
    Engine::Color inminentExpirationDateColor{0.79f, 0.18f, 0.21f, 1.0f};
    Engine::Ref<Engine::UI::Image> headerImage, footerImage;
    Engine::Ref<Engine::SceneObject> unreadRoot, readRoot, selectedRoot;
    std::string rewardPrefab;                         // template path of one reward widget
    Engine::Ref<Engine::Transform> rewardContainer;
    Engine::Ref<Engine::SceneObject> deleteButtonRoot, claimButtonRoot;
    std::string customActionButtonPrefab;             // template path of one link button
    Engine::Ref<Engine::Transform> customActionButtonContainer;
    Engine::Ref<Engine::UI::Button> entryButton, deleteButton, claimButton, customActionButton;

    void Initialize(std::shared_ptr<IMailLetter> letter);
    void UpdateExpirationLabel();
    void ClearContent();                              // an empty standard letter
    bool isSelected() const;
    void setIsSelected(bool selected);
    void setIsUnread(bool unread);

    const std::shared_ptr<IMailLetter>& letter() const { return m_letter; }
    std::size_t AddOnClick(std::function<void()> handler);   // chained press handlers; the id removes it
    void RemoveOnClick(std::size_t id);
    void OnClick();
    void OnDelete();
    void OnClaim();
    void OnCustomAction();

    const std::vector<Engine::Ref<RewardWidget>>& activeRewardWidgets() const { return m_activeRewardWidgets; }
    std::size_t pooledRewardWidgets() const { return m_rewardWidgetPool.size(); }
    const std::vector<Engine::Ref<MailLinkButtonWidget>>& activeCustomButtons() const { return m_activeCustomButtons; }
    bool isWaitingForAnswer() const { return m_waitingForAnswer; }

    // The letter's short sent date in the player's culture ("d"); empty for the zero date.
    static std::string ShortDate(const Hexling::Core::DateTime& date);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // One letter action: calls `act` with the answer callback, shows the wait popup when the
    // answer is not given inside the call, and hands the answer to `answered`.
    void RunAction(const char* name, const std::function<void(Hexling::Unity::LiveOps::MailActionResultCallback)>& act,
                   std::function<void(const std::shared_ptr<IMailLetter>& letter, bool successful)> answered);
    void ReturnRewardWidgets();
    void ClearCustomButtons();
    void ShowPicture(const Engine::Ref<Engine::UI::Image>& image, const std::shared_ptr<Engine::Texture>& texture,
                     const std::shared_ptr<Engine::Sprite>& prepared);
    void AddRewardWidget(const Hexling::Core::VuReward& reward);

    std::shared_ptr<IMailLetter> m_letter;
    std::vector<std::pair<std::size_t, std::function<void()>>> m_onClick;
    std::size_t m_nextClick = 1;
    std::vector<Engine::Ref<RewardWidget>> m_activeRewardWidgets;
    std::vector<Engine::Ref<RewardWidget>> m_rewardWidgetPool;
    std::vector<Engine::Ref<MailLinkButtonWidget>> m_activeCustomButtons;
    std::vector<Engine::Subscription> m_buttons;
    bool m_waitingForAnswer = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace Zeph
