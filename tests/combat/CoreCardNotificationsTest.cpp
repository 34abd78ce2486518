// What a card observer is told during a battle (health with its damage type, deaths, attack,
// the sickness countdown, silence recounts, status icons, effects taken off with their
// effect names and hints, the inspire mark; and each attack's animation name), for every card from its draw until it leaves
// the field, must be the same from the battle core's sink as from CombatInstance's card
// observers, in the same order: the presentation of a battle on the core depends on it.

#include <gtest/gtest.h>

#include <map>

#include "bench/combat/replay/BareCoreReplay.h"
#include "cards/CombatAnimInfo.h"
#include "combat/BattleShell.h"
#include "combat/battlecore/BattleTexts.h"
#include "core/events/VuEvents.h"
#include "tests/combat/BattleWatcher.h"
#include "tests/combat/EngineReference.h"
#include "tests/combat/ReplayWorldTest.h"

namespace CombatTest {
namespace {

using namespace CombatReplay;

// Hashes card notifications of cards numbered in draw order.
class CardChangeHash {
public:
    // The two battles keep their cards at different addresses, so a card is known by its place in
    // the draw order: the first gets 0, the next 1. The size is taken before the insertion, and a
    // card reported again keeps its number.
    void Drawn(const void* card) { m_labels.emplace(card, static_cast<std::uint64_t>(m_labels.size())); }
    void Add(const void* card, const char* what, std::initializer_list<std::int64_t> numbers) {
        auto found = m_labels.find(card);
        if (found == m_labels.end()) return;  // not drawn yet: nobody watches it
        m_hash.Add(what);
        // The card's number enters the hash, so the same change told about another card gives
        // another value.
        m_hash.Add(found->second);
        // Negative numbers wrap the same way on both sides, so they remain comparable.
        for (std::int64_t n : numbers) m_hash.Add(static_cast<std::uint64_t>(n));
        ++m_count;
    }
    // A notification that names no card (the card observer's interface gives none).
    void AddPlain(const void* card, const char* what, std::initializer_list<std::string_view> texts,
                  std::initializer_list<std::int64_t> numbers) {
        // A null card passes, because the engine's side has none to give. A card that is named
        // must have been drawn, but its number stays out of the hash: hashing it on the core's
        // side alone would make the two differ.
        if (card && m_labels.find(card) == m_labels.end()) return;
        m_hash.Add(what);
        for (std::string_view t : texts) m_hash.Add(t);
        for (std::int64_t n : numbers) m_hash.Add(static_cast<std::uint64_t>(n));
        ++m_count;
    }
    std::uint64_t value() const { return m_hash.value(); }
    // Compared along with the hash, and shown in the failure message, where it tells whether
    // notifications are lacking or merely different.
    std::uint64_t count() const { return m_count; }

private:
    ReplayHash m_hash;
    std::map<const void*, std::uint64_t> m_labels;
    std::uint64_t m_count = 0;
};

// Watches CombatInstance: every drawn card gets this card observer.
class EngineCardWatcher final : public BattleCardWatcher {
public:
    void OnCombatEvent(Zeph::CombatEvent& e, Zeph::CombatInstance&) override {
        // The tag, the texts and the order of the numbers here and in the calls below have to be
        // the same as in CoreCardWatcher, since the hash depends on each of them.
        if (e.kind == Zeph::CombatEvent::Kind::Attack && e.actionInfo) hash.AddPlain(nullptr, "attackanim", {e.actionInfo->actionAnim}, {});
    }
    void OnPlayerDrewCard(Zeph::PlayerTeam team, Zeph::CombatCardInstance& card) override {
        // Numbered before the base class handles the draw, so a notification sent during that
        // handling already finds the card.
        hash.Drawn(&card);
        BattleCardWatcher::OnPlayerDrewCard(team, card);
    }

