// The mail entry.
//   Links      MailLinkButtonWidget
//   Layout     Initialize, UpdateExpirationLabel, pictures, rewards, link buttons
//   Actions    OnDelete, OnClaim, OnCustomAction and their one wait
#include "liveops/ui/MailItemEntry.h"

#include <algorithm>
#include <cstdio>

#include "core/base/VuLogger.h"
#include "core/events/VuEventGate.h"
#include "core/settings/VuPlatformConstants.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/layout/LayoutElement.h"
#include "liveops/mail/BasicMailLetter.h"
#include "liveops/mail/VuMailMan.h"
#include "liveops/ui/InboxTools.h"
#include "persistence/save/VuSaveSystem.h"
#include "rewards/RewardManager.h"
#include "rewards/ui/RewardWidget.h"
#include "rewards/ui/UiTools.h"
#include "ui/manager/VuUIActions.h"
#include "ui/manager/VuUIManager.h"

namespace Zeph {

namespace UT = UiTools;
using Hexling::Core::VuLogger;
using Hexling::Unity::LiveOps::BasicMailLetter;
using Hexling::Unity::LiveOps::MailActionResultCallback;
using Hexling::Unity::LiveOps::VuMailMan;

namespace {
constexpr const char* kLog = "LiveOps";

// Does nothing when no save system exists, so the letter actions can call it unconditionally.
// instance() is reached only after exists() has said yes.
void SaveGame() {
    if (Hexling::Core::Serialization::VuSaveSystem::exists()) Hexling::Core::Serialization::VuSaveSystem::instance()->Save();
}
}  // namespace

// ---- links ----

void MailLinkButtonWidget::Awake() {
    // An authored button wins; otherwise the widget looks for a Button on its own object. With
    // neither, no press is connected and the widget only carries its link. The handler goes
    // through a Ref and checks it at press time instead of using a raw this.
    VuBaseMonoBehaviour::Awake();
    if (!button.Get()) button = GetComponent<Engine::UI::Button>();
    if (auto* b = button.Get()) {
        const Engine::Ref<Engine::Component> self(this);
        m_click = b->onClick.Connect([self] {
            if (auto* widget = static_cast<MailLinkButtonWidget*>(self.Get())) widget->OnClick();
        });
    }
}

void MailLinkButtonWidget::SetLink(const std::string& url, bool internal) {
    linkURL = url;
    isInternal = internal;
}

void MailLinkButtonWidget::SetLabel(const std::string& text) {
    // Inactive children are included because Initialize may already have switched the button
    // object off when it sets the label. Without that, a hidden button would keep its template
    // text.
    if (auto* object = gameObject())
        if (auto* label = object->GetComponentInChildren<Engine::UI::Text>(Engine::FindInactive::Include)) label->setText(text);
}

bool MailLinkButtonWidget::DispatchInternalLink(const std::string& eventText) {
    // Only the part before the first '?' is tested, and rfind with position 0 matches at the very
    // start only. "navigateOpenShop?tab=2" gives "navigateOpenShop" and passes, while
    // "addCoins?next=navigateOpen" gives "addCoins" and is dropped. Without a '?', find returns
    // npos and substr keeps the whole text.
    const std::string name = eventText.substr(0, eventText.find('?'));
    if (name.rfind(NAVIGATION_PREFIX, 0) != 0) {
        VuLogger::LogWarning(kLog, "[MailLinkButtonWidget] An internal link names \"" + name + "\", which is no navigation request; dropped");
        return false;
    }
    // The full text goes on, parameters included, and the gate has the last word: its answer
    // becomes the return value.
    return Hexling::Core::VuEventGate::DispatchFromData(eventText, "MailLinkButtonWidget");
}

void MailLinkButtonWidget::OnClick() {
    if (isInternal) {
        DispatchInternalLink(linkURL);
        return;
    }
    Pemble::Unity::UI::VuDeviceLinks::OpenURL(linkURL);
}

// ---- layout ----

void MailItemEntry::Awake() {
    VuBaseMonoBehaviour::Awake();
    const Engine::Ref<Engine::Component> self(this);
    // Each button is optional, so a missing one is skipped. The subscriptions collect in
    // m_buttons, which OnDestroy clears to disconnect them all.
    auto bind = [this, &self](const Engine::Ref<Engine::UI::Button>& button, void (MailItemEntry::*action)()) {
        if (auto* b = button.Get())
            m_buttons.push_back(b->onClick.Connect([self, action] {
                if (auto* entry = static_cast<MailItemEntry*>(self.Get())) (entry->*action)();
            }));
    };
    bind(entryButton, &MailItemEntry::OnClick);
    bind(deleteButton, &MailItemEntry::OnDelete);
    bind(claimButton, &MailItemEntry::OnClaim);
    bind(customActionButton, &MailItemEntry::OnCustomAction);
}

// Setting the shared flag tells answers still on their way, held by RunAction's callbacks, not to
// touch this entry any more. Such a late answer still takes down its own wait popup, because that
// part uses only the captured state.
void MailItemEntry::OnDestroy() {
    *m_alive = false;
    m_buttons.clear();
    m_onClick.clear();
    VuBaseMonoBehaviour::OnDestroy();
}

std::string MailItemEntry::ShortDate(const Hexling::Core::DateTime& date) {
    // The zero date yields an empty string, which leaves the sent label blank.
    if (date.IsNone()) return {};
    const std::string culture = UT::HasKey("culture") ? UT::Translate("culture") : std::string("en-US");
    char text[32];
    // "en-US" must be tested before the plain "en" prefix, which it would match too. For 7 March
    // 2024, en-US gives 3/7/2024, en-GB 07/03/2024, de 07.03.2024, and a culture with no branch of
    // its own, such as fr, gives 2024-03-07.
    if (culture.rfind("en-US", 0) == 0) {
        std::snprintf(text, sizeof text, "%d/%d/%04d", date.Month(), date.Day(), date.Year());
    } else if (culture.rfind("en", 0) == 0) {
        std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.Day(), date.Month(), date.Year());
    } else if (culture.rfind("de", 0) == 0 || culture.rfind("ru", 0) == 0 || culture.rfind("pl", 0) == 0 || culture.rfind("fi", 0) == 0 ||
               culture.rfind("tr", 0) == 0) {
        std::snprintf(text, sizeof text, "%02d.%02d.%04d", date.Day(), date.Month(), date.Year());
    } else {
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.Year(), date.Month(), date.Day());
    }
    return text;
}

