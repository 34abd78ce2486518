#pragma once
// Zeph::GachaResultPopup: the reward reveal ("ui_gacha_result_popup"). A box (a chest with
// skeleton animations) lands or opens and throws out one card-shaped widget per reward, each
// riding a bone of the box's skeleton, until the player claims them. It is spawned with a queue
// of reveal records ("ANIMATION_DATA"), shows them one after the other in the same popup and
// despawns when the queue is empty. The reward manager's PresentRewards and delayed reward
// popups, the battle's end, the login calendars, the shop and PvP reveal through it; granting
// happened before it was asked for. Callers learn that it closed from its handle's despawn
// notice (the reward manager releases held-back wallet amounts there).
//
// Every wait ends: a box template that never arrives gives up after a time-out in real time,
// and a record shown without a box still offers its claim and the back key. Main thread only;
// loads and card construction run on the SDK loader's object and deliver into the popup later,
// checking that it still exists.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/ListenerList.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/object/Ref.h"
#include "engine/resources/Prototype.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "persistence/economy/VuReward.h"
#include "rewards/presentation/GachaResultPopupAnimationData.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Hexling::Core::Store {
class VuPurchaseItem;
}

class QuestInstance;

namespace Zeph {

// The re-buy button's price: the shop's cost widget implements it; without one the popup writes
// the item's plain cost into its cost label.
class IRebuyCostView {
public:
    virtual ~IRebuyCostView() = default;
    virtual void SetCost(const Hexling::Core::Store::VuPurchaseItem* item, double scalar) = 0;
};

class GachaResultPopup final : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    using AnimationData = GachaResultPopupAnimationData;

    // The box layout for a box that throws out k cards (entry k - 1 of the template's array).
    struct BoxSpineAnimationData {
        float boxScale = 1.0f;
        float initialCardScale = 1.0f;
        std::string landingAnimation;
        std::string loopingAnimation;
        std::vector<int> boneNumbers;                // the first card rides the last number
    };

    // One card on the box: its object and the reward it shows.
    struct RevealCard {
        Engine::Ref<Engine::SceneObject> object;
        Hexling::Core::VuReward reward;
    };

    static constexpr const char* PROTOTYPE_ID = "ui_gacha_result_popup";
    static constexpr const char* ARG_ANIMATION_DATA = "ANIMATION_DATA";
    static constexpr const char* ARG_QUEST_INSTANCE = "QUEST_INSTANCE";
    static constexpr const char* ARG_SUBQUEST_INDEX = "SUBQUEST_INDEX";
    static constexpr const char* EVENT_ANIMATION_COMPLETED = "gachaponAnimationCompleted";
    static constexpr const char* PVP_BOX_BUNDLE = "boxes/spine";
    static constexpr const char* PVP_BOX_TEMPLATE = "BoxMulti1";
    static constexpr const char* BOX_SPRITE_BUNDLE = "boxes/boxes";
    static constexpr const char* PVP_BOX_CLIP = "RewardOpening";
    static constexpr const char* BONE_PREFIX = "Cat_Card_";
    static constexpr const char* MOVABLE_CARD = "MovableCard";
    static constexpr float DELAYED_HEADER_SECONDS = 2.5f;
    static constexpr float LANDED_SECONDS = 2.0f;             // the landing's tail and the pause before the loop
    static constexpr float TEMPLATE_TIMEOUT_SECONDS = 10.0f;  // real time a record waits for its box template
    static constexpr float WORLD_TO_POPUP = 110.0f;           // popup pixels per world unit of the box's skeleton