    void OnHealthChanged(Zeph::CardInstance& card, int previous, int, Zeph::DamageType type) override {
        // Hashes the value before, the value after and the damage type; the observer's tick
        // argument is left out.
        hash.Add(&card, "health", {previous, card.health(), static_cast<int>(type)});
    }
    void OnAttackChanged(Zeph::CardInstance& card, int, int previous) override { hash.Add(&card, "attack", {previous, card.attack()}); }
    void OnSummoningSicknessChanged(Zeph::CardInstance& card) override { hash.Add(&card, "sickness", {card.summoningSickness()}); }
    void OnDied(Zeph::CardInstance& card) override { hash.Add(&card, "died", {}); }
    void StopFX(const std::string& fx, Zeph::AnimActionID action, bool, Zeph::AnimHint hint, const std::string& icon) override {
        // The unnamed bool is not compared; texts, action and hint are.
        hash.AddPlain(nullptr, "stopfx", {fx, icon}, {static_cast<int>(action), static_cast<int>(hint)});
    }
    void StatusIcon(const std::string& icon, int amount, bool enable) override {
        hash.AddPlain(nullptr, "icon", {icon}, {amount, enable});
    }
    void HasSkill(Zeph::Skills skill, bool has) override { hash.AddPlain(nullptr, "has", {}, {static_cast<int>(skill), has}); }
    void OnSilencedStatusChanged(Zeph::CardInstance& card, bool silenced) override { hash.Add(&card, "silence", {silenced}); }

    CardChangeHash hash;
};

// The core's sink, hashing the same things.
class CoreCardWatcher final : public Zeph::BattleCore::IBattleSink {
public:
    using Ref = Zeph::BattleCore::Ref;
    using Battle = Zeph::BattleCore::Battle;
    void OnPhaseChanged(Zeph::CombatPhase, const Battle&) override {}
    void OnTurnChanged(Zeph::PlayerTeam, int, const Battle&) override {}
    void OnEvent(const Zeph::BattleCore::EventRecord& e, const Battle&) override {
        if (e.kind != Zeph::CombatEvent::Kind::Attack) return;
        // An attack record whose action is anything but Attack is looked up as an attack on the
        // paragon.
        const auto id = e.action == Zeph::BattleCore::Action::Attack ? Zeph::CombatAnimID::ATTACK_CardAhead : Zeph::CombatAnimID::ATTACK_Paragon;
        // The record carries only a variant number; the name is made here from the catalogue's
        // animation entry.
        hash.AddPlain(nullptr, "attackanim", {Zeph::BattleCore::AttackAnimName(catalogue->GetAnimInfo(id), e.animVariant)}, {});
    }
    // The key is the address of the card's state inside the core, so it holds for one battle only.
    // Each seed therefore gets a watcher of its own.
    void OnDrewCard(Zeph::PlayerTeam, Ref card, const Battle& battle) override { hash.Drawn(&battle.card(card)); }
    void OnPlayedCard(Zeph::PlayerTeam, Ref, const Battle&) override {}
    void OnFinished(const Battle&) override {}
    void OnCardHealthChanged(Ref card, int previous, const Zeph::BattleCore::HealthChange& change, const Battle& battle) override {
        // The notification brings only the previous value. The new one is read from the battle, so
        // the core has to store the change before it tells the sink.
        hash.Add(&battle.card(card), "health", {previous, battle.card(card).health, static_cast<int>(change.type)});
    }
    void OnCardDied(Ref card, const Battle& battle) override { hash.Add(&battle.card(card), "died", {}); }
    void OnCardAttackChanged(Ref card, int previous, const Battle& battle) override {
        hash.Add(&battle.card(card), "attack", {previous, battle.card(card).attack});
    }
    void OnCardSicknessChanged(Ref card, const Battle& battle) override {
        hash.Add(&battle.card(card), "sickness", {battle.card(card).sickness});
    }
    void OnCardSilenceChanged(Ref card, bool silenced, const Battle& battle) override {
        hash.Add(&battle.card(card), "silence", {silenced});
    }
    // The presentation's texts, as a battle on the core would make them from the catalogue.
    void OnCardStatusIcon(Ref card, Zeph::Skills skill, int amount, const Battle& battle) override {
        // A skill without an icon name adds nothing. The core's call has no on or off, so true is
        // hashed, and an icon switched off on the engine's side would show as a mismatch.
        if (const auto icon = Zeph::BattleCore::StatusIconName(*catalogue, skill))
            hash.AddPlain(&battle.card(card), "icon", {*icon}, {amount, true});
    }
    void OnCardEffectRemoved(Ref card, Zeph::Skills skill, Zeph::AnimHint hint, const Battle& battle) override {
        // Likewise, an effect that has no stop text in the catalogue is not counted.
        if (const auto text = Zeph::BattleCore::StopEffect(*catalogue, skill))
            hash.AddPlain(&battle.card(card), "stopfx", {text->fx, text->statusIcon},
                          {static_cast<int>(text->action), static_cast<int>(hint)});
    }
    void OnCardHasSkill(Ref card, Zeph::Skills skill, bool has, const Battle& battle) override {
        hash.AddPlain(&battle.card(card), "has", {}, {static_cast<int>(skill), has});
    }