// Serves both a new letter and a refresh of the current one after an action, so everything built
// for the previous layout is taken down first. Each call also drops the selection, so a caller
// that wants the entry selected has to set it again afterwards.
void MailItemEntry::Initialize(std::shared_ptr<IMailLetter> letter) {
    m_letter = std::move(letter);
    setIsSelected(false);
    auto* mailbox = VuMailMan::Get();
    // Without a mailbox to ask, the letter counts as read.
    setIsUnread(m_letter && mailbox && mailbox->IsLetterUnread(*m_letter));
    ReturnRewardWidgets();
    ClearCustomButtons();
    // A null letter stops here: widgets, link buttons and marks are already reset, but texts,
    // pictures and the delete and claim buttons keep their last state.
    if (!m_letter) return;
    UT::SetText(titleLabel, m_letter->title().value_or(""));
    UT::SetText(bodyLabel, m_letter->body().value_or(""));
    UT::SetText(dateSentLabel, ShortDate(m_letter->sentTime()));
    UpdateExpirationLabel();

    const auto links = m_letter->links();
    if (!links.empty() && !customActionButtonPrefab.empty() && customActionButtonContainer.Get()) {
        const std::string customLabel = m_letter->customActionLabel().value_or("");
        for (const auto& link : links) {
            auto* made = UT::Instantiate(customActionButtonPrefab, customActionButtonContainer->sceneObject(), "MailItemEntry");
            auto* widget = made ? made->GetComponent<MailLinkButtonWidget>() : nullptr;
            if (widget == nullptr) {
                // A template without a MailLinkButtonWidget is useless here, so the copy is
                // destroyed at once rather than left in the container without an owner. The
                // remaining links are still laid out.
                if (made) Engine::Object::Destroy(made);
                continue;
            }
            // A link with no url, kind, platforms or title key stands for the letter's custom
            // action and takes the letter's own label. If that label is empty as well, the button
            // is created but stays hidden. Every other link shows its translated title key, or the
            // general open-url text when the key is missing or empty.
            const bool emptyLink = link.url.empty() && link.kind.empty() && !link.supportedPlatforms && !link.titleKey;
            made->SetActive(!(emptyLink && customLabel.empty()));
            if (emptyLink) widget->SetLabel(customLabel);
            else widget->SetLabel(UT::Translate(link.titleKey.value_or("").empty() ? "letter_open_url_action_label" : *link.titleKey));
            widget->SetLink(link.url, link.kind == MailLinkButtonWidget::INTERNAL_LINK_KIND);
            m_activeCustomButtons.emplace_back(widget);
        }
    }

    // Only a BasicMailLetter can bring ready-made sprites. For other letter types the cast gives
    // null and ShowPicture builds a sprite from the texture.
    auto* basic = dynamic_cast<BasicMailLetter*>(m_letter.get());
    ShowPicture(headerImage, m_letter->headerImage(), basic ? basic->headerImageSprite() : nullptr);
    ShowPicture(footerImage, m_letter->footerImage(), basic ? basic->footerImageSprite() : nullptr);

    UT::SetActive(deleteButtonRoot, m_letter->isDeletable());
    UT::SetActive(claimButtonRoot, m_letter->isClaimable());

    if (!rewardPrefab.empty() && rewardContainer.Get()) {
        // A reward without "visible" metadata is shown; only an explicit false hides it. This
        // filters the widgets alone: OnClaim looks at the full reward list.
        for (const auto& reward : m_letter->rewards())
            if (reward.GetMetaData<bool>("visible", true)) AddRewardWidget(reward);
    }
}

