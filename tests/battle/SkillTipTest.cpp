// Skill tips in a running battle: the tip texts' keys, when a played card raises a tip (its
// first untaught skill, once per base skill, never while tips are off, skipped or capped), and
// the popup's pages, its pause of the battle and the lift of the skill's icon.
#include <functional>
#include <set>

#include "battle/field/CardFieldUI.h"
#include "battle/screens/SkillTipPopup.h"
#include "battle/screens/SkillTipSpawner.h"
#include "cards/CardInstance.h"
#include "cards/CharacterManager.h"
#include "cards/ui/CardUI.h"
#include "combat/CombatInstance.h"
#include "core/events/VuEvents.h"
#include "engine/scene/RectTransform.h"
#include "tests/battle/BattleStage.h"

namespace BattleTests {
namespace {

using Zeph::CardInstance;
using Zeph::Skills;
using Zeph::SkillTipPopup;
using Zeph::SkillTipSpawner;

constexpr const char* kTip = "UIRoot/Fullscreen/Popups/ui_skill_tip_popup";

// A battle that is being skipped, or not.
struct StubController : Zeph::ICombatController {
    // The only answer a test changes: true makes the stub look like a battle that is being
    // skipped. The other overrides return fixed values or do nothing.
    bool autoCompleting = false;
    Hexling::Core::MultiLock lock;
    Zeph::CombatPhase phase() const override { return Zeph::CombatPhase::Setup; }
    Hexling::Core::MultiLock& cleanupLock() override { return lock; }
    bool isAutoCompleting() const override { return autoCompleting; }
    bool PlayCardToField(Zeph::PlayerTeam, const std::shared_ptr<Zeph::CombatCardInstance>&, const Zeph::WorldPosition&) override { return false; }
    void SkipTurn() override {}
    void ForfeitMatch(Zeph::PlayerTeam) override {}
    std::vector<Zeph::CombatEventPtr> GetCombatEventsForPhase(Zeph::CombatPhase) override { return {}; }
};

class SkillTipTest : public BattleStage {
protected:
    void SetUp() override {
        BattleStage::SetUp();
        // Tips are switched on before the mission is entered, so the spawner starts in a battle
        // where the setting allows them. Tests that need it off switch it themselves.
        profile->settingsController.localSettings->SetBool(Hexling::Core::HashedString("skillTipsEnabled"), true);
        ASSERT_TRUE(EnterMission("story_alley_b_m1"));
        // The spawner is one of the observers the controller created, recognised by its dynamic
        // type. The pointer kept here does not own it, so it must not be used once the battle is
        // gone.
        for (const auto& observer : Controller()->createdObservers())
            if (auto* found = dynamic_cast<SkillTipSpawner*>(observer.get())) spawner = found;
        ASSERT_NE(spawner, nullptr) << "the battle made its tip spawner";
        // Cleared after the mission has started, so that whatever the profile held by then cannot
        // keep a tip from appearing. The tests count on starting with nothing taught.
        profile->skillTipsSeen.clear();
        // The tests hand the spawner their cards; the battle's own landings raise no tips here.
        Hexling::Core::VuEvents::RemoveListener(*spawner);
    }

