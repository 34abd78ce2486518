// The sequence manager, the simple controller and its clips, written as small sequence files:
// readiness, cancellation, saving, restart, the foreground order and the flag number.
#include "tests/frontend/FrontendTestSupport.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "frontend/sequences/SimpleSequenceController.h"
#include "frontend/sequences/VuBaseTutorialPopup.h"
#include "frontend/sequences/VuSequenceFlagDynamicNumber.h"
#include "frontend/sequences/VuSequenceManager.h"
#include "persistence/save/VuSavingContext.h"

namespace FrontendTests {
namespace {

using namespace Pemble::Unity::Experimental;
using Hexling::Core::HashedString;
using nlohmann::json;

// A condition on a sequence flag ("flag@controller" is set).
json FlagCondition(const std::string& target) {
    // The goal is the text "1", which matches the flag number test, where a set flag reads 1.0 and
    // a cleared one 0.0. The target may name a flag or controller that doesn't exist: "never@seq"
    // is used for a condition that stays false because no test sets that flag.
    return {{"actionType", 4}, {"actionTarget", target}, {"goalType", 0}, {"goalTarget", "1"}};
}

// With an empty listener list the clip has nothing to wait for, so it is ready as soon as its turn
// comes. The list is spelled json::array() because an empty pair of braces would become null or an
// object. Tests then overwrite single keys of the returned object.
json Clip(const std::string& id, const std::string& type = "TimeSequenceClip") {
    return {{"id", id}, {"typeName", type}, {"requirementInits", {{"initTime", 1}, {"actionListenerInits", json::array()}}}, {"metadata", json::object()}};
}

// A clip that runs far longer than any test.
json LongClip(const std::string& id) {
    auto clip = Clip(id);
    // Metadata values are strings, so the duration is quoted.
    clip["metadata"]["duration"] = "100";
    return clip;
}

// The body is itself JSON text inside a JSON string, so the clips are dumped here and escaped once
// more when Start dumps the whole array. Passing the object undumped would change the field's
// type. A lower priority number goes first: 1 enters the foreground before 5.
json Sequence(const std::string& id, int priority, const json& clips) {
    return {{"id", id}, {"typeName", "SimpleSequenceController"}, {"priority", priority}, {"body", json{{"clipInits", clips}}.dump()}};
}

class SequenceTest : public FrontendStage {
protected:
    void SetUp() override {
        FrontendStage::SetUp();
        // Start and the popup test write resource files, so the switch to temporary resources has
        // to come before any test body runs.
        env().UseTemporaryResources();
    }
    void TearDown() override {
        // The host goes before the base fixture is torn down, because its manager is registered
        // with the fixture's loader. It is null if the test never reached Start.
        if (host) Engine::Object::DestroyImmediate(host);
        FrontendStage::TearDown();
    }

    // Writes the sequence file first and adds the manager second, since adding the component is
    // what queues the load. Call it once per test: host remembers a single object, and TearDown
    // destroys only that one. The returned reference is valid until then.
    VuSequenceManager& Start(const json& sequences) {
        WriteResource("StaticData/Sequences.json", sequences.dump());
        host = Engine::SceneObject::Create("Sequences");
        auto* m = host->AddComponent<VuSequenceManager>();   // joins the loader, which loads it
        // EXPECT is used because ASSERT needs a function returning void. After a failed load the
        // test therefore carries on with a manager that isn't loaded.
        EXPECT_TRUE(RunUntil([&] { return loader->IsLoaded(m); }, 30));
        return *m;
    }
    // A controller moves between the manager's lists as its state changes, so all three are
    // searched, then the foreground slot, which holds one pointer and may be null. The result is
    // null for an unknown id and also for a controller of another type, because of the
    // dynamic_cast.
    SimpleSequenceController* Controller(VuSequenceManager& m, const std::string& id) {
        for (auto* list : {&m.backgroundControllers(), &m.readyForForegroundControllers(), &m.otherControllers()})
            for (auto* c : *list)
                if (c->init().id == id) return dynamic_cast<SimpleSequenceController*>(c);
        if (m.foregroundController() && m.foregroundController()->init().id == id) return dynamic_cast<SimpleSequenceController*>(m.foregroundController());
        return nullptr;
    }