    CardChangeHash hash;
    // Not owned, and must be set before the battle starts, as the handlers use it without a null
    // check.
    Zeph::CharacterManager* catalogue = nullptr;
};

class CoreCardNotificationsTest : public ReplayWorldTest {
protected:
    // The battle of a seed by CombatInstance in fixed frames, every drawn card watched.
    static CardChangeHash Engine(std::uint64_t seed) {
        int frame = 1;
        float sceneTime = 0.0f;
        // The sources refer to local variables, so they have to be cleared before this function
        // returns.
        Zeph::CombatClock::SetFrameCountSource([&frame] { return frame; });
        Zeph::CombatClock::SetSceneTimeSource([&sceneTime] { return sceneTime; });
        EngineCardWatcher watcher;
        {
            // The inner block ends the battle while the clock sources are still set and the
            // watcher still exists.
            const Zeph::CombatInfo info = world->Describe(seed);
            Zeph::CombatInstance battle(info, std::make_shared<Hexling::Core::Math::VuSystemRandomizer>(seed));
            // Both AIs come from the seed, as they do for the core's run; different ones would
            // play different battles.
            battle.homeTeam()->ai = Zeph::CombatAI::Create(CombatReplay::SeededAI(seed, Zeph::PlayerTeam::HomeTeam));
            battle.awayTeam()->ai = Zeph::CombatAI::Create(CombatReplay::SeededAI(seed, Zeph::PlayerTeam::AwayTeam));
            battle.RegisterCombatObserver(&watcher);
            // The frame limit ends a battle that never reaches an outcome, which then shows up as
            // a difference and does not hang the test.
            for (int frames = 0; frames < 1000000 && !Zeph::CombatInstance::IsOutcome(battle.phase()); ++frames) {
                ++frame;
                sceneTime += 0.1f;
                battle.Update(0.1f);
            }
            // The watcher is taken off the battle and its sides first, so nothing sent while the
            // battle is destroyed can enter the hash.
            battle.RemoveCombatObserver(&watcher);
            for (Zeph::PlayerInstance* side : {battle.homeTeam(), battle.awayTeam()}) side->RemoveAllObservers();
        }
        Zeph::CombatClock::SetFrameCountSource(nullptr);
        Zeph::CombatClock::SetSceneTimeSource(nullptr);
        return watcher.hash;
    }
};

TEST_F(CoreCardNotificationsTest, CardsAreToldWhatTheEnginesCardObserversAreTold) {
    Zeph::BattleCore::BattleTables tables(world->catalogue());
    // One core plays all the seeds, each Start beginning the next battle, so the loop would also
    // notice state carried over from the one before.
    Zeph::BattleCore::Battle core(tables);
    int mismatches = 0;
    std::uint64_t notifications = 0;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        const CardChangeHash engine = Engine(seed);
        const Zeph::CombatInfo info = world->Describe(seed);
        CoreCardWatcher watcher;
        watcher.catalogue = &world->catalogue();
        // A generator of the core's own with the same seed. The two battles stay alike only while
        // both draw the same numbers in the same order.
        Hexling::Core::Math::VuSystemRandomizer randomizer(seed);
        // The core gets plain pointers to the paragons and decks, so info has to live until the
        // battle has run.
        core.Start({info.playerParagonInstance.get(), info.playerDeck.get(), CombatReplay::SeededAI(seed, Zeph::PlayerTeam::HomeTeam), true},
                   {info.opponentParagonInstance.get(), info.opponentDeck.get(), CombatReplay::SeededAI(seed, Zeph::PlayerTeam::AwayTeam), true},
                   randomizer, info.startingTeam, &watcher);
        core.RunToOutcome();
        notifications += engine.count();
        if (engine.value() == watcher.hash.value() && engine.count() == watcher.hash.count()) continue;
        // Every mismatch is counted, but only the first five seeds are written out.
        if (++mismatches <= 5)
            ADD_FAILURE() << "seed " << seed << ": engine " << engine.count() << " notifications, core " << watcher.hash.count();
    }
    EXPECT_EQ(mismatches, 0);
    // Two watchers that heard nothing would agree on every seed; this makes sure there was
    // something to compare.
    EXPECT_GT(notifications, 10000u);
}

TEST_F(CoreCardNotificationsTest, AWatchedBattleOnTheCoreTellsItsCardWidgetsWhatTheEngineTellsThem) {
    // The battle cards' own observers (the card widgets) of a watched battle on the core hear
    // what they heard from the engine, in the same order (held to the engine's recorded values).
    int mismatches = 0;
    for (std::uint64_t seed = 1; seed <= 150; ++seed) {
        const CardChangeHash seen = Engine(seed);
        const ReferenceValue value = ReferenceOf(seen.value(), seen.count());
        const ReferenceValue* expected = EngineReference::Get().Find("widgets", seed);
        // A seed without a recorded value ends the test at once, so a gap in the reference cannot
        // pass for agreement.
        ASSERT_NE(expected, nullptr) << "seed " << seed;
        if (value == *expected) continue;
        // The count called engine is the recorded one, and the count called core is the one just
        // observed.
        if (++mismatches <= 5) ADD_FAILURE() << "seed " << seed << ": engine " << expected->count << " notifications, core " << value.count;
    }
    EXPECT_EQ(mismatches, 0);
}

// The casts a battle announces on the event bus ("cardCombatCastSkill" for a card's cast,
// "cardCastSkill" for a card's cast arriving on a card and for a counter-attack or leech).
struct CastFact {
    void Add(const char* what, Zeph::Skills skill, double intensity, int coolDown, Zeph::PlayerTeam team) {
        hash.Add(what);
        hash.Add(static_cast<std::uint64_t>(skill));
        // Keeps three decimals, so 1.5 is hashed as 1500. The step through a signed integer
        // matters for negative values, which may not be converted from double straight to
        // unsigned.
        hash.Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(intensity * 1000)));
        hash.Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(coolDown)));
        hash.Add(static_cast<std::uint64_t>(team));
        ++count;
    }
    ReplayHash hash;
    std::uint64_t count = 0;
};