    // Authored with the template.
    Engine::Ref<Engine::UI::Text> headerLabel;
    Engine::Ref<Engine::UI::Text> delayedHeaderLabel;
    Engine::Ref<Engine::SceneObject> headerContainer;
    Engine::Ref<Engine::UI::CanvasGroup> headerGroup;
    Engine::Ref<Engine::SceneObject> questEntry;            // a quest row (IRevealQuestRow)
    Engine::Ref<Engine::Behaviour> animationController;     // off until a quest row is shown
    std::vector<BoxSpineAnimationData> boxSpineAnimationData;
    Engine::Ref<Engine::Transform> contentContainer;
    Engine::Ref<Engine::SceneObject> claimButtonRoot;
    Engine::Ref<Engine::UI::Button> claimButton;
    Engine::Ref<Engine::SceneObject> rebuyButtonRoot;
    Engine::Ref<Engine::UI::Button> rebuyButton;
    Engine::Ref<Engine::UI::Text> rebuyCostLabel;
    Engine::Ref<Engine::SceneObject> rerollButtonRoot;
    Engine::Ref<Engine::UI::Button> rerollButton;
    Engine::Ref<Engine::UI::Button> fullScreenButton;
    std::string pvpBoxPrefab;                                // the PvP box template

    // Raised once per record when its cards have landed; its handlers are dropped then.
    Hexling::Core::ListenerList<> onRewardDropAnimationFinished;
    Hexling::Core::ListenerList<> onRebuyButtonClicked;
    Hexling::Core::ListenerList<> onRerollAdWatched;

    void BeginInitialize() override;
    void LateInitialize() override;
    void LateTerminate() override;
    bool OnBackButtonPressed() override;                    // always handled
    void LateUpdate() override;                             // the cards follow their bones

    void EnqueueAnimation(AnimationData record);            // shown at once when the current box has landed
    void SetupRebuyButton(std::shared_ptr<const Hexling::Core::Store::VuPurchaseItem> purchaseItem, double scaler);
    void SetupRerollButton(const std::string& rerollAdContext);

    void OnFullScreenClick();
    void OnClaimButtonClick();
    void OnCardClicked_Close();
    void OnRebuyButtonClick();
    void OnRerollButtonClicked();

    // Read by callers and tests.
    bool isReadyForNext() const { return m_readyForNext; }
    bool isWaitingForTap() const { return m_waitingForTap; }
    std::size_t queuedRecords() const { return m_queue.size(); }
    const std::vector<RevealCard>& cards() const { return m_cards; }
    Engine::SceneObject* boxObject() const { return m_box.Get(); }
    int recordsShown() const { return m_recordsShown; }
    int selectedCardIndex() const { return m_selectedCardIndex; }

private:
    void PresentAnimationWithData(const AnimationData& record);
    void ShowNextOrClose();
    Engine::Routine RevealSequence(AnimationData record);
    Engine::Routine DelayedHeader(std::string text);
    Engine::Routine FadeHeader(float duration);
    void CleanUp();
    const BoxSpineAnimationData* LayoutFor(int cards);
    void FanSort(int index);
    void AttachCards();
    void Landed();

    std::deque<AnimationData> m_queue;
    Engine::Ref<Engine::SceneObject> m_box;
    Engine::Ref<Engine::SceneObject> m_pvpBox;
    std::shared_ptr<Engine::Prototype> m_loadedTemplate;
    std::vector<Engine::Ref<Engine::SkeletonGraphic>> m_uiSkeletons;
    std::vector<Engine::Ref<Engine::SkeletonAnimation>> m_worldSkeletons;
    std::vector<Engine::Ref<Engine::Transform>> m_bones;
    std::vector<RevealCard> m_cards;
    std::vector<Hexling::Core::VuReward> m_overflow;
    float m_rewardScale = 1.0f;
    float m_boxScale = 1.0f;
    bool m_waitingForTap = false;
    bool m_skipBoxOpen = false;
    bool m_readyForNext = false;
    bool m_pvpBoxOpening = false;
    std::string m_rerollAdContext;
    int m_selectedCardIndex = -1;
    int m_record = 0;                                        // grows with each record: late loads of an earlier one are dropped
    int m_recordsShown = 0;
    std::uint64_t m_attachHandler = 0;
    std::vector<Engine::RoutineHandle> m_tasks;             // this record's sequence, delayed header and fade
    std::vector<Engine::Subscription> m_subscriptions;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace Zeph