    Engine::SceneObject* host = nullptr;
};

TEST_F(SequenceTest, ClipsRunInOrderAndTheLastOneCompletesTheSequenceForGood) {
    EventRecorder events;
    events.Watch({SimpleSequenceController::EVENT_CLIP_COMPLETED});
    auto last = Clip("b");
    last["saveSequence"] = true;
    auto& m = Start(json::array({Sequence("seq", 0, json::array({Clip("a"), last}))}));
    ASSERT_TRUE(RunUntil([&] { return events.Count(SimpleSequenceController::EVENT_CLIP_COMPLETED) == 2; }, 30));
    EXPECT_EQ(events.AllParams()[0].GetParameter("clipID", ""), "a");
    EXPECT_EQ(events.AllParams()[1].GetParameter("clipID", ""), "b");
    // The fallback is the opposite of the expected value, so a missing parameter fails the check.
    // The restart check below uses true for the same reason.
    EXPECT_TRUE(events.AllParams()[1].GetParameter<bool>("isFirstTime", false));
    EXPECT_TRUE(m.GetControllerPersistentFlagValue(HashedString("seq"), HashedString("isCompleted")));
    // A finished clip sets a run flag named after its own id, which is how other conditions can
    // refer to it.
    EXPECT_TRUE(m.GetControllerNonPersistentFlagValue(HashedString("seq"), HashedString("a")));
    EXPECT_EQ(m.foregroundController(), nullptr);

    // A restart runs it again and reports it is not the first time.
    m.RestartSequence(HashedString("seq"));
    // The recorder keeps counting across the restart: two events from the first run plus two from
    // the second make 4, and index 3 is the second completion of "b".
    ASSERT_TRUE(RunUntil([&] { return events.Count(SimpleSequenceController::EVENT_CLIP_COMPLETED) == 4; }, 30));
    EXPECT_FALSE(events.AllParams()[3].GetParameter<bool>("isFirstTime", true));
}

TEST_F(SequenceTest, ReadinessFollowsTheRequirementLists) {
    struct Case { const char* what; json requirements; bool ready; };
    const Case cases[] = {
        {"an empty list", {{"initTime", 0}, {"actionListenerInits", json::array()}}, true},
        {"no list at all", nullptr, true},
        {"a flag that is not set", {{"initTime", 0}, {"actionListenerInits", json::array({FlagCondition("never@seq")})}}, false},
    };
    json sequences = json::array();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The long duration keeps a ready clip from finishing, so there is still a primary clip to
        // inspect after the step.
        auto clip = LongClip("only");
        // A null entry stands for a clip with no requirement key at all, so the key is erased, not
        // written as null.
        if (cases[i].requirements.is_null()) clip.erase("requirementInits");
        else clip["requirementInits"] = cases[i].requirements;
        sequences.push_back(Sequence("seq" + std::to_string(i), static_cast<int>(i), json::array({clip})));
    }
    auto& m = Start(sequences);
    Step();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto* controller = Controller(m, "seq" + std::to_string(i));
        ASSERT_NE(controller, nullptr) << cases[i].what;
        ASSERT_NE(controller->primaryClip(), nullptr) << cases[i].what;
        const auto state = controller->primaryClip()->state;
        // The test is "not Waiting" and not one exact state, because there is a single foreground
        // slot: of the two ready sequences one can be running while the other is ready but held
        // back.
        EXPECT_EQ(state != SimpleSequenceClip::State::Waiting, cases[i].ready) << cases[i].what << ": " << SimpleSequenceClip::ToString(state);
    }
}