class BusWatcher final : public Hexling::Core::IEventListener {
public:
    void Record(const char* what, const Hexling::Core::EventParamsInfo& p) {
        // A parameter the event lacks is replaced by none, -1 or Invalid, so leaving one out
        // changes the hash unless the core's side reports that very value.
        facts.Add(what, p.GetParameter<Zeph::Skills>("skillID", Zeph::Skills::none), p.GetParameter<double>("skillIntensity", -1.0),
                  p.GetParameter<int>("skillCooldown", -1), p.GetParameter<Zeph::PlayerTeam>("playerTeam", Zeph::PlayerTeam::Invalid));
    }
    CastFact facts;
};

class CoreCastWatcher final : public Zeph::BattleCore::IBattleSink {
public:
    using Ref = Zeph::BattleCore::Ref;
    using Battle = Zeph::BattleCore::Battle;
    void OnPhaseChanged(Zeph::CombatPhase, const Battle&) override {}
    void OnTurnChanged(Zeph::PlayerTeam, int, const Battle&) override {}
    void OnEvent(const Zeph::BattleCore::EventRecord&, const Battle&) override {}
    void OnDrewCard(Zeph::PlayerTeam, Ref, const Battle&) override {}
    void OnPlayedCard(Zeph::PlayerTeam, Ref, const Battle&) override {}
    void OnFinished(const Battle&) override {}
    void OnCastAnnounced(Ref caster, const Zeph::BattleCore::SlotSkill& skill, const Battle& battle) override {
        facts.Add("announce", skill.id, skill.intensity, skill.coolDown, TeamOf(caster, battle));
    }
    void OnCastReceived(Ref, const Zeph::BattleCore::Cast& cast, const Battle& battle) override {
        // The check also guards TeamOf, which may be asked only about references that stand for
        // cards.
        if (cast.caster >= Zeph::BattleCore::kMaxCards) return;  // a paragon's cast is not announced
        facts.Add("cast", cast.skillId(), cast.intensity, cast.coolDown, TeamOf(cast.caster, battle));
    }
    void OnFollowUp(const Zeph::BattleCore::FollowUp& f, const Battle& battle) override {
        // The two kinds differ in who casts: a counter-attack belongs to the defender and is told
        // with cooldown 0, a leech to the attacker with its own cooldown.
        if (f.kind == Zeph::BattleCore::FollowUp::Kind::Counterattack)
            facts.Add("cast", Zeph::Skills::Counterattack, f.amount, 0, TeamOf(f.defender, battle));
        else
            facts.Add("cast", Zeph::Skills::Leech, f.amount, f.coolDown, TeamOf(f.attacker, battle));
    }
    // The card's state holds only the index of its side, so the team is looked up through that
    // side.
    static Zeph::PlayerTeam TeamOf(Ref card, const Battle& battle) { return battle.side(battle.card(card).side).team; }
    CastFact facts;
};