    // Catalogue cards at level 0 whose skills pass `wanted`, distinct by their first base skill.
    std::vector<std::shared_ptr<CardInstance>> Cards(const std::function<bool(const CardInstance&)>& wanted, std::size_t count) {
        // The result may be shorter than `count` when the catalogue runs out, which is why callers
        // assert the size before they index it. Cards without skills are dropped before `wanted`
        // is called, so a predicate may look at slot 0 without a check of its own.
        std::vector<std::shared_ptr<CardInstance>> found;
        std::set<Skills> firsts;
        for (const auto& definition : Zeph::CharacterManager::Get()->DebugGetAllCardData()) {
            auto card = std::make_shared<CardInstance>(definition, Zeph::PlayerTeam::HomeTeam, 0);
            if (card->skillCount() == 0 || !wanted(*card)) continue;
            // insert reports false for a base skill that was already there, and such a card is
            // passed over. Two cards from one call can therefore each raise a tip for slot 0, as
            // the first one's tip does not teach the second one's skill.
            if (!firsts.insert(Base(*card, 0)).second) continue;
            found.push_back(card);
            if (found.size() == count) break;
        }
        return found;
    }
    static Skills Base(const CardInstance& card, int slot) {
        // A slot without skill data counts as Skills::none, so callers can compare base skills
        // without a null check.
        const auto skill = card.GetSkillData(slot);
        return skill ? Zeph::CharacterManager::GetBaseSkill(skill->id) : Skills::none;
    }
    SkillTipPopup* Tip() {
        // Looked up by path on each call and null when no popup is open. Call it again after a
        // despawn instead of keeping the pointer.
        auto* object = ui().Find(kTip);
        return object ? object->GetComponent<SkillTipPopup>() : nullptr;
    }
    bool TipClosed() { return RunUntil([&] { return Tip() == nullptr; }, 120); }
    // A stand-in for a skill icon on the field, laid out at `size` square.
    Engine::SceneObject* Icon(float size) {
        // The icon is parented under the field so that it has a home to be lifted from and put
        // back to. A size of 0 makes an icon that was never laid out.
        auto* icon = Engine::SceneObject::Create("SkillIcon", ui().Find("Duel/Field"));
        icon->AddComponent<Engine::RectTransform>()->sizeDelta = {size, size};
        return icon;
    }