void MailItemEntry::ShowPicture(const Engine::Ref<Engine::UI::Image>& image, const std::shared_ptr<Engine::Texture>& texture,
                                const std::shared_ptr<Engine::Sprite>& prepared) {
    auto* shown = image.Get();
    if (shown == nullptr) return;
    // The texture decides whether a picture shows, even when a prepared sprite exists. The width
    // test also keeps the division below from dividing by zero.
    if (!texture || texture->width() <= 0) {
        UT::SetActive(image, false);
        return;
    }
    UT::SetActive(image, true);
    shown->setSprite(prepared ? prepared : Engine::Sprite::Create(texture));
    if (auto* layout = shown->GetComponent<Engine::UI::LayoutElement>()) {
        const float width = static_cast<Engine::RectTransform*>(shown->transform())->rect().width;
        // Keeps the picture's proportions at the width the layout gave it: a 400 by 100 texture in
        // a rect 300 wide gets a preferred height of 100 / 400 * 300 = 75. The casts matter, since
        // integer division would give 0 here.
        layout->SetPreferredHeight(static_cast<float>(texture->height()) / static_cast<float>(texture->width()) * width);
    }
}

void MailItemEntry::AddRewardWidget(const Hexling::Core::VuReward& reward) {
    Engine::Ref<RewardWidget> widget;
    // Pool entries whose widget no longer exists are thrown away until a live one turns up or the
    // pool is empty. Only then is a new widget instantiated.
    while (!m_rewardWidgetPool.empty() && !widget.Get()) {
        widget = m_rewardWidgetPool.back();
        m_rewardWidgetPool.pop_back();
    }
    if (widget.Get()) {
        widget->sceneObject()->SetActive(true);
    } else {
        auto* made = UT::Instantiate(rewardPrefab, rewardContainer->sceneObject(), "MailItemEntry");
        widget = made ? made->GetComponent<RewardWidget>() : nullptr;
        if (!widget.Get()) {
            if (made) Engine::Object::Destroy(made);
            return;
        }
    }
    auto* object = widget->sceneObject();
    // A pooled widget still has its old place among the children, and the pool hands out the last
    // one returned first. After A, B, C were returned, the next three rewards get C, B, A; moving
    // each to the end makes the screen order follow the reward order.
    object->SetSiblingIndex(rewardContainer->sceneObject()->childCount() - 1);
    widget->Initialize(reward);
    m_activeRewardWidgets.push_back(widget);
}