TEST_F(CoreCardNotificationsTest, CastAnnouncementsMatchTheEnginesBusEvents) {
    Zeph::BattleCore::BattleTables tables(world->catalogue());
    Zeph::BattleCore::Battle core(tables);
    int mismatches = 0;
    std::uint64_t facts = 0;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        BusWatcher bus;
        // Both handlers refer to bus, which lives for one pass of the loop. They put different
        // tags into the same hash, so the order of announcements and arriving casts is compared
        // too.
        Hexling::Core::VuEvents::RegisterEventListener(
            "cardCombatCastSkill", bus, Hexling::Core::EventWithMessage([&bus](Hexling::Core::EventParamsInfo p) { bus.Record("announce", p); }));
        Hexling::Core::VuEvents::RegisterEventListener(
            "cardCastSkill", bus, Hexling::Core::EventWithMessage([&bus](Hexling::Core::EventParamsInfo p) { bus.Record("cast", p); }));
        // The returned card hash is not needed; the run serves only to send its events to the bus.
        Engine(seed);
        // Has to happen before bus goes out of scope, and before the core runs, so the facts hold
        // the engine's battle alone.
        Hexling::Core::VuEvents::RemoveListener(bus);
        const Zeph::CombatInfo info = world->Describe(seed);
        CoreCastWatcher watcher;
        Hexling::Core::Math::VuSystemRandomizer randomizer(seed);
        core.Start({info.playerParagonInstance.get(), info.playerDeck.get(), CombatReplay::SeededAI(seed, Zeph::PlayerTeam::HomeTeam), true},
                   {info.opponentParagonInstance.get(), info.opponentDeck.get(), CombatReplay::SeededAI(seed, Zeph::PlayerTeam::AwayTeam), true},
                   randomizer, info.startingTeam, &watcher);
        core.RunToOutcome();
        facts += bus.facts.count;
        if (bus.facts.hash.value() == watcher.facts.hash.value() && bus.facts.count == watcher.facts.count) continue;
        if (++mismatches <= 5)
            ADD_FAILURE() << "seed " << seed << ": engine " << bus.facts.count << " announcements, core " << watcher.facts.count;
    }
    EXPECT_EQ(mismatches, 0);
    // Guards against agreement over an empty list of casts.
    EXPECT_GT(facts, 1000u);
}

// The team-skill previews of the hand cards whenever a side is to play a card.
void AddPreview(ReplayHash& hash, const Zeph::CardSkill& skill) {
    hash.Add(static_cast<std::uint64_t>(skill.skillID));
    hash.Add(static_cast<std::uint64_t>(skill.skillIntesity));
    // Shifted by one, so that no team, hashed as 0, differs from the team whose enum value is 0.
    hash.Add(skill.team ? static_cast<std::uint64_t>(*skill.team) + 1 : 0);
}

// What the hand cards' widgets of a watched battle are shown as their team-skill previews
// when their side is to play.
class WidgetPreviewWatcher final : public BattleCardWatcher {
public:
    // A preview is shown on a hand card; the play's clearing of a card going to the field is none.
    void SetTeamSkills(Zeph::CardInstance& card, const std::vector<Zeph::CardSkill>& skills, bool isPlayersTurn) override {
        if (!isPlayersTurn || OnAField(card)) return;
        // Marks where a card begins, even one without team skills. Without it, two skills on one
        // card would hash like one skill on each of two.
        hash.Add("card");
        for (const auto& skill : skills) {
            AddPreview(hash, skill);
            // Counts skills, not cards; the core's watcher counts the same way.
            ++count;
        }
    }
    ReplayHash hash;
    std::uint64_t count = 0;

private:
    static bool OnAField(Zeph::CardInstance& card) {
        // Valid only because this watcher observes battle cards, which are CombatCardInstance
        // objects.
        auto& shown = static_cast<Zeph::CombatCardInstance&>(card);
        const Zeph::BattleShell* shell = shown.battleShell();
        // A card without a shell counts as not on a field, so its preview is recorded.
        return shell && shell->core().card(shell->RefOf(&shown)).onField;
    }
};

