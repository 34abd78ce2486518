/*
 * Pins down when behaviours get their hooks and what handles, searches, transforms and messages
 * see meanwhile. Most tests add Journaled components, which append "label:Hook" to the fixture's
 * journal, then change the scene, call Step and compare the entire journal, so a missing, extra or
 * misplaced call fails. Small local behaviours make changes from inside hooks. The tests separate
 * what happens within a call from what waits for the frame.
 */
#include <algorithm>
#include <utility>

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "engine/Engine.h"
#include "engine/object/UpdateSwitch.h"
#include "tests/engine/Recorder.h"
#include "tests/support/EngineTest.h"

using ::testing::ElementsAre;
using EngineTests::Recorder;

namespace {

class Lifecycle : public TestSupport::EngineTest {
protected:
    // Components write here through a reference. As a fixture member it still exists during
    // TearDown, where hooks of leftover objects can run; a local of the test body would be gone.
    std::vector<std::string> journal;
};

// A behaviour whose journal comes in through its constructor, so Awake is seen.
class Journaled : public Recorder {
public:
    // AddComponent wakes a component on an active object before it returns, so configuring it
    // afterwards would miss Awake and OnEnable.
    Journaled(std::vector<std::string>& j, std::string l) { Configure(j, std::move(l)); }
};

TEST_F(Lifecycle, AddToActiveObjectWakesEnablesAndStartsBeforeFirstUpdate) {
    auto* o = Engine::SceneObject::Create("A");
    o->AddComponent<Journaled>(journal, "a");
    // Both hooks ran inside AddComponent. Start waits for the next frame and comes before the
    // first Update.
    EXPECT_THAT(journal, ElementsAre("a:Awake", "a:OnEnable"));
    Step();
    EXPECT_THAT(journal, ElementsAre("a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"));
}

TEST_F(Lifecycle, DeactivateAndReactivateRunDisableAndEnableButNeverAwakeOrStartTwice) {
    auto* o = Engine::SceneObject::Create("A");
    o->AddComponent<Journaled>(journal, "a");
    Step();
    journal.clear();

    o->SetActive(false);
    // A whole frame passes while the object is off, and it adds nothing to the journal.
    Step();
    o->SetActive(true);
    Step();
    EXPECT_THAT(journal, ElementsAre("a:OnDisable", "a:OnEnable", "a:Update", "a:LateUpdate"));
}

TEST_F(Lifecycle, ComponentAddedToInactiveObjectWakesOnFirstActivation) {
    auto* parent = Engine::SceneObject::Create("P");
    auto* child = Engine::SceneObject::Create("C", parent);
    // The child keeps its own flag but counts as inactive through its parent, so a component added
    // to it now is not woken.
    parent->SetActive(false);
    child->AddComponent<Journaled>(journal, "c");
    Step();
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());

    parent->SetActive(true);
    // Activating the parent wakes the child's component within the call; only Start is left to the
    // frame.
    EXPECT_THAT(journal, ElementsAre("c:Awake", "c:OnEnable"));
    Step();
    EXPECT_THAT(journal, ElementsAre("c:Awake", "c:OnEnable", "c:Start", "c:Update", "c:LateUpdate"));
}

TEST_F(Lifecycle, DisabledBehaviourWakesButStartsOnlyOnceEnabled) {
    auto* o = Engine::SceneObject::Create("A");
    // Disabled before its object wakes it: build it inside a template.
    Engine::Prototypes::Register("Tests/Disabled", [&](Engine::SceneObject& root) {
        // Inside the builder nothing has been woken yet. On a live object OnEnable would already
        // have run before SetEnabled could be called.
        root.AddComponent<Journaled>(journal, "a")->SetEnabled(false);
    });
    auto* built = Engine::Prototypes::Instantiate("Tests/Disabled", o);
    ASSERT_NE(built, nullptr);
    RunFrames(2);
    // Being disabled holds back OnEnable, Start and the updates, but not Awake.
    EXPECT_THAT(journal, ElementsAre("a:Awake"));
    built->GetComponent<Journaled>()->SetEnabled(true);
    Step();
    EXPECT_THAT(journal, ElementsAre("a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"));
}

