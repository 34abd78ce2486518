#pragma once
// CardFieldUI: the battle field. It owns the card widgets of the cards on the field and lays
// them out in lanes (one column per field position, the home side below, the away side above,
// a strip of empty ground between them), flies a played card in from where it was dropped,
// slides the survivors left when cards die, and scrolls the field sideways so that the lane
// that acts is in view. One per battle scene (`instance()`); found by the battle scene
// controller and registered with the battle as a combat observer.
//
// The field takes its widgets from the card widget pool and destroys them when they die, when
// the battle ends and when it is disposed; it never hands them back. The round's cleanup of the
// dead holds the named lock "CardFieldUI:ClearDeadCards" in the battle's cleanup lock until the
// survivors have slid into place, and gives it back however the cleanup ends. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cards/CardEnums.h"
#include "combat/CombatEvent.h"
#include "combat/ICombatObserver.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "core/locks/MultiLock.h"
#include "core/locks/NamedLock.h"
#include "engine/frame/Routine.h"
#include "engine/object/Ref.h"
#include "engine/scene/RectTransform.h"

namespace Zeph {

class CardUI;

class CardFieldUI final : public Hexling::Unity::VuBaseMonoBehaviour, public ICombatObserver {
public:
    static constexpr const char* EVENT_CARD_UI_PLAYED_TO_FIELD = "cardUIPlayedToField";
    static constexpr const char* PARAM_CARD_UI = "cardUI";
    static constexpr const char* PARAM_TEAM = "team";
    static constexpr const char* CLEAR_DEAD_CARDS_LOCK = "CardFieldUI:ClearDeadCards";

    // ---- scene references ----
    Engine::Ref<Engine::RectTransform> fieldCardContainer;   // parent of the field cards; moved sideways to scroll
    Engine::Ref<Engine::RectTransform> fieldScrollRect;      // the visible viewport (only its width is read)
    Engine::Ref<Engine::RectTransform> laneSlotContainer;    // optional: the lanes' slot pictures ("HomeLane0", "AwayLane0", ...),
                                                             // placed as the card container is and scaled with it

    // ---- state ----
    float cardSize = 0.0f;                                   // width of the last played card: one lane when scrolling
    Engine::RoutineHandle centreCardCoroutine;
    PlayerTeam turn = PlayerTeam::HomeTeam;
    std::vector<Engine::Ref<CardUI>> homeTeamCards, awayTeamCards;   // a card's place is its lane and ArenaIndex
    std::vector<Engine::Ref<CardUI>> deadCards;                      // died since the last cleanup, each once
    float mOriginalFieldOffset = 0.0f;
    bool mOriginalFieldOffsetSet = false;
    float mCurrentFieldOffset = 0.0f;
    std::vector<std::pair<Engine::Ref<Engine::Transform>, float>> mDistanceTravelled;   // transforms that follow the scrolling
    int mDeltaAppliedOnFrame = -1;

    static CardFieldUI* instance();                          // the running scene's field, or none

    // ---- tuning ("StaticData/StaticVariables"), read when used ----
    static float AspectBlend();                              // 0 at 4:3 or narrower, 1 at 16:9 or wider
    static float noMansLandHeight();                         // the blended gap between the sides
    static float noMansLandOffset();                         // the blended shift of the whole layout
    static float cardHeight();
    static float cardSpacing();

    // ---- layout ----
    Engine::Vector3 CalculateCardLocalPosition(bool playerOwned, int column, float arenaHeight) const;
    void CalculateFieldWidth();                              // also fits the widest row to the viewport (FitRowsToScreen)
    float arenaHeight() const;                               // the height of the field's parent
    // Rows wider than four lanes are drawn smaller, so that every lane of the widest row stays on
    // the screen at the margins four lanes leave: the card container and the lane slots are
    // scaled alike by rowScale(lanes), and a slot is shown for each lane (as many as the
    // template has).
    float rowScale(int lanes) const;
    int laneCount() const;                                   // lanes shown: four, or the widest row's cards
    void FitRowsToScreen();

    // ---- lookups and scrolling ----
    CardUI* FindCardUIForGUID(const std::string& guid) const;
    static CardUI* FindCardUIForGUID(const std::string& guid, const std::vector<Engine::Ref<CardUI>>& home,
                                     const std::vector<Engine::Ref<CardUI>>& away);
    void CentreCardAtIndex(int index);
    static float CalcDesiredOffset(int index);
    static void AddToContinuousScrollUpdate(Engine::Transform* transform);
    static void RemoveFromContinuousScrollUpdate(Engine::Transform* transform);
    void ShowCardDetailsIfCan(CardUI& cardUI);
    const std::vector<Engine::Ref<CardUI>>& cards(PlayerTeam side) const;

    // ---- observer seam ----
    ICombatController* controller() const override { return m_controller; }
    void setController(ICombatController* c) override { m_controller = c; }
    void OnPhaseChanged(CombatPhase phase, CombatInstance& combatInstance) override;
    void OnTurnChanged(PlayerTeam newTurn, int round) override;
    void OnCombatFinished() override {}
    void OnCombatDisposed() override;
    void OnCombatEvent(CombatEvent& event, CombatInstance& combatInstance) override;

    // ---- the animations of a combat event ----
    using GetCardUIFromGUID = std::function<CardUI*(const std::string& guid)>;
    static void GenerateAnimsForCombatEvent(CombatEvent* event, PlayerTeam turn, CombatInstance& battle,
                                            const std::vector<Engine::Ref<CardUI>>& homeTeamCards,
                                            const std::vector<Engine::Ref<CardUI>>& awayTeamCards, const GetCardUIFromGUID& getCardFunc);
    static std::string CreateReactPairListStr(const std::vector<CombatReactionPair>& pairs);
    static void LogReactPairList(const std::vector<CombatReactionPair>& pairs, const std::string& owner);
    static std::optional<std::string> ValidateReactPairList(const std::vector<CombatReactionPair>& pairs);
    static std::optional<std::string> ValidateReactList(const std::vector<CombatAnimID>& ids);
    void OnPlayerDrewCard(PlayerTeam, CombatCardInstance&) override {}
    float OnPlayerPlayedCard(PlayerTeam team, CombatCardInstance& card, const WorldPosition& worldPos) override;

    bool isClearingDeadCards() const { return m_clearing; }

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    float PushScrollTarget(int index) const;                 // where centring the lane puts the container
    Engine::Routine CentreCard(int index);
    bool CardInView(int index) const;  // the card's lane is on screen: centring it moves nothing
    float laneWidth() const;           // a lane's width on the screen: cardSize at the container's scale
    float containerScale() const;
    Engine::Routine ClearDeadCards();
    void FinishPlacingCard(CardUI& card, PlayerTeam team, const WorldPosition& worldPos);
    void UpdateScrollOffset(bool firstPass);
    void ApplyScrollDelta(float delta);
    void DestroyAllCards();
    void ReleaseCleanupLock();
    void RenumberLanes();

    ICombatController* m_controller = nullptr;
    Hexling::Core::NamedLock m_cleanupKey{CLEAR_DEAD_CARDS_LOCK};
    Hexling::Core::MultiLock* m_heldLock = nullptr;          // the battle's cleanup lock while the cleanup holds it
    Engine::RoutineHandle m_cleanup;
    bool m_clearing = false;
    float m_lastMoveDuration = 0.0f;
    std::vector<std::vector<Engine::Ref<Engine::RectTransform>>> m_slots;   // the lane slots of each side, found on first use
    int m_slotsShown = -1;                                                  // lanes the slots were last laid out for
};

}  // namespace Zeph