class CorePreviewWatcher final : public Zeph::BattleCore::IBattleSink {
public:
    using Battle = Zeph::BattleCore::Battle;
    void OnPhaseChanged(Zeph::CombatPhase phase, const Battle& battle) override {
        // The hand is read at the moment a side is to play; a preview taken in another phase would
        // have no counterpart among the widgets.
        if (phase != Zeph::CombatPhase::WaitingForCard) return;
        const int side = battle.turn() == Zeph::PlayerTeam::AwayTeam ? 1 : 0;
        const auto& hand = battle.side(side).hand;
        // The walk follows the order of the hand, and so does the hash: the widgets have to be
        // told in the same order.
        for (int i = 0; i < hand.count; ++i) {
            hash.Add("card");
            // Asks the core which team skills this card would fire from the current position,
            // without playing it.
            const auto preview = battle.TeamSkillsIfPlayed(side, hand[i]);
            for (int k = 0; k < preview.count; ++k) {
                AddPreview(hash, preview.skills[static_cast<std::size_t>(k)].first.ToCardSkill());
                ++count;
            }
        }
    }
    void OnTurnChanged(Zeph::PlayerTeam, int, const Battle&) override {}
    void OnEvent(const Zeph::BattleCore::EventRecord&, const Battle&) override {}
    void OnDrewCard(Zeph::PlayerTeam, Zeph::BattleCore::Ref, const Battle&) override {}
    void OnPlayedCard(Zeph::PlayerTeam, Zeph::BattleCore::Ref, const Battle&) override {}
    void OnFinished(const Battle&) override {}
    ReplayHash hash;
    std::uint64_t count = 0;
};

TEST_F(CoreCardNotificationsTest, HandCardWidgetsShowTheCoresPreviews) {
    // Each time a side is to play, its hand cards' widgets are shown the team skills the core
    // says each card would fire, which are those the engine's sides previewed.
    Zeph::BattleCore::BattleTables tables(world->catalogue());
    Zeph::BattleCore::Battle core(tables);
    int mismatches = 0;
    std::uint64_t previews = 0;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        const Zeph::CombatInfo info = world->Describe(seed);
        WidgetPreviewWatcher widgets;
        {
            Zeph::CombatInstance battle(info, std::make_shared<Hexling::Core::Math::VuSystemRandomizer>(seed));
            battle.homeTeam()->ai = Zeph::CombatAI::Create(CombatReplay::SeededAI(seed, Zeph::PlayerTeam::HomeTeam));
            battle.awayTeam()->ai = Zeph::CombatAI::Create(CombatReplay::SeededAI(seed, Zeph::PlayerTeam::AwayTeam));
            battle.RegisterCombatObserver(&widgets);
            for (int frames = 0; frames < 1000000 && !Zeph::CombatInstance::IsOutcome(battle.phase()); ++frames) battle.Update(0.1f);
            // Taken off before the battle is destroyed, so that only previews shown during play
            // are counted.
            battle.RemoveCombatObserver(&widgets);
        }
        CorePreviewWatcher watcher;
        Hexling::Core::Math::VuSystemRandomizer randomizer(seed);
        core.Start({info.playerParagonInstance.get(), info.playerDeck.get(), CombatReplay::SeededAI(seed, Zeph::PlayerTeam::HomeTeam), true},
                   {info.opponentParagonInstance.get(), info.opponentDeck.get(), CombatReplay::SeededAI(seed, Zeph::PlayerTeam::AwayTeam), true},
                   randomizer, info.startingTeam, &watcher);
        core.RunToOutcome();
        // The recorded value is the common measure: widgets and core are each held to it, so both
        // drifting in the same way would still fail.
        const ReferenceValue* engine = EngineReference::Get().Find("previews", seed);
        ASSERT_NE(engine, nullptr) << "seed " << seed;
        previews += widgets.count;
        const ReferenceValue shown = ReferenceOf(widgets.hash.value(), widgets.count);
        if (shown == *engine && ReferenceOf(watcher.hash.value(), watcher.count) == *engine) continue;
        if (++mismatches <= 5)
            ADD_FAILURE() << "seed " << seed << ": engine " << engine->count << " previews, widgets " << widgets.count << ", core "
                          << watcher.count;
    }
    EXPECT_EQ(mismatches, 0);
    // Makes sure previews were really shown, since empty results could agree as well.
    EXPECT_GT(previews, 100u);
}

}  // namespace
}  // namespace CombatTest