TEST_F(Lifecycle, DestroyRunsDisableAndDestroyAtEndOfFrameChildrenFirst) {
    auto* parent = Engine::SceneObject::Create("P");
    auto* child = Engine::SceneObject::Create("C", parent);
    parent->AddComponent<Journaled>(journal, "p");
    child->AddComponent<Journaled>(journal, "c");
    Step();
    journal.clear();

    Engine::Ref<Engine::SceneObject> parentRef(parent), childRef(child);
    // The child is marked along with its parent, which is why both handles read empty below.
    Engine::Object::Destroy(parent);
    // Handles read empty at once; hooks wait for the end of the frame.
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(journal.empty());

    Step();
    // Each object finishes both of its hooks before the next one begins, so the parent's hooks can
    // rely on the children being done.
    EXPECT_THAT(journal, ElementsAre("c:OnDisable", "c:OnDestroy", "p:OnDisable", "p:OnDestroy"));
    EXPECT_EQ(runtime().liveObjectCount(), 0);
}

TEST_F(Lifecycle, DestroyedObjectGetsNoMoreCallbacksInTheSameFrame) {
    struct Killer : Engine::Behaviour {
        Engine::Ref<Engine::SceneObject> victim;
        // The killer was created first, so its Update comes before the victim's. By then Start has
        // run for both, which is why the journal has "v:Start" but neither "v:Update" nor
        // "v:LateUpdate".
        void Update() override { Engine::Object::Destroy(victim.Get()); }
    };
    auto* killerObject = Engine::SceneObject::Create("Killer");
    auto* victim = Engine::SceneObject::Create("Victim");
    killerObject->AddComponent<Killer>()->victim = victim;
    victim->AddComponent<Journaled>(journal, "v");
    Step();
    EXPECT_THAT(journal, ElementsAre("v:Awake", "v:OnEnable", "v:Start", "v:OnDisable", "v:OnDestroy"));
}

TEST_F(Lifecycle, DestroyImmediateRunsHooksAtOnce) {
    auto* o = Engine::SceneObject::Create("A");
    o->AddComponent<Journaled>(journal, "a");
    Engine::Object::DestroyImmediate(o);
    EXPECT_THAT(journal, ElementsAre("a:Awake", "a:OnEnable", "a:OnDisable", "a:OnDestroy"));
    // No Step has run, so the object was already gone when the call returned.
    EXPECT_EQ(runtime().liveObjectCount(), 0);
}

// A holder keeps an object that is not its own under its object and hands it back to its home
// when its destruction is asked for, whichever way that comes.
TEST_F(Lifecycle, OnDestroyingRunsOnceBeforeTheSubtreeIsMarkedSoHeldObjectsCanLeave) {
    struct Holder : Engine::Behaviour {
        Engine::Ref<Engine::SceneObject> held;
        Engine::Ref<Engine::SceneObject> home;
        std::vector<std::string>* out = nullptr;
        // Called while the subtree is still alive, the last moment at which a child can be moved
        // out. A child still below the holder afterwards would be destroyed with it.
        void OnDestroying() override {
            out->push_back(held ? "told, held alive" : "told, held gone");
            // Both handles are tested because either object may be gone by the time the holder is.
            if (held && home) held->transform()->SetParent(home->transform(), false);
            Engine::Object::Destroy(sceneObject());   // asking again from inside is harmless
        }
    };
    Engine::SceneManager::RegisterScene("Empty", [](Engine::Scene) {});
    // One value for each way the holder can go: through its parent, directly, as a single
    // component, or with its scene.
    enum class Way { DestroyParent, DestroyImmediateObject, DestroyComponent, UnloadScene };
    for (const Way way : {Way::DestroyParent, Way::DestroyImmediateObject, Way::DestroyComponent, Way::UnloadScene}) {
        SCOPED_TRACE(static_cast<int>(way));
        auto* home = Engine::SceneObject::Create("Home");
        // Home has to outlive the scene change in the UnloadScene pass, and the held object
        // survives by moving below it.
        Engine::Object::DontDestroyOnLoad(home);
        auto* parent = Engine::SceneObject::Create("Parent");
        auto* holderObject = Engine::SceneObject::Create("Holder", parent);
        auto* held = Engine::SceneObject::Create("Held", holderObject);
        held->AddComponent<Journaled>(journal, "h");
        auto* holder = holderObject->AddComponent<Holder>();
        holder->held = held;
        holder->home = home;
        holder->out = &journal;
        Engine::Ref<Holder> holderRef(holder);
        Engine::Ref<Engine::SceneObject> heldRef(held), parentRef(parent);
        Step();
        // Drops the entries from waking and starting, so that the journal's front is the first
        // thing the destruction causes.
        journal.clear();

        switch (way) {
            case Way::DestroyParent: Engine::Object::Destroy(parent); break;
            case Way::DestroyImmediateObject: Engine::Object::DestroyImmediate(holderObject); break;
            case Way::DestroyComponent: Engine::Object::Destroy(holder); break;
            case Way::UnloadScene: Engine::SceneManager::LoadScene("Empty"); break;
        }
        // The frames let the deferred ways finish: Destroy waits for the end of a frame, and the
        // scene change is given the same time.
        Step();
        Step();
        ASSERT_TRUE(heldRef);
        EXPECT_EQ(heldRef->transform()->parent(), home->transform());
        // Told once, while the held object was alive; the held object goes on living.
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "told, held alive"), 1);
        // First in the journal, so the holder was told before another hook wrote an entry.
        EXPECT_EQ(journal.front(), "told, held alive");
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "h:OnDestroy"), 0);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "h:OnDisable"), 0);
        // Holds for DestroyComponent too, where the component goes and, through the call in
        // OnDestroying, its object with it.
        EXPECT_FALSE(holderRef);
        // Home is kept across scene loads, so it must be removed by hand before the next pass. The
        // held object goes with it and writes its own destroy entries, hence the clear at the end.
        Engine::Object::DestroyImmediate(home);
        // When only the holder or its component was destroyed, the parent is still there.
        if (parentRef) Engine::Object::DestroyImmediate(parentRef.Get());
        journal.clear();
    }
}