TEST_F(SequenceTest, AnExclusionOfThePrimaryClipExpiresTheSequenceAndIsSaved) {
    auto clip = Clip("a");
    // This requirement is never met, so the clip cannot start and finish before the exclusion is
    // raised.
    clip["requirementInits"]["actionListenerInits"] = json::array({FlagCondition("never@seq")});
    clip["exclusionInits"] = {{"initTime", 0}, {"actionListenerInits", json::array({FlagCondition("stop@other")})}};
    auto& m = Start(json::array({Sequence("seq", 0, json::array({clip}))}));
    Step();
    // No step follows before the check, so setting the flag has to reach the exclusion and expire
    // the sequence within this call.
    m.SetControllerNonPersistentFlagValue(HashedString("other"), HashedString("stop"), true);
    EXPECT_TRUE(m.GetControllerPersistentFlagValue(HashedString("seq"), HashedString("isExpired")));
    Hexling::Core::Serialization::VuSavingContext saving(std::make_shared<Hexling::Core::Serialization::VuSaveDatabase>(json::object()));
    m.Save(saving);
    // Searching the dumped text for the flag name works whatever the layout of the save entries.
    EXPECT_NE(saving.database()->Entries().dump().find("isExpired"), std::string::npos);
}

TEST_F(SequenceTest, ASavingClipMarksEveryRecordUpToItAsPassed) {
    json clips = json::array();
    for (int i = 0; i < 6; ++i) {
        auto clip = Clip("c" + std::to_string(i));
        if (i == 3) clip["saveSequence"] = true;
        // Holding back c4 stops the sequence right after the saving clip, so c4 and c5 cannot pass
        // while the test waits for c3.
        if (i == 4) clip["requirementInits"]["actionListenerInits"] = json::array({FlagCondition("never@seq")});
        clips.push_back(clip);
    }
    auto& m = Start(json::array({Sequence("seq", 0, clips)}));
    ASSERT_TRUE(RunUntil([&] { return m.GetControllerPersistentFlagValue(HashedString("seq"), HashedString("c3")); }, 60));
    // Only c3 asks for a save, yet c0, c1 and c2 must be marked along with it: the expected flags
    // are true for 0 to 3 and false for 4 and 5.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(m.GetControllerPersistentFlagValue(HashedString("seq"), HashedString("c" + std::to_string(i))), i <= 3) << i;
}

TEST_F(SequenceTest, EqualPrioritiesEnterTheForegroundInTheOrderTheyAsked) {
    EventRecorder events;
    events.Watch({SimpleSequenceController::EVENT_CLIP_COMPLETED});
    LogRecorder logs;
    // A short but non-zero duration makes each sequence occupy the foreground for a while, so the
    // others really have to queue.
    auto wait = [](const std::string& id) {
        auto clip = Clip(id);
        clip["metadata"]["duration"] = "0.05";
        return clip;
    };
    // "urgent" is listed last but has priority 1, so it runs first; "first" and "second" tie at 5
    // and keep their order.
    Start(json::array({Sequence("first", 5, json::array({wait("f")})), Sequence("second", 5, json::array({wait("s")})),
                       Sequence("urgent", 1, json::array({wait("u")}))}));
    ASSERT_TRUE(RunUntil([&] { return events.Count(SimpleSequenceController::EVENT_CLIP_COMPLETED) == 3; }, 200));
    std::vector<std::string> order;
    for (const auto& p : events.AllParams()) order.push_back(p.GetParameter("sequenceID", ""));
    EXPECT_EQ(order, (std::vector<std::string>{"urgent", "first", "second"}));
    EXPECT_FALSE(logs.HasError("Unable to start the clip"));
}

