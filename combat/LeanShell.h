#pragma once

// Plays an unwatched `CombatInstance` on the battle core: the battle's phase machine steps
// the core (`BattleCore::LeanBattle`) one phase step per frame, with the waits the battle
// keeps unwatched (a card's death at the turn's end), and mirrors what callers read of the
// battle after each step: the phase, turn, round, event and attack counts and the paragons'
// health (each hit dealt to the battle's `ParagonInstance`, which raises its own event and
// statistic), its cards' health, attack, sickness and silence, and the sides' draw piles,
// hands, fields and played cards. The bus events and
// statistics the battle raises come from the core's notifications.
//
// Made by `CombatInstance` at its first frame when nobody watches, the battle is skipped and
// both sides play by one of the shipped AIs (or, with `CoreRun::Every`, for a watched battle
// too: its observers hear the phases, turns, draws, plays and each core record made the
// battle's event, with the battle's cards and sides brought up to the core first; the next
// event waits for the animations attached to the last, while the actions do not yet wait for
// their animation events). The core is handed the draws the battle made while it was built
// while the battle was being built (see Deal), so the battle goes on from the same randomizer
// state.
// Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "combat/CombatCardInstance.h"
#include "combat/PlayerInstance.h"
#include "combat/core/BattleTables.h"
#include "combat/core/LeanBattle.h"
#include "combat/state/BattlePool.h"
#include "combat/state/KeptCores.h"

namespace Zeph {

class CombatInstance;
class ICombatObserver;

class LeanShell final : public BattleCore::IBattleSink {
public:
    // The core's deal of a battle being built: the decks' shuffles drawn from the battle's
    // randomizer where the battle's sides would draw them, the battle's own cards left unmade;
    // none when the core cannot play the battle (no catalogue, a side without a deck or with
    // more cards than the core holds).
    static PooledUnique<LeanShell> Deal(CombatInstance& battle);
    // The battle's deal, started with the sides' AIs; none (the deal kept) when a side plays
    // by hand or by an AI of its own.
    static PooledUnique<LeanShell> TryStart(CombatInstance& battle);
    explicit LeanShell(CombatInstance& battle);
    // The order the core dealt a side's deck in, for the side's own draw pile.
    void DealtOrderOf(int side, PlayerInstance::DealtOrder& order) const;
    // The battle has built its sides: its cards stand for the core's from now on, brought up
    // to the core's state.
    void SidesBuilt();
    ~LeanShell() override;
    LeanShell(const LeanShell&) = delete;
    LeanShell& operator=(const LeanShell&) = delete;

    void Update();  // one step of the phase machine, unless a wait is running

    const BattleCore::LeanBattle& core() const { return m_core; }

    // The battle's event for a core record: its kind, the ids of its caster and targets (the
    // battle's own cards and paragons), the cast skill and its slot.
    CombatEventPtr EventOf(const BattleCore::EventRecord& record) const;
    // The battle card a core card stands for; none for a paragon or an unknown card.
    CombatCardInstance* CardOf(BattleCore::Ref card) const;
    // Told each event the core runs, as the battle's event (until watched battles run here).
    void setEventTap(std::function<void(CombatEvent&)> tap) { m_eventTap = std::move(tap); }