TEST_F(Lifecycle, DestroyingOneComponentKeepsItsObject) {
    auto* o = Engine::SceneObject::Create("A");
    auto* r = o->AddComponent<Journaled>(journal, "a");
    Step();
    journal.clear();
    Engine::Object::Destroy(r);
    // The lookup leaves out a component as soon as it is marked, although its hooks run only in
    // the next Step.
    EXPECT_EQ(o->GetComponent<Journaled>(), nullptr);
    Step();
    EXPECT_THAT(journal, ElementsAre("a:OnDisable", "a:OnDestroy"));
    EXPECT_EQ(runtime().liveObjectCount(), 1);
}

TEST_F(Lifecycle, TemplateTreeWakesOnlyOnceCompleteSoAwakeSeesSiblingsAndChildren) {
    struct Looker : Engine::Behaviour {
        bool sawChild = false;
        // The component is added before the children are created. If it woke at once, the search
        // would find nothing and sawChild would stay false.
        void Awake() override { sawChild = sceneObject()->FindChild("Child/Leaf") != nullptr; }
    };
    Engine::Prototypes::Register("UI/Panel", [](Engine::SceneObject& root) {
        root.AddComponent<Looker>();
        auto* child = Engine::SceneObject::Create("Child", &root);
        Engine::SceneObject::Create("Leaf", child);
    });
    auto* panel = Engine::Resources::Load<Engine::Prototype>("UI/Panel")->Instantiate();
    ASSERT_NE(panel, nullptr);
    // The instance is named after the last part of the path "UI/Panel".
    EXPECT_EQ(panel->name(), "Panel");
    EXPECT_TRUE(panel->GetComponent<Looker>()->sawChild);
}

TEST_F(Lifecycle, FocusPauseAndQuitReachEveryLiveBehaviour) {
    Engine::SceneObject::Create("A")->AddComponent<Journaled>(journal, "a");
    auto* off = Engine::SceneObject::Create("B");
    off->AddComponent<Journaled>(journal, "b");
    // An inactive object gets none of the three notices, so "b" is missing from the journal.
    off->SetActive(false);
    journal.clear();
    runtime().SetApplicationFocus(false);
    runtime().SetApplicationPause(true);
    runtime().Quit();
    EXPECT_THAT(journal, ElementsAre("a:Unfocus", "a:Pause", "a:Quit"));
}

TEST_F(Lifecycle, ExceptionInAHookIsLoggedAndOthersStillRun) {
    struct Thrower : Engine::Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    Engine::SceneObject::Create("Bad")->AddComponent<Thrower>();
    auto* good = Engine::SceneObject::Create("Good");
    good->AddComponent<Journaled>(journal, "g");
    Step();
    EXPECT_TRUE(logs().Contains(Engine::LogLevel::Exception, "boom"));
    // The log entry also names the object whose hook threw, in quotes.
    EXPECT_TRUE(logs().Contains(Engine::LogLevel::Exception, "\"Bad\""));
    // The throwing object was created first, so this update had to come after the exception.
    EXPECT_THAT(journal, ::testing::Contains("g:Update"));
}

