#pragma once

// The observer seam of a battle. The presentation (HUD, card field, skill tips) watches a
// battle through `ICombatObserver` and acts on it through `ICombatController`. The engine
// calls observers synchronously, in registration order, on the main thread, and relies on
// only two things they do: the animations they append to a combat event, and the landing
// delay they return for a played card (plus the cleanup lock they may hold). A battle with no
// observers plays to its end by itself.

#include <array>
#include <memory>
#include <vector>

#include "cards/CardInstance.h"
#include "combat/CombatEvent.h"
#include "core/locks/MultiLock.h"

namespace Zeph {

class CombatInstance;
class CombatCardInstance;

using WorldPosition = std::array<float, 3>;

// The battle as the presentation sees it.
class ICombatController {
public:
    virtual ~ICombatController() = default;
    virtual CombatPhase phase() const = 0;                     // the current phase
    virtual Hexling::Core::MultiLock& cleanupLock() = 0;       // held to keep the battle in RoundCleanup
    virtual bool isAutoCompleting() const = 0;                 // the battle is being skipped
    virtual bool PlayCardToField(PlayerTeam team, const std::shared_ptr<CombatCardInstance>& card,
                                 const WorldPosition& worldPos) = 0;  // false when refused
    virtual void SkipTurn() = 0;                               // end the wait for a card
    virtual void ForfeitMatch(PlayerTeam team) = 0;            // the forfeit button
    virtual std::vector<CombatEventPtr> GetCombatEventsForPhase(CombatPhase phase) = 0;  // always empty
};

class ICombatObserver {
public:
    virtual ~ICombatObserver() = default;
    virtual ICombatController* controller() const = 0;          // set by the battle scene
    virtual void setController(ICombatController* controller) = 0;
    virtual void OnPhaseChanged(CombatPhase phase, CombatInstance& combatInstance) = 0;  // after every change
    virtual void OnTurnChanged(PlayerTeam turn, int round) = 0;  // after the deal and each cleanup
    virtual void OnCombatFinished() = 0;                         // outcome at a turn's end or stalemate
    virtual void OnCombatDisposed() = 0;                         // disposal or skip; then dropped
    virtual void OnCombatEvent(CombatEvent& combatEvent, CombatInstance& combatInstance) = 0;  // may attach animations
    virtual void OnPlayerDrewCard(PlayerTeam team, CombatCardInstance& card) = 0;
    // Returns the landing delay in seconds; the battle waits for the largest of all answers.
    virtual float OnPlayerPlayedCard(PlayerTeam team, CombatCardInstance& card, const WorldPosition& worldPos) = 0;
};

namespace Debugging {

// Observer base for developer tools. Attach registers it on a battle, Detach removes it.
class CombatDebugTool : public ICombatObserver {
public:
    ~CombatDebugTool() override;
    void Attach(CombatInstance& combatInstance);  // remember the battle and observe it
    void Detach();                                // stop observing, when attached

    ICombatController* controller() const override { return m_controller; }
    void setController(ICombatController* c) override { m_controller = c; }
    void OnCombatDisposed() override { combatInstance = nullptr; }
    void OnPhaseChanged(CombatPhase, CombatInstance&) override {}
    void OnTurnChanged(PlayerTeam, int) override {}
    void OnCombatFinished() override {}
    void OnCombatEvent(CombatEvent&, CombatInstance&) override {}
    void OnPlayerDrewCard(PlayerTeam, CombatCardInstance&) override {}
    float OnPlayerPlayedCard(PlayerTeam, CombatCardInstance&, const WorldPosition&) override { return 0.0f; }

protected:
    CombatInstance* combatInstance = nullptr;

private:
    ICombatController* m_controller = nullptr;
};

}  // namespace Debugging
}  // namespace Zeph