TEST_F(SequenceTest, TheFlagNumberFollowsRunAndSavedFlags) {
    // No sequences are loaded, so the flags below belong to ids without a controller; the manager
    // must store them all the same.
    auto& m = Start(json::array());
    Step();
    struct Case { const char* what; std::function<void()> change; double value; };
    auto number = Pemble::Core::VuDynamicNumber::InstantiateDynamicNumber(VuSequenceFlagDynamicNumber::SEQUENCE_FLAG_NUMBER_TYPE);
    ASSERT_NE(number, nullptr);
    number->Initialize("done@seq");
    EXPECT_EQ(number->value(), 0.0);
    // The cases run in order and build on each other. The run flag set in the third is still set
    // in the fourth, so the value stays 1 when a flag of the same name changes on another
    // controller.
    const Case cases[] = {
        {"a saved flag set during the run", [&] { m.SetControllerPersistentFlagValue(HashedString("seq"), HashedString("done"), true); }, 1.0},
        {"the saved flag cleared", [&] { m.SetControllerPersistentFlagValue(HashedString("seq"), HashedString("done"), false); }, 0.0},
        {"a run flag set", [&] { m.SetControllerNonPersistentFlagValue(HashedString("seq"), HashedString("done"), true); }, 1.0},
        {"another controller's flag", [&] { m.SetControllerNonPersistentFlagValue(HashedString("other"), HashedString("done"), false); }, 1.0},
    };
    for (const auto& c : cases) {
        c.change();
        EXPECT_EQ(number->value(), c.value) << c.what;
    }
    number->Dispose();
    LogRecorder logs;
    // "noController" has no "@", so splitting it gives one part where two are needed, and the
    // error reports that count.
    auto bare = Pemble::Core::VuDynamicNumber::InstantiateDynamicNumber(4);
    bare->Initialize("noController");
    EXPECT_TRUE(logs.HasError("Expecting 2 substrings for target but received 1"));
    bare->Dispose();
}

TEST_F(SequenceTest, UnknownTypesAreLoggedAndTheOthersStillLoad) {
    // The recorder has to exist before Start, because these errors are logged while the sequences
    // load.
    LogRecorder logs;
    auto badClip = Clip("x", "NoSuchClip");
    auto& m = Start(json::array({Sequence("broken", 0, json::array({badClip})),
                                 json{{"id", "mystery"}, {"typeName", "NoSuchController"}, {"priority", 0}, {"body", "{}"}},
                                 Sequence("fine", 0, json::array({LongClip("a"), Clip("b")}))}));
    EXPECT_TRUE(logs.HasError("Unable to initialize sequence `mystery` of type `NoSuchController`"));
    EXPECT_TRUE(logs.HasError("Could not create clip `x` with type `NoSuchClip` for sequence `broken`. Stopping sequence"));
    EXPECT_NE(Controller(m, "fine"), nullptr);
    // The message covers both an absent and a running sequence. The line above has shown that
    // "fine" exists, so its long first clip, still running, is the reason for the refusal.
    m.RestartSequence(HashedString("fine"));
    EXPECT_TRUE(logs.HasError("could not be found or is currently running"));
}

}  // namespace
}  // namespace FrontendTests