TEST_F(Lifecycle, BehaviourAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Engine::Behaviour {
        std::vector<std::string>* journal = nullptr;
        bool done = false;
        void Update() override {
            // Spawns once only; otherwise the second Step would add another "n" and spoil the
            // comparison.
            if (done) return;
            done = true;
            Engine::SceneObject::Create("New")->AddComponent<Journaled>(*journal, "n");
        }
    };
    auto* s = Engine::SceneObject::Create("S")->AddComponent<Spawner>();
    s->journal = &journal;
    Step();
    // The new behaviour wakes at once, but the frame already under way gives it neither Start nor
    // Update nor LateUpdate.
    EXPECT_THAT(journal, ElementsAre("n:Awake", "n:OnEnable"));
    Step();
    EXPECT_THAT(journal, ElementsAre("n:Awake", "n:OnEnable", "n:Start", "n:Update", "n:LateUpdate"));
}

TEST_F(Lifecycle, APausedBehaviourGetsNoUpdateUntilResumedEvenAcrossDisableAndEnable) {
    struct Counter : Engine::Behaviour {
        int updates = 0;
        Engine::Behaviour* resumeInUpdate = nullptr;
        void Update() override {
            ++updates;
            // The exchange clears the pointer, so the resume happens in a single Update.
            if (auto* other = std::exchange(resumeInUpdate, nullptr)) Engine::ResumeUpdates(*other);
        }
    };
    auto* waker = Engine::SceneObject::Create("W")->AddComponent<Counter>();
    auto* paused = Engine::SceneObject::Create("P")->AddComponent<Counter>();
    Step();
    Engine::PauseUpdates(*paused);
    // Disabling and enabling takes the behaviour out of the updates and back in, first by its own
    // flag and then by its object's. Neither way may undo the pause.
    paused->SetEnabled(false);
    paused->SetEnabled(true);
    paused->sceneObject()->SetActive(false);
    paused->sceneObject()->SetActive(true);
    Step();
    EXPECT_EQ(paused->updates, 1);
    waker->resumeInUpdate = paused;   // resumed during the update walk: updated from the next frame
    Step();
    EXPECT_EQ(paused->updates, 1);
    Step();
    // Over four frames the paused one counts 1, 1, 1, 2: updated, paused, resumed too late for
    // that frame, updated again. The waker counts 4.
    EXPECT_EQ(paused->updates, 2);
    EXPECT_EQ(waker->updates, 4);
}

TEST_F(Lifecycle, RefReadsEmptyAfterDestroyAndSlotReuseDoesNotRevive) {
    auto* a = Engine::SceneObject::Create("A");
    Engine::Ref<Engine::SceneObject> ref(a);
    // Kept now, because a must not be read after it is destroyed.
    const int id = a->instanceId();
    Engine::Object::DestroyImmediate(a);
    // The new object may take the freed slot. The old handle must stay empty all the same, and the
    // id must be a new one.
    auto* b = Engine::SceneObject::Create("B");
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_NE(b->instanceId(), id);
    // A handle converts to its base type by itself; the way back needs RefCast.
    Engine::Ref<Engine::Object> base = Engine::Ref<Engine::SceneObject>(b);
    EXPECT_EQ(Engine::RefCast<Engine::SceneObject>(base).Get(), b);
}

TEST_F(Lifecycle, ADyingObjectCanStillBeReadUntilTheEndOfTheFrameOnRequest) {
    auto* o = Engine::SceneObject::Create("Dialog");
    Engine::Ref<Engine::SceneObject> ref(o);
    Engine::Object::Destroy(o);
    EXPECT_TRUE(ref == nullptr);
    // The object's memory lasts until the end of the frame, so a handle made before Destroy can
    // still reach it on request, though it compares equal to null.
    EXPECT_EQ(ref.GetIncludingDestroyed(), o);
    EXPECT_EQ(Engine::Ref<Engine::SceneObject>(o).GetIncludingDestroyed(), nullptr);   // no new handles to the dead
    Step();
    // After the frame the object is gone and the same request gives null.
    EXPECT_EQ(ref.GetIncludingDestroyed(), nullptr);
}