// Widgets are switched off and kept for the next letter, unlike link buttons, which are destroyed.
// References that went dead are dropped here and never reach the pool.
void MailItemEntry::ReturnRewardWidgets() {
    for (auto& widget : m_activeRewardWidgets) {
        if (!widget.Get()) continue;
        widget->sceneObject()->SetActive(false);
        m_rewardWidgetPool.push_back(widget);
    }
    m_activeRewardWidgets.clear();
}

void MailItemEntry::ClearCustomButtons() {
    for (auto& button : m_activeCustomButtons)
        if (auto* b = button.Get()) Engine::Object::Destroy(b->sceneObject());
    m_activeCustomButtons.clear();
}

void MailItemEntry::UpdateExpirationLabel() {
    auto* label = expDateLabel.Get();
    if (label == nullptr) return;
    const auto expiry = m_letter ? m_letter->expirationTime() : std::nullopt;
    // A letter that does not expire switches the label off; its old text stays but is not drawn.
    label->SetEnabled(expiry.has_value());
    if (!expiry) return;
    // The expiry is brought to local time because Now() is local. Mixing the two would shift the
    // time left by the player's offset from UTC.
    const auto left = expiry->ToLocalTime() - Hexling::Core::DateTime::Now();
    const UT::Numbers numbers = {{"totalDays", left.Days()}, {"days", left.Days()},       {"hours", left.Hours()},
                                 {"minutes", left.Minutes()}, {"seconds", left.Seconds()}};
    // With 1 day and 3 hours left, Days() is 1 and the days text shows; with 23 hours left it is
    // 0, so the hours text and the imminent colour take over. A letter already past its expiry
    // also lands in the imminent branch.
    const bool imminent = left.Days() < 1;
    label->setColor(imminent ? inminentExpirationDateColor : expirationDateColor);
    label->setText(UT::Translate(imminent ? "expiration_label_hours" : "expiration_label_days", {}, numbers));
}

// An empty letter runs through the whole layout and blanks the texts and pictures. Passing null
// would return early and leave them standing.
void MailItemEntry::ClearContent() { Initialize(std::make_shared<BasicMailLetter>()); }

// The selection has no field of its own: it is read back from the active state of selectedRoot. An
// entry without that object reports false even after setIsSelected(true).
bool MailItemEntry::isSelected() const {
    const auto* root = selectedRoot.Get();
    return root != nullptr && root->activeSelf();
}

void MailItemEntry::setIsSelected(bool selected) { UT::SetActive(selectedRoot, selected); }

void MailItemEntry::setIsUnread(bool unread) {
    UT::SetActive(unreadRoot, unread);
    UT::SetActive(readRoot, !unread);
}

std::size_t MailItemEntry::AddOnClick(std::function<void()> handler) {
    // Ids start at 1 and count up, and removal does not free them for reuse. An old id therefore
    // cannot remove a handler added later.
    m_onClick.emplace_back(m_nextClick, std::move(handler));
    return m_nextClick++;
}

void MailItemEntry::RemoveOnClick(std::size_t id) {
    std::erase_if(m_onClick, [id](const auto& entry) { return entry.first == id; });
}

void MailItemEntry::OnClick() {
    // Iterates over a copy, so a handler may add or remove handlers without invalidating the loop.
    // Such changes take effect at the next press.
    const auto handlers = m_onClick;
    for (const auto& [id, handler] : handlers)
        if (handler) handler();
}

// ---- actions ----