namespace FrontendTests {
namespace {

TEST_F(SequenceTest, ATutorialStepCoveredByAnotherEntityPausesUntilThePopupClosesItself) {
    // The cover shares the popup's layer and goes to its front, which is what hides the popup once
    // it spawns.
    RegisterTest("ui_test_cover", "", VuUIEntityData::Visibility::FrontOfLayer, "ui://Tutorial.layer");
    // Resources are temporary in this fixture, so the real popup prefab is copied in before Start.
    // If it could not be read, the copy would be empty and the wait for the popup would fail.
    std::ifstream shipped(std::string(ZEPH_SOURCE_DIR) + "/data/Resources/UI/Tutorial/ui_tutorial_dialogue_popup.prefab.json");
    std::stringstream text;
    text << shipped.rdbuf();
    WriteResource("UI/Tutorial/ui_tutorial_dialogue_popup.prefab.json", text.str());
    EventRecorder events;
    events.Watch({SimpleSequenceController::EVENT_CLIP_COMPLETED});
    auto clip = Clip("show", "UISequenceClip");
    clip["metadata"] = {{"prototype", "ui_tutorial_dialogue_popup"}, {"description", "Hello"}};
    auto& m = Start(json::array({Sequence("seq", 0, json::array({clip}))}));
    ASSERT_TRUE(RunUntil([&] { return manager->IsIDSpawned("ui_tutorial_dialogue_popup"); }, 30));
    auto popup = manager->GetHandleForID("ui_tutorial_dialogue_popup");
    ASSERT_EQ(popup->state(), UIResourceState::Visible);

    auto cover = manager->Spawn("ui_test_cover");
    RunFrames(5);
    EXPECT_EQ(popup->state(), UIResourceState::Hidden) << "the newer entity in front hides it";
    EXPECT_EQ(events.Count(SimpleSequenceController::EVENT_CLIP_COMPLETED), 0) << "a covered step only pauses";
    manager->DespawnHandle(cover);
    RunFrames(2);
    // The popup must be visible again before it is clicked, otherwise the completion could not be
    // told apart from one caused by the cover.
    ASSERT_EQ(popup->state(), UIResourceState::Visible);

    auto* tutorialPopup = dynamic_cast<VuBaseTutorialPopup*>(popup->entity());
    ASSERT_NE(tutorialPopup, nullptr);
    Engine::UI::PointerEventData touch;
    tutorialPopup->OnPointerClick(touch);
    ASSERT_TRUE(RunUntil([&] { return events.Count(SimpleSequenceController::EVENT_CLIP_COMPLETED) == 1; }, 10));
    // The clip has no saveSequence key, so completing the last clip is enough to set the
    // persistent flag.
    EXPECT_TRUE(m.GetControllerPersistentFlagValue(HashedString("seq"), HashedString("isCompleted")));
}

TEST_F(SequenceTest, AUIClipWhosePopupCannotBeMadeEndsAtOnce) {
    LogRecorder logs;
    EventRecorder events;
    events.Watch({SimpleSequenceController::EVENT_CLIP_COMPLETED});
    auto clip = Clip("missing", "UISequenceClip");
    clip["metadata"] = {{"prototype", "ui_no_such_popup"}};
    Start(json::array({Sequence("seq", 0, json::array({clip}))}));
    // A clip that cannot show its popup must still report completion, or the sequence would hold
    // its place forever.
    ASSERT_TRUE(RunUntil([&] { return events.Count(SimpleSequenceController::EVENT_CLIP_COMPLETED) == 1; }, 10));
    EXPECT_TRUE(logs.HasError("Unable to create UISequenceClip for prototype \"ui_no_such_popup\""));
}

}  // namespace
}  // namespace FrontendTests

namespace FrontendTests {
namespace {

TEST_F(SequenceTest, AClipCancelledWhileWaitingBehindAnotherCanStillRunWhenItLeads) {
    EventRecorder events;
    events.Watch({SimpleSequenceController::EVENT_CLIP_COMPLETED});
    auto first = Clip("first");
    // Long enough for "first" to be leading still when the flag is flipped right after loading.
    first["metadata"]["duration"] = "0.2";
    auto second = Clip("second");
    second["exclusionInits"] = {{"initTime", 0}, {"actionListenerInits", json::array({FlagCondition("busy@other")})}};
    // The exclusion holds while the first clip runs, then stops holding.
    Hexling::Core::HashedString other("other"), busy("busy");
    auto& m = Start(json::array({Sequence("seq", 0, json::array({first, second}))}));
    // Setting and clearing with no step between keeps the whole exclusion inside the time "second"
    // waits. On a leading clip the same kind of exclusion would expire the sequence at once.
    m.SetControllerNonPersistentFlagValue(other, busy, true);
    m.SetControllerNonPersistentFlagValue(other, busy, false);
    ASSERT_TRUE(RunUntil([&] { return events.Count(SimpleSequenceController::EVENT_CLIP_COMPLETED) == 2; }, 120));
    EXPECT_FALSE(m.GetControllerPersistentFlagValue(HashedString("seq"), HashedString("isExpired")));
    EXPECT_TRUE(m.GetControllerPersistentFlagValue(HashedString("seq"), HashedString("isCompleted")));
}

}  // namespace
}  // namespace FrontendTests