    // --- the core's notifications ---
    void OnPhaseChanged(CombatPhase phase, const BattleCore::LeanBattle&) override;
    void OnTurnChanged(PlayerTeam team, int round, const BattleCore::LeanBattle&) override;
    void OnEvent(const BattleCore::EventRecord& record, const BattleCore::LeanBattle&) override;
    void OnDrewCard(PlayerTeam team, BattleCore::Ref card, const BattleCore::LeanBattle&) override;
    void OnPlayedCard(PlayerTeam team, BattleCore::Ref card, const BattleCore::LeanBattle&) override;
    void OnFinished(const BattleCore::LeanBattle&) override;
    void OnParagonHealthChanged(PlayerTeam team, int previous, const BattleCore::LeanBattle&) override;
    void OnTeamReputation(PlayerTeam team, CardTeam cardTeam, int reputation, const BattleCore::LeanBattle&) override;
    void OnCardHealthChanged(BattleCore::Ref card, int previous, const BattleCore::HealthChange& change,
                             const BattleCore::LeanBattle&) override;
    void OnCardDied(BattleCore::Ref card, const BattleCore::LeanBattle&) override;
    void OnCastAnnounced(BattleCore::Ref caster, const BattleCore::SlotSkill& skill, const BattleCore::LeanBattle&) override;
    void OnCastReceived(BattleCore::Ref card, const BattleCore::Cast& cast, const BattleCore::LeanBattle&) override;
    void OnFollowUp(const BattleCore::FollowUp& followUp, const BattleCore::LeanBattle&) override;

private:
    // What the shell keeps of the core's notifications while nothing hears the rest (see
    // Quiet): the paragons' hits and team reputations, the battle's own state.
    class QuietSink final : public BattleCore::IBattleSink {
    public:
        explicit QuietSink(LeanShell& shell) : m_shell(shell) {}
        void OnPhaseChanged(CombatPhase, const BattleCore::LeanBattle&) override {}
        void OnTurnChanged(PlayerTeam, int, const BattleCore::LeanBattle&) override {}
        void OnEvent(const BattleCore::EventRecord&, const BattleCore::LeanBattle&) override {}
        void OnDrewCard(PlayerTeam, BattleCore::Ref, const BattleCore::LeanBattle&) override {}
        void OnPlayedCard(PlayerTeam, BattleCore::Ref, const BattleCore::LeanBattle&) override {}
        void OnFinished(const BattleCore::LeanBattle&) override {}
        void OnParagonHealthChanged(PlayerTeam team, int previous, const BattleCore::LeanBattle& core) override {
            m_shell.OnParagonHealthChanged(team, previous, core);
        }
        void OnTeamReputation(PlayerTeam team, CardTeam cardTeam, int reputation, const BattleCore::LeanBattle& core) override {
            m_shell.OnTeamReputation(team, cardTeam, reputation, core);
        }

    private:
        LeanShell& m_shell;
    };
    // Whether nothing hears what the shell raises from the core's notifications: nobody
    // watches or taps the battle, no statistics are kept, no event history is kept and none
    // of the bus events the shell raises has a listener (asked again whenever the bus's
    // listeners change). Then the core tells only the quiet sink.
    bool Quiet();
    bool NothingListens() const;

    void Mirror();
    // The battle's observers, with the battle brought up to the core's state; empty unwatched.
    std::vector<ICombatObserver*> Observers();
    void MapCards();
    void UpdateShownStream();
    static void StartAnimations(CombatEvent& event);
    void MirrorCards();
    void MirrorLists(PlayerInstance& side, const BattleCore::SideState& state);
    const Hexling::Core::HashedString& IdOf(BattleCore::Ref ref) const;
    ParagonInstance* Paragon(PlayerTeam team) const;
    PlayerTeam TeamOf(BattleCore::Ref card) const;
    // "cardCastSkill" (a cast arriving on a card, a counter-attack, a leech) or "cardCombatCastSkill".
    static void DispatchCast(bool announced, Skills skill, double intensity, bool wholeIntensity, int coolDown,
                             PlayerTeam team);

    CombatInstance& m_battle;
    KeptCore::Ptr m_kept;             // the core and its tables, kept between battles
    BattleCore::LeanBattle& m_core;
    std::array<BattleCore::RefList, 2> m_dealt{};  // the draw piles as dealt
    bool m_sidesMapped = false;       // the battle's cards stand for the core's (m_cards)
    QuietSink m_quietSink{*this};
    std::uint64_t m_quietAt = ~std::uint64_t{0};  // the bus's registration version NothingListens answered for
    bool m_nothingListens = false;
    std::array<CombatCardPtr, BattleCore::kMaxCards> m_cards{};  // by core card, from the shuffled decks
    std::function<void(CombatEvent&)> m_eventTap;
    bool m_deathWait = false;
    bool m_streamOpen = false;   // a watched phase's event stream is running
    CombatEventPtr m_pending;    // the event just shown to the observers
    CombatEventPtr m_shown;      // the watched event whose animations are playing  // the turn's end effects killed a card: its death plays out first
};

}  // namespace Zeph