void MailItemEntry::RunAction(const char* name, const std::function<void(MailActionResultCallback)>& act,
                              std::function<void(const std::shared_ptr<IMailLetter>&, bool)> answered) {
    struct Pending {
        bool answered = false;
        Pemble::Unity::UI::VuUIHandlePtr wait;
    };
    // Shared between this call and the callback, because the answer may come long after RunAction
    // has returned. Each action has its own record, so one action's answer cannot close another's
    // popup.
    auto pending = std::make_shared<Pending>();
    const auto actionLetter = m_letter;
    const auto alive = m_alive;
    const std::string action = name;
    // Must be set before act runs: a letter may answer inside the call, and the callback then
    // clears the flag. Set afterwards, it would stay true and block every later action.
    m_waitingForAnswer = true;
    act([this, pending, actionLetter, alive, answered = std::move(answered), action](bool successful) {
        if (pending->answered) {
            VuLogger::LogWarning(kLog, "[MailItemEntry] A letter answered its " + action + " twice; the second answer is ignored");
            return;
        }
        pending->answered = true;
        // Cleared before the handler runs, so the handler can start the next action, as OnClaim
        // does with OnDelete. The flag is tested again on the next line because it is the shared
        // alive state, not this object, that may be read after destruction.
        if (*alive) m_waitingForAnswer = false;
        if (*alive) answered(actionLetter, successful);
        if (pending->wait) {
            if (auto manager = Pemble::Unity::UI::VuUIManager::Get(); manager && pending->wait->isAlive()) manager->DespawnHandle(pending->wait);
            pending->wait.reset();
        }
    });
    // Reached with answered already true when the letter replied at once, so no popup flashes up
    // for an immediate answer.
    if (!pending->answered) {
        if (auto manager = Pemble::Unity::UI::VuUIManager::Get()) pending->wait = manager->Spawn(InboxTools::WAIT_POPUP);
    }
}

void MailItemEntry::OnDelete() {
    if (!m_letter || !m_letter->isDeletable() || m_waitingForAnswer) return;
    const auto letter = m_letter;
    RunAction("delete", [letter](MailActionResultCallback done) { letter->DeleteLetter(std::move(done)); },
              [this](const std::shared_ptr<IMailLetter>& actionLetter, bool successful) {
                  // The refresh uses the letter shown now, which may have changed during the wait,
                  // while the mailbox removes the letter the action was started for. A refused
                  // delete ends after the refresh, without removal or save.
                  Initialize(m_letter);
                  if (!successful) return;
                  if (auto* mailbox = VuMailMan::Get()) mailbox->RemoveLetter(actionLetter);
                  SaveGame();
              });
}

void MailItemEntry::OnClaim() {
    if (!m_letter || !m_letter->isClaimable() || m_waitingForAnswer) return;
    const auto letter = m_letter;
    RunAction("claim", [letter](MailActionResultCallback done) { letter->ClaimLetter(std::move(done)); },
              [this](const std::shared_ptr<IMailLetter>& actionLetter, bool successful) {
                  // The entry may have been given another letter while the claim was pending. In
                  // that case its layout is left alone, but the save and the reward reveal still
                  // take place.
                  const bool stillShown = m_letter == actionLetter;
                  if (successful) {
                      // A claimed letter that can be deleted goes straight on to deletion, so one
                      // press does both. OnDelete then does the refresh when its own answer
                      // arrives.
                      if (stillShown && actionLetter->isDeletable()) {
                          m_waitingForAnswer = false;
                          OnDelete();
                      } else if (stillShown) {
                          Initialize(m_letter);
                      }
                      SaveGame();
                  } else if (stillShown) {
                      Initialize(m_letter);
                  }
                  // The reveal shows what the claim granted: nothing after a refused claim.
                  const auto rewards = actionLetter->rewards();
                  if (successful && !rewards.empty() && RewardManager::ContainsImportantRewards(rewards))
                      RewardManager::PresentRewards(&rewards, false, true);
              });
}

void MailItemEntry::OnCustomAction() {
    if (!m_letter || m_waitingForAnswer) return;
    const Hexling::Core::HashedString platform(Hexling::Core::VuPlatformConstants::GetCurrentPlatform(true).value_or(""));
    for (const auto& link : m_letter->links()) {
        // The first link that supports the current platform is opened, and that ends the press
        // without involving the letter or waiting for an answer. PerformCustomAction runs only
        // when no link fits. An unknown platform is compared as an empty name.
        if (!link.IsPlatformSupported(platform)) continue;
        Pemble::Unity::UI::VuDeviceLinks::OpenURL(link.url);
        return;
    }
    const auto letter = m_letter;
    // The result is not looked at: success and failure both just lay the current letter out again.
    RunAction("custom action", [letter](MailActionResultCallback done) { letter->PerformCustomAction(std::move(done)); },
              [this](const std::shared_ptr<IMailLetter>&, bool) { Initialize(m_letter); });
}

}  // namespace Zeph