TEST_F(Lifecycle, FindByPathSeesActiveObjectsOnly) {
    auto* canvas = Engine::SceneObject::Create("Canvas");
    auto* popups = Engine::SceneObject::Create("Popups", canvas);
    auto* popup = Engine::SceneObject::Create("ui_simple_okay_popup", popups);
    auto* ok = Engine::SceneObject::Create("OkButton", popup);
    EXPECT_EQ(Engine::SceneObject::Find("Canvas/Popups/ui_simple_okay_popup/OkButton"), ok);
    EXPECT_EQ(ok->path(), "Canvas/Popups/ui_simple_okay_popup/OkButton");
    popup->SetActive(false);
    // The button's own flag is still set; its inactive parent is enough to hide it from Find.
    EXPECT_EQ(Engine::SceneObject::Find("Canvas/Popups/ui_simple_okay_popup/OkButton"), nullptr);
    // FindChild searches from a known object and, unlike Find, also sees inactive ones.
    EXPECT_EQ(canvas->FindChild("Popups/ui_simple_okay_popup/OkButton"), ok);
}

TEST_F(Lifecycle, ReparentingUnderInactiveParentDisables) {
    auto* inactive = Engine::SceneObject::Create("Off");
    inactive->SetActive(false);
    auto* o = Engine::SceneObject::Create("A");
    o->AddComponent<Journaled>(journal, "a");
    journal.clear();
    // The object's own flag does not change; moving it below an inactive parent switches it off,
    // and moving it back to the top switches it on, both within the call.
    o->SetParent(inactive);
    EXPECT_THAT(journal, ElementsAre("a:OnDisable"));
    EXPECT_FALSE(o->activeInHierarchy());
    o->SetParent(nullptr);
    EXPECT_THAT(journal, ElementsAre("a:OnDisable", "a:OnEnable"));
}

// Activates another object from its enable hook and destroys one at once from its disable hook.
class Meddler : public Recorder {
public:
    Engine::SceneObject* activateOnEnable = nullptr;
    Engine::SceneObject* destroyOnDisable = nullptr;

protected:
    void OnEnable() override {
        Recorder::OnEnable();
        if (activateOnEnable != nullptr) activateOnEnable->SetActive(true);
    }
    void OnDisable() override {
        Recorder::OnDisable();
        // The pointer is cleared before the object is destroyed, so a later disable, or one set
        // off by this call, finds nothing left to destroy.
        if (destroyOnDisable != nullptr) Engine::Object::DestroyImmediate(std::exchange(destroyOnDisable, nullptr));
    }
};

TEST_F(Lifecycle, HooksActivatingOrDestroyingOthersMidWalkKeepTheWalksOrder) {
    auto* root = Engine::SceneObject::Create("R");
    root->SetActive(false);
    auto* a = Engine::SceneObject::Create("A", root);
    auto* b = Engine::SceneObject::Create("B", root);
    auto* c = Engine::SceneObject::Create("C", root);
    // A wide subtree elsewhere, woken from the middle of the walk over R's children.
    auto* far = Engine::SceneObject::Create("F");
    far->SetActive(false);
    std::vector<std::string> farWakes;
    // 12 children with two components each give 24 wakings and 48 journal entries in the middle of
    // the walk over R's children.
    for (int i = 0; i < 12; ++i) {
        const std::string label = "f" + std::to_string(i);
        auto* child = Engine::SceneObject::Create(label, far);
        child->AddComponent<Journaled>(journal, label);
        child->AddComponent<Journaled>(journal, label + "b");
        // The expected order is child by child and, within a child, component by component, each
        // with Awake directly followed by OnEnable.
        for (const auto& l : {label, label + "b"}) {
            farWakes.push_back(l + ":Awake");
            farWakes.push_back(l + ":OnEnable");
        }
    }
    auto* meddler = a->AddComponent<Meddler>();
    // Configuring after AddComponent is early enough here, since R is inactive and Awake has not
    // run yet.
    meddler->Configure(journal, "a");
    meddler->activateOnEnable = far;
    meddler->destroyOnDisable = c;
    b->AddComponent<Journaled>(journal, "b");
    c->AddComponent<Journaled>(journal, "c");

    root->SetActive(true);
    std::vector<std::string> expected = {"a:Awake", "a:OnEnable"};
    // F is woken completely inside A's OnEnable, so its entries stand between A's and B's.
    expected.insert(expected.end(), farWakes.begin(), farWakes.end());
    for (const char* l : {"b:Awake", "b:OnEnable", "c:Awake", "c:OnEnable"}) expected.emplace_back(l);
    EXPECT_EQ(journal, expected);

    // C goes at once from A's disable hook: the walk passes it and goes on with B.
    journal.clear();
    root->SetActive(false);
    // C is still enabled when A's hook destroys it, so it gets OnDisable and OnDestroy there and
    // then, ahead of B.
    EXPECT_THAT(journal, ElementsAre("a:OnDisable", "c:OnDisable", "c:OnDestroy", "b:OnDisable"));
    EXPECT_EQ(root->childCount(), 2);
    // F is not below R, so switching R off leaves its last child active.
    EXPECT_TRUE(far->GetChild(11)->activeInHierarchy());
    root->SetActive(true);
    // The journal was not cleared, so the first four entries are the old ones. The second
    // activation adds no Awake, and F, already active, adds nothing.
    EXPECT_THAT(journal, ElementsAre("a:OnDisable", "c:OnDisable", "c:OnDestroy", "b:OnDisable", "a:OnEnable", "b:OnEnable"));
}