    SkillTipSpawner* spawner = nullptr;
};

TEST_F(SkillTipTest, TipTextsAreKeyedByTheBaseSkillAndAOneBasedThreeDigitPage) {
    struct Case { Skills skill; int page; const char* key; bool exists; };
    // Page 0 becomes 001 and page 1 becomes 002. Variants use the name of their base skill:
    // ScratchAll asks for scratch, ForcefieldSelf for forcefield. The last case has a well-formed
    // key but no text behind it.
    for (const auto& c : {Case{Skills::DoubleAttack, 0, "tut_skill_doubleattack_001", true}, Case{Skills::ScratchAll, 0, "tut_skill_scratch_001", true},
                          Case{Skills::ForcefieldSelf, 1, "tut_skill_forcefield_002", true}, Case{Skills::RandomBurn, 0, "tut_skill_burn_001", true},
                          Case{Skills::Scratch, 1, "tut_skill_scratch_002", false}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(SkillTipPopup::TipKey(c.page, c.skill), c.key);
        // A key can be built for a page that does not exist. Whether the page is there shows only
        // in the optional, which is how the end of a skill's pages can be told.
        EXPECT_EQ(SkillTipPopup::GetSkillTipTranslated(c.page, c.skill).has_value(), c.exists);
    }
    EXPECT_EQ(SkillTipPopup::GetSkillTipTranslated(1, Skills::ForcefieldAll), SkillTipPopup::GetSkillTipTranslated(1, Skills::Forcefield));

    Zeph::SkillData untold;
    untold.id = static_cast<Skills>(99);
    EXPECT_FALSE(SkillTipSpawner::ShouldShowTipForSkill(&untold)) << "a skill without a first page";
    EXPECT_FALSE(SkillTipSpawner::ShouldShowTipForSkill(nullptr));
    // A default SkillData must be refused as well, just like the null pointer above.
    Zeph::SkillData none;
    EXPECT_FALSE(SkillTipSpawner::ShouldShowTipForSkill(&none));
    EXPECT_TRUE(profile->skillTipsSeen.empty()) << "asking marks nothing as taught";
}

TEST_F(SkillTipTest, ACardRaisesOneTipForItsFirstUntaughtSkillAndEachBaseSkillIsTaughtOnce) {
    // The two base skills must differ, or the first tip would teach both slots and the second play
    // would have nothing to show. The count is tested first, so slot 1 is read only on cards that
    // have it.
    const auto cards = Cards([](const CardInstance& card) { return card.skillCount() >= 2 && Base(card, 0) != Base(card, 1); }, 1);
    ASSERT_EQ(cards.size(), 1u) << "the catalogue has a card with two different skills";
    const auto& card = *cards.front();
    auto* icon = Icon(80);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // The list gives one icon per slot: none for slot 0, `icon` for slot 1. Playing the same
        // card three times gives slot 0's tip in round 0, slot 1's tip in round 1, as slot 0 is
        // taught by then, and no tip in round 2.
        spawner->OnCardPlayedToField(card, {nullptr, icon});
        if (round == 2) {
            EXPECT_EQ(Tip(), nullptr) << "both skills are taught";
            break;
        }
        ASSERT_TRUE(RunUntil([&] { return Tip() != nullptr; }, 30));
        // The popup holds the skill exactly as the card has it, while the profile stores its base
        // skill. A variant such as ScratchAll would thus be shown as itself but remembered under
        // its base.
        EXPECT_EQ(Tip()->skill, card.GetSkillData(round)->id) << "the skill as played, slot " << round;
        EXPECT_EQ(Tip()->skillWidgetRoot.Get(), round == 0 ? nullptr : icon) << "the icon of the skill's own slot";
        EXPECT_TRUE(profile->skillTipsSeen.contains(Base(card, round)));
        EXPECT_EQ(profile->skillTipsSeen.size(), static_cast<std::size_t>(round + 1)) << "one tip per card";
        // Closed before the next play, so that the popup found in the next round can't be the one
        // from this round.
        Tip()->Despawn();
        ASSERT_TRUE(TipClosed());
    }
    // The third play raised nothing and so must not count towards the cap.
    EXPECT_EQ(spawner->tipsSpawnedThisCombat, 2);
}

TEST_F(SkillTipTest, NoTipWhileTipsAreLockedOffSkippedOrCapped) {
    const auto cards = Cards([](const CardInstance&) { return true; }, 1);
    ASSERT_EQ(cards.size(), 1u);
    StubController stub;
    auto* sequences = Pemble::Unity::Experimental::VuSequenceManager::Get();
    ASSERT_NE(sequences, nullptr);
    struct Case { const char* what; std::function<void()> set; };
    // Each entry sets one obstacle and leaves the rest open, so a tip that stays away is due to
    // that obstacle alone. The loop undoes all of them after each case, whichever was set.
    const std::vector<Case> cases = {
        {"the lock closed", [&] {
             sequences->isSequencingEnabled = true;   // with the tutorial off every lock is open
             profile->temporarilyDisabledContent.insert(SkillTipSpawner::SKILL_TIPS_CONTENT_LOCK);
         }},
        {"the setting off", [&] { profile->settingsController.localSettings->SetBool(Hexling::Core::HashedString("skillTipsEnabled"), false); }},
        {"no controller", [&] { spawner->setController(nullptr); }},
        {"a skip", [&] { stub.autoCompleting = true; spawner->setController(&stub); }},
        {"the cap reached", [&] { spawner->tipsSpawnedThisCombat = SkillTipSpawner::GetMaximumSpawnsForCombat(); }},
    };
    auto* battle = Controller()->combatInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        // The obstacle is in place only during this call and is lifted before any frame runs. The
        // spawner therefore has to decide at the moment of the play: a decision put off to a later
        // frame would find everything open and show the tip.
        spawner->OnCardPlayedToField(*cards.front(), {});
        // Back to a battle that may show tips.
        sequences->isSequencingEnabled = false;
        profile->temporarilyDisabledContent.clear();
        profile->settingsController.localSettings->SetBool(Hexling::Core::HashedString("skillTipsEnabled"), true);
        // Puts the real battle back in place of null or the stub. The stub lives on this test's
        // stack, so the spawner must not be left pointing at it.
        spawner->setController(battle);
        spawner->tipsSpawnedThisCombat = 0;
        RunFrames(2);
        EXPECT_EQ(Tip(), nullptr);
        EXPECT_TRUE(profile->skillTipsSeen.empty()) << "the skill stays untaught";
        // Matters only when the expectation above has failed: the stray tip is closed so that the
        // next case is judged on its own.
        if (auto* tip = Tip()) tip->Despawn();
        ASSERT_TRUE(TipClosed());
        profile->skillTipsSeen.clear();
    }
    // The counter-check: the same card does raise a tip when nothing is in the way, so the silence
    // in the cases above was not the card's doing.
    spawner->OnCardPlayedToField(*cards.front(), {});
    EXPECT_TRUE(RunUntil([&] { return Tip() != nullptr; }, 30)) << "the same card raises its tip once nothing stops it";
}

TEST_F(SkillTipTest, TheBattlesTypeChoosesTheTuningValueOfItsCap) {
    // The two caps differ so that a mix-up of the types would show. A type that is neither PVE nor
    // PVP gets 0, which means no tips at all.
    Retune({{"maxSkillTipsPerPVE", "2"}, {"maxSkillTipsPerPVP", "5"}});
    struct Case { Zeph::CombatType type; int cap; };
    for (const auto& c : {Case{Zeph::CombatType::PVE, 2}, Case{Zeph::CombatType::PVP, 5}, Case{static_cast<Zeph::CombatType>(7), 0}}) {
        campaign->combatInfo.combatType = c.type;
        EXPECT_EQ(SkillTipSpawner::GetMaximumSpawnsForCombat(), c.cap) << static_cast<int>(c.type);
    }
    campaign->combatInfo.combatType = Zeph::CombatType::PVE;
    const auto cards = Cards([](const CardInstance&) { return true; }, 3);
    ASSERT_EQ(cards.size(), 3u);
    // With the PVE cap of 2 the first two cards raise their tips and the third is refused. Their
    // first base skills are distinct, so the third is held back by the cap and not by having been
    // taught already.
    for (const auto& card : cards) {
        spawner->OnCardPlayedToField(*card, {});
        RunFrames(2);
        if (auto* tip = Tip()) tip->Despawn();
        ASSERT_TRUE(TipClosed());
    }
    EXPECT_EQ(spawner->tipsSpawnedThisCombat, 2);
    EXPECT_FALSE(profile->skillTipsSeen.contains(Base(*cards[2], 0))) << "the third skill remains untaught";
}

// A card landing on the field of a watched battle raises its tip, pointing at its skill's icon on
// the card's widget in its lane; the icon of a slot past the widget's icons is none.
TEST_F(SkillTipTest, ACardLandingOnTheFieldRaisesItsTipAtItsSkillIcon) {
    spawner->hasRegisteredEvents = false;   // it listens again from the next phase on
    Controller()->ToggleAutoPlay();
    // The wait also ends when the battle does, so a battle that never raises a tip fails on the
    // next line without running to the limit.
    ASSERT_TRUE(RunUntil([&] { return Tip() != nullptr || !Controller()->isGameRunning; }, 20000));
    ASSERT_NE(Tip(), nullptr) << "some card of the battle has a skill the profile was not taught";
    auto* root = Tip()->skillWidgetRoot.Get();
    ASSERT_NE(root, nullptr);
    auto* field = Zeph::CardFieldUI::instance();
    ASSERT_NE(field, nullptr);
    const Zeph::CardUI* owner = nullptr;
    // Climbs from the icon through its parents for each card on both sides. The card whose own
    // scene object is met on the way up is the one the icon belongs to; if none is met, owner
    // stays null.
    for (const auto side : {Zeph::PlayerTeam::HomeTeam, Zeph::PlayerTeam::AwayTeam})
        for (const auto& ref : field->cards(side))
            for (auto* o = root; o != nullptr && ref.Get() != nullptr; o = o->parent())
                if (o == ref->sceneObject()) owner = ref.Get();
    ASSERT_NE(owner, nullptr) << "the icon is on a field card's widget";
    EXPECT_EQ(SkillTipSpawner::GetSkillWidgetRoot(owner, 0), owner->skillWidgets().front()->sceneObject());
    // The slot equal to the number of icons is the first one past the end, the nearest index that
    // must give null and not read beyond the list.
    EXPECT_EQ(SkillTipSpawner::GetSkillWidgetRoot(owner, static_cast<int>(owner->skillWidgets().size())), nullptr);
    EXPECT_EQ(SkillTipSpawner::GetSkillWidgetRoot(nullptr, 0), nullptr);
    // The wait stopped at the first tip, so exactly one has been counted.
    EXPECT_EQ(spawner->tipsSpawnedThisCombat, 1);
}

TEST_F(SkillTipTest, TheTipPausesTheBattleTurnsItsPagesOnATapAndResumesWhenItCloses) {
    // A Forcefield card is needed because that skill has a second page: one tap can turn a page
    // and a later one can run out of pages and close the tip.
    const auto cards = Cards([](const CardInstance& card) { return Base(card, 0) == Skills::Forcefield; }, 1);
    ASSERT_EQ(cards.size(), 1u) << "the catalogue has a shield card";
    EXPECT_FALSE(Controller()->isPaused);
    // Played without any icon, so there is nothing to lift and the tip answers taps from the
    // start.
    spawner->OnCardPlayedToField(*cards.front(), {});
    ASSERT_TRUE(RunUntil([&] { return Tip() != nullptr; }, 30));
    RunFrames(2);
    EXPECT_TRUE(Controller()->isPaused);
    EXPECT_FALSE(Tip()->isInitializing) << "without an icon the tip is ready at once";
    const std::string label = std::string(kTip) + "/Window/Label";
    EXPECT_EQ(ReadText(label), *SkillTipPopup::GetSkillTipTranslated(0, Skills::Forcefield));
    // The first tap goes from page 0 to page 1. The next one follows at once and is ignored. After
    // 0.3 s a third tap counts again, finds no page 2 and closes the popup.
    ASSERT_EQ(Tap(std::string(kTip) + "/TapArea"), Engine::UI::TapResult::Tapped);
    EXPECT_EQ(ReadText(label), *SkillTipPopup::GetSkillTipTranslated(1, Skills::Forcefield));
    EXPECT_TRUE(Controller()->isPaused);
    ASSERT_EQ(Tap(std::string(kTip) + "/TapArea"), Engine::UI::TapResult::Tapped);
    EXPECT_EQ(ReadText(label), *SkillTipPopup::GetSkillTipTranslated(1, Skills::Forcefield)) << "a second tap at once turns no page";
    RunFor(0.3f);
    ASSERT_EQ(Tap(std::string(kTip) + "/TapArea"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(TipClosed()) << "no third page";
    // The pause ends with the popup, not with a page: it was still on after the first tap.
    EXPECT_FALSE(Controller()->isPaused);
}

TEST_F(SkillTipTest, TheSkillsIconIsLiftedAboveTheTipOnceLaidOutAndOnlyThen) {
    // Two cards, because the first pass marks its skill as taught. The second pass needs one with
    // another first skill to raise a tip at all.
    const auto cards = Cards([](const CardInstance&) { return true; }, 2);
    ASSERT_EQ(cards.size(), 2u);
    for (const bool laidOut : {true, false}) {
        SCOPED_TRACE(laidOut ? "a laid-out icon" : "an icon without a size");
        auto* icon = Icon(laidOut ? 80.0f : 0.0f);
        // The parent is noted before the tip appears, as both checks below are about whether the
        // icon has left it and come back.
        auto* home = icon->parent();
        spawner->OnCardPlayedToField(*cards[laidOut ? 0 : 1], {icon});
        ASSERT_TRUE(RunUntil([&] { return Tip() != nullptr; }, 30));
        const std::string page = ReadText(std::string(kTip) + "/Window/Label");
        RunFor(0.6f);
        EXPECT_TRUE(Tip()->isInitializing);
        // The tap falls while the popup is still initializing, so its result is not asserted; what
        // counts is that the label keeps its text.
        Tap(std::string(kTip) + "/TapArea");
        EXPECT_EQ(ReadText(std::string(kTip) + "/Window/Label"), page) << "the page waits for the showcase";
        // A laid-out icon is lifted by about 0.9 s after the tip appears (0.6 + 0.3). One without
        // a size never gets ready, so the popup is given about 3 s (0.6 + 2.4) to stop waiting and
        // go on without it.
        RunFor(laidOut ? 0.3f : 2.4f);
        EXPECT_FALSE(Tip()->isInitializing);
        EXPECT_EQ(icon->parent() != home, laidOut) << "lifted into the showcase layer";
        Tip()->Despawn();
        ASSERT_TRUE(TipClosed());
        // Closing the tip must hand the icon back to its old parent. For the icon without a size
        // this means it was never moved.
        EXPECT_EQ(icon->parent(), home) << "back where it was";
    }
}

}  // namespace
}  // namespace BattleTests
