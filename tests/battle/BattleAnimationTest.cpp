// The battle's card animation pieces on their own: the shield's colour sequences (activation,
// failure, staggered shut-offs) on the image kind it is drawn with, its drift, and the random
// variants of an animation table entry reaching every number up to the count.
#include <set>

#include "battle/anim/CardShieldAnimator.h"
#include "cards/CombatAnimInfo.h"
#include "core/math/VuRandomizer.h"
#include "engine/scene/RectTransform.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogRecorder.h"

namespace BattleTests {
namespace {

using Zeph::CardShieldAnimator;
using State = CardShieldAnimator::State;

// Both pointers follow the shield made last: a second MakeShield call of the same kind overwrites
// the first one's pointer, so Alpha() then reads the newer shield.
class ShieldTest : public TestSupport::EngineTest {
protected:
    CardShieldAnimator* MakeShield(bool raw) {
        // The image component goes on the object before the animator does, and a step runs before
        // the shield is handed out, so a test begins with a shield that has been through a frame
        // beside the image it colours.
        auto* object = Engine::SceneObject::Create(raw ? "RawShield" : "Shield");
        object->AddComponent<Engine::RectTransform>();
        if (raw) image = object->AddComponent<Engine::UI::RawImage>();
        else plain = object->AddComponent<Engine::UI::Image>();
        auto* shield = object->AddComponent<CardShieldAnimator>();
        Step();
        return shield;
    }
    // The raw image wins when both pointers are set. A test that makes a raw shield and then a
    // plain one must clear both pointers in between, or it would go on reading the raw one.
    float Alpha() const { return image ? image->color().a : plain->color().a; }
    Engine::UI::RawImage* image = nullptr;
    Engine::UI::Image* plain = nullptr;
};

TEST_F(ShieldTest, ShutOffsStartedInOneFrameGoOutOneAfterAnother) {
    auto* a = MakeShield(true);
    auto* b = MakeShield(true);
    auto* c = MakeShield(true);
    // Shut-offs asked for in one frame queue up 0.2 seconds apart: 2.2, then 2.4, then 2.6. The
    // returned time is also what the shield's own timer is set to, as the check on c shows.
    EXPECT_NEAR(a->StartControlledShutOffAnim(), 2.2f, 1e-4f);
    EXPECT_NEAR(b->StartControlledShutOffAnim(), 2.4f, 1e-4f);
    EXPECT_NEAR(c->StartControlledShutOffAnim(), 2.6f, 1e-4f);
    EXPECT_EQ(c->mCurrState, State::Stop);
    EXPECT_NEAR(c->mCurrTimer, 2.6f, 1e-4f);
    Step();
    EXPECT_NEAR(a->StartControlledShutOffAnim(), 2.2f, 1e-4f) << "a new frame starts the stagger again";
    // The alpha read here is that of c, the last shield made and the last in the stagger.
    RunFor(2.5f);
    EXPECT_NEAR(Alpha(), 0.0f, 1e-3f) << "gone out";
}

// The failure's fade reaches the image the shield is drawn with, raw or plain.
TEST_F(ShieldTest, AFailureFadesTheShieldItShowsAfterItsDelay) {
    for (const bool raw : {true, false}) {
        SCOPED_TRACE(raw ? "raw image" : "image");
        image = nullptr;
        plain = nullptr;
        auto* shield = MakeShield(raw);
        if (raw) image->setColor(Engine::Color{1, 1, 1, 1});
        else plain->setColor(Engine::Color{1, 1, 1, 1});
        // With a delay of 0.5 the call returns 1.0, while the timer that holds the Stop state is
        // set to 2.5. The two checks below straddle the returned time: at 0.3 seconds the shield
        // is still at its full alpha, at 1.3 it is clear.
        EXPECT_NEAR(shield->StartFailureAnim(0.5f), 1.0f, 1e-4f);
        EXPECT_EQ(shield->mCurrState, State::Stop);
        EXPECT_NEAR(shield->mCurrTimer, 2.5f, 1e-4f);
        RunFor(0.3f);
        EXPECT_NEAR(Alpha(), CardShieldAnimator::SHIELD_ALPHA, 0.02f) << "held through the delay";
        RunFor(1.0f);
        EXPECT_NEAR(Alpha(), 0.0f, 1e-3f) << "faded out";
    }
}

TEST_F(ShieldTest, ActivationFadesInAfterASecondAndTheTextureHoldsStillUntilItDrifts) {
    auto* shield = MakeShield(true);
    shield->StartActivationAnim();
    EXPECT_EQ(image->uvRect.x, CardShieldAnimator::START_U);
    // The checks fall at 0.5, 2.1 and 3.1 seconds after the start: clear, partly or fully faded
    // in, and out of the Stop state.
    RunFor(0.5f);
    EXPECT_NEAR(Alpha(), 0.0f, 1e-3f) << "clear for the first second";
    RunFor(1.6f);
    EXPECT_GT(Alpha(), 0.25f) << "faded in towards the shield's colour";
    EXPECT_EQ(image->uvRect.x, CardShieldAnimator::START_U) << "still while stopped";
    RunFor(1.0f);
    EXPECT_NE(shield->mCurrState, State::Stop);
    // The shield is already drifting by now, so the offsets below are measured from this reading
    // and not from START_U.
    const float before = image->uvRect.x;
    shield->SetState(State::MoveLeftFast, 1.0f);
    shield->UpdateDrift(0.1f);
    EXPECT_NEAR(image->uvRect.x - before, 0.1f, 1e-4f) << "a fast state drifts at one unit a second";
    // The slow state drifts the other way at 0.05 a second: 0.1 gained before, less 0.05 over one
    // second, leaves 0.05.
    shield->SetState(State::MoveRightSlow, 2.0f);
    shield->UpdateDrift(1.0f);
    EXPECT_NEAR(image->uvRect.x - before, 0.05f, 1e-4f);
    shield->StartPenetratedAnim();
    EXPECT_EQ(shield->mCurrState, State::Stop);
}

// The variants come from the name: a last part N above 1 gives the variants 1 up to N - 1.
TEST(AnimationTableEntry, VariantsAreDerivedFromTheNameAndNeverDrawTheNamedNumber) {
    // A fixed seed makes the draws below the same on each run.
    Hexling::Core::Math::VuRandomizer::Seed(7);
    struct Case {
        const char* name;
        std::set<std::string> drawn;
    };
    const Case cases[] = {
        {"REACT_Hit_3", {"REACT_Hit_1", "REACT_Hit_2"}},
        {"REACT_Hit_2", {"REACT_Hit_1"}},
        {"REACT_Hit_1", {"REACT_Hit_1"}},
        {"REACT_Hit_0", {"REACT_Hit_0"}},
        {"REACT_Hit", {"REACT_Hit"}},
        {"Hit", {"Hit"}},
        {"REACT_Hit_x3", {"REACT_Hit_x3"}},
    };
    for (const auto& c : cases) {
        const Zeph::CombatAnimInfo entry(Zeph::CombatAnimID::REACT_Hit, c.name, Zeph::AnimActionID::None, 4, 0.0f, true);
        std::set<std::string> drawn;
        // Comparing whole sets checks two things at once: with 200 draws each expected variant has
        // turned up, and no other name has.
        for (int i = 0; i < 200; ++i) drawn.insert(entry.GetRandomAnimName());
        EXPECT_EQ(drawn, c.drawn) << c.name;
        EXPECT_EQ(entry.GetNonRandomAnimName(), c.name) << "the stored name stays whole";
        EXPECT_EQ(entry.Priority(), 4);
    }

    // Another name derives the variants again; the stored name is kept.
    Zeph::CombatAnimInfo entry(Zeph::CombatAnimID::REACT_Hit, "REACT_Hit", Zeph::AnimActionID::None, 0, 0.0f, false);
    entry.SetAnimName("REACT_Slime_4");
    // The count keeps the number as written, 4, which stands for the variants 1 to 3. The prefix
    // keeps its underscore, so that a number can be put straight after it.
    EXPECT_EQ(entry.randomVariantCount, 4);
    EXPECT_EQ(entry.randomAnimPrefix, "REACT_Slime_");
    EXPECT_EQ(entry.GetNonRandomAnimName(), "REACT_Hit");

    TestSupport::LogRecorder log;
    // The error path also clears what the previous name had derived: the count goes from 4 to 0.
    entry.CalcRandomAmount("");
    EXPECT_TRUE(log.HasError("CalcRandomAmount called with a NULL animName"));
    EXPECT_EQ(entry.randomVariantCount, 0);
}

}  // namespace
}  // namespace BattleTests