TEST_F(Lifecycle, RectTransformReplacesTheTransformKeepingPlacement) {
    auto* o = Engine::SceneObject::Create("A");
    o->transform()->localPosition = {3, 4, 0};
    // An object has one transform, so adding this kind takes the place of the old one and carries
    // its position over.
    auto* rect = o->AddComponent<Engine::RectTransform>();
    EXPECT_EQ(o->transform(), rect);
    EXPECT_EQ(rect->localPosition, Engine::Vector3(3, 4, 0));
    // A RectTransform counts as a Transform, so a leftover old one would make this 2.
    EXPECT_EQ(o->GetComponents<Engine::Transform>().size(), 1u);
}

TEST_F(Lifecycle, WorldPositionFollowsParentsTranslationAndScale) {
    auto* parent = Engine::SceneObject::Create("P");
    parent->transform()->localPosition = {10, 0, 0};
    parent->transform()->localScale = {2, 2, 1};
    auto* child = Engine::SceneObject::Create("C", parent);
    child->transform()->localPosition = {1, 1, 0};
    // The parent's scale applies to the child's offset before the parent's position is added: 10 +
    // 2 * 1 = 12 and 0 + 2 * 1 = 2.
    EXPECT_EQ(child->transform()->position(), Engine::Vector3(12, 2, 0));
    // With true the child keeps its place in the world, so its local position becomes the former
    // world position.
    child->SetParent(nullptr, true);
    EXPECT_EQ(child->transform()->localPosition, Engine::Vector3(12, 2, 0));
}

class Listening : public Engine::Behaviour, public Engine::IMessageReceiver {
public:
    std::vector<std::string> heard;
    bool ReceiveMessage(std::string_view message) override {
        // Returning false says the message is not known here, and such a receiver is not counted.
        if (message != "Reset") return false;
        heard.emplace_back(message);
        return true;
    }
};

TEST_F(Lifecycle, BroadcastMessageReachesEnabledReceiversBelowAndMayFindNone) {
    auto* root = Engine::SceneObject::Create("Root");
    auto* child = Engine::SceneObject::Create("Child", root);
    auto* hidden = Engine::SceneObject::Create("Hidden", root);
    auto* onRoot = root->AddComponent<Listening>();
    auto* onChild = child->AddComponent<Listening>();
    auto* disabled = child->AddComponent<Listening>();
    auto* inactive = hidden->AddComponent<Listening>();
    disabled->SetEnabled(false);
    hidden->SetActive(false);

    // Two of the four receivers count, one on the root and one on the child. The disabled
    // component and the one on the inactive object are passed over.
    EXPECT_EQ(root->BroadcastMessage("Reset"), 2);
    EXPECT_EQ(onRoot->heard.size(), 1u);
    EXPECT_EQ(onChild->heard.size(), 1u);
    EXPECT_TRUE(disabled->heard.empty());
    EXPECT_TRUE(inactive->heard.empty());
    EXPECT_EQ(child->BroadcastMessage("Reset"), 1);   // only its own subtree

    // The quiet call comes first, because the log keeps its entries: after the second call the
    // check for no error could not hold.
    EXPECT_EQ(root->BroadcastMessage("Nobody", Engine::SendMessageOptions::DontRequireReceiver), 0);
    EXPECT_FALSE(logs().Contains(Engine::LogLevel::Error, "has no receiver"));
    EXPECT_EQ(root->BroadcastMessage("Nobody"), 0);
    EXPECT_TRUE(logs().Contains(Engine::LogLevel::Error, "BroadcastMessage Nobody has no receiver!"));
}

} // namespace
