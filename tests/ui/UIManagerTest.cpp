/*
 * Follows entities through the UI manager from spawn to despawn, by handle, id, category, layer
 * and back key. A spawn yields a handle whose state goes from Initializing to Visible, then
 * Terminating and Terminated, or ends as Invalid at once when the spawn fails. Other tests cover
 * resource addresses, registration from settings, content blockers, the entity count of a layer
 * and entities kept for reuse. They share the layers and demo prefabs of UiStage, and time passes
 * only when a test steps it.
 */
#include "tests/ui/UiTestSupport.h"

#include "ui/manager/VuResourceUtility.h"
#include "ui/manager/VuUILayerEntitiesNumber.h"

namespace UiTests {
namespace {

using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuEvents;

// Counts the manager's spawn and despawn events across all handles. The callbacks capture this, so
// a counter must stay at its address while it is registered, and it must exist before the spawns
// it should count.
struct EventCounter : Hexling::Core::IEventListener {
    EventCounter() {
        VuEvents::RegisterEventListener(VuUIManager::UI_ENTITY_SPAWNED, *this, [this] { ++spawned; });
        VuEvents::RegisterEventListener(VuUIManager::UI_ENTITY_DESPAWNED, *this, [this] { ++despawned; });
    }
    int spawned = 0;
    int despawned = 0;
};

using UIManagerTest = UiStage;

TEST_F(UIManagerTest, SpawnWithoutAnimationIsCompleteWhenSpawnReturns) {
    EventCounter events;
    int spawnedCalls = 0;
    auto handle = manager->Spawn("ui_demo_popup");
    // No step has run since the spawn: without an in-animation the state and the event are both
    // complete inside Spawn.
    ASSERT_EQ(handle->state(), UIResourceState::Visible);
    EXPECT_EQ(events.spawned, 1);
    // Code that needs the callback has to check the state first, since for this popup it is
    // already Visible when the handle arrives.
    handle->AddOnSpawned([&](VuUIHandleBase&) { ++spawnedCalls; });
    RunFrames(3);
    EXPECT_EQ(spawnedCalls, 0) << "a listener added after the spawn never fires";
    auto* popup = Popup(handle);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->uri(), "ui://Fullscreen/Popups/ui_demo_popup.entity");
    EXPECT_EQ(popup->sceneObject()->parent(), popups->sceneObject());
    ASSERT_EQ(popups->entities().size(), 1u);
    EXPECT_TRUE(manager->IsIDSpawned("ui_demo_popup"));
}

TEST_F(UIManagerTest, SpawnWithInAnimationCompletesInTheFrameTheAnimationEnds) {
    EventCounter events;
    int spawnedCalls = 0;
    auto handle = manager->Spawn("ui_demo_popup_animated");
    ASSERT_EQ(handle->state(), UIResourceState::Initializing);
    // The entity exists while the handle is still Initializing, so callers can reach it during the
    // animation.
    ASSERT_NE(Popup(handle), nullptr);
    handle->AddOnSpawned([&](VuUIHandleBase& h) {
        ++spawnedCalls;
        // The state changes before the callbacks run, so a listener may treat the entity as fully
        // shown.
        EXPECT_EQ(h.state(), UIResourceState::Visible);
    });
    // The animation is still running after 0.3 s and is over after 0.6 s; the event and the
    // callback must wait for its end.
    RunFor(0.3f);
    EXPECT_EQ(handle->state(), UIResourceState::Initializing);
    EXPECT_EQ(events.spawned, 0);
    RunFor(0.3f);
    EXPECT_EQ(handle->state(), UIResourceState::Visible);
    EXPECT_EQ(events.spawned, 1);
    EXPECT_EQ(spawnedCalls, 1);
}

TEST_F(UIManagerTest, FailedSpawnsEndInvalidAndNeedNoDespawn) {
    TestSupport::LogRecorder log;
    Register("ui_no_entity", "", Visibility::Always, "UI/Demo/NoEntity", "ui://Fullscreen/Popups.layer");
    Register("ui_no_prefab", "", Visibility::Always, "UI/Demo/Missing", "ui://Fullscreen/Popups.layer");
    Register("ui_no_layer", "", Visibility::Always, "UI/Demo/DemoPopup", "ui://Fullscreen/Nowhere.layer");
    // A null error means that only the state is checked for that id, not a log message.
    struct Case { const char* id; const char* error; };
    const Case cases[] = {
        {"ui_unregistered", nullptr},
        {"ui_no_entity", "[VuUIManager] Could not find a VuUIEntityInstance attached to the prefab: `UI/Demo/NoEntity`"},
        {"ui_no_prefab", "[VuUIManager] Could not load prefab for entity at path: `UI/Demo/Missing`"},
        {"ui_no_layer", "[VuUIManager] Could not find the entity's parent layer: `ui://Fullscreen/Nowhere.layer`"},
    };
    for (const auto& c : cases) {
        auto handle = manager->Spawn(c.id);
        EXPECT_EQ(handle->state(), UIResourceState::Invalid) << c.id;
        EXPECT_EQ(handle->entity(), nullptr) << c.id;
        if (c.error) {
            EXPECT_TRUE(log.HasError(c.error)) << c.id;
        }
        // Despawning a failed handle only logs a warning, so callers may pass it on without
        // testing it first.
        manager->DespawnHandle(handle);
        EXPECT_TRUE(log.HasWarning("[VuUIManager] Trying to destory an invalid handle with the state Invalid")) << c.id;
    }
    // Failed spawns leave nothing behind, neither a handle in the manager's list nor an entity in
    // the layer.
    EXPECT_TRUE(manager->uiHandles().empty());
    EXPECT_TRUE(popups->entities().empty());
}

TEST_F(UIManagerTest, TwoSpawnsOfOneIdActOnTheOlderFirst) {
    auto first = manager->Spawn("ui_demo_popup");
    auto second = manager->Spawn("ui_demo_popup");
    EXPECT_NE(first->entity(), second->entity());
    // The lookup by id returns the older of the two handles, with or without a layer address.
    EXPECT_EQ(manager->GetHandleForID("ui_demo_popup"), first);
    EXPECT_EQ(manager->GetHandleForID("ui_demo_popup", "ui://Fullscreen/Popups.layer"), first);
    manager->DespawnID("ui_demo_popup");
    EXPECT_EQ(first->state(), UIResourceState::Terminated);
    // DespawnID ends one entity per call, so the id still counts as spawned until the second call.
    EXPECT_TRUE(second->isAlive());
    EXPECT_TRUE(manager->IsIDSpawned("ui_demo_popup"));
    manager->DespawnID("ui_demo_popup");
    EXPECT_FALSE(manager->IsIDSpawned("ui_demo_popup"));
}

TEST_F(UIManagerTest, CategoryAndLayerDespawnsReachEveryMatchingEntity) {
    // The four ways to despawn run one after another on the same stage, so each round has to leave
    // it empty for the next.
    for (const char* scope : {"category", "layer", "categoryInLayer", "allIds"}) {
        std::vector<VuUIHandlePtr> handles;
        // Three matches show that the sweep goes on past the first one, even as the layer's list
        // shrinks under it.
        for (int i = 0; i < 3; ++i) handles.push_back(manager->Spawn("ui_demo_popup"));
        // The screen matches none of the four filters and has to survive each of them.
        auto screen = manager->Spawn("ui_demo_screen");
        const std::string s = scope;
        if (s == "category") manager->DespawnCategory("DismissablePopup");
        if (s == "layer") manager->DespawnLayer("ui://Fullscreen/Popups.layer");
        if (s == "categoryInLayer") manager->DespawnCategory("DismissablePopup", "ui://Fullscreen/Popups.layer");
        if (s == "allIds") manager->DespawnAllIDs("ui_demo_popup");
        for (const auto& h : handles) EXPECT_EQ(h->state(), UIResourceState::Terminated) << scope;
        EXPECT_TRUE(screen->isAlive()) << scope;
        EXPECT_TRUE(popups->entities().empty()) << scope;
        manager->DespawnHandle(screen);
        Step();
    }
}

TEST_F(UIManagerTest, DespawnTwiceOnlyWarnsTheSecondTime) {
    TestSupport::LogRecorder log;
    auto handle = manager->Spawn("ui_demo_popup_animated");
    // The in-animation is over by now, so the despawn starts from Visible and the out-animation
    // holds the handle at Terminating.
    RunFor(0.6f);
    manager->DespawnHandle(handle);
    EXPECT_EQ(handle->state(), UIResourceState::Terminating);
    // The second call must not restart or cut short the exit that is already running; the handle
    // still reaches Terminated below.
    manager->DespawnHandle(handle);
    EXPECT_TRUE(log.HasWarning("[VuUIManager] Trying to destory an invalid handle with the state Terminating"));
    RunFor(0.6f);
    EXPECT_EQ(handle->state(), UIResourceState::Terminated);
}

TEST_F(UIManagerTest, OnDespawnedReadsTheResultOfATerminatedEntity) {
    EventCounter events;
    EventParamsInfo args;
    // 7 goes in as an argument and 42 is written later, so reading 42 proves that the callback
    // sees the entity's latest value.
    args.Add("initialResult", 7);
    auto handle = manager->Spawn("ui_demo_popup", args);
    int readResult = 0;
    // Inside the callback the entity can still be reached through the handle, but its own links to
    // layer and handle are already cleared. Listeners must therefore use the handle they are given
    // and copy what they need here.
    handle->AddOnDespawned([&](VuUIHandleBase& h) {
        auto* popup = dynamic_cast<DemoPopup*>(h.entity());
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->state(), UIResourceState::Terminated);
        EXPECT_EQ(popup->parentLayer(), nullptr);
        EXPECT_EQ(popup->handle, nullptr);
        readResult = popup->result;
    });
    Popup(handle)->result = 42;
    // The popup closes itself, and without an out-animation the callback has run before this call
    // returns.
    Popup(handle)->Despawn();
    EXPECT_EQ(readResult, 42);
    EXPECT_EQ(events.despawned, 1);
    EXPECT_TRUE(manager->uiHandles().empty());
    // The entity lasts to the end of the frame. After that the handle gives null but keeps its
    // Terminated state.
    Step();
    EXPECT_EQ(handle->entity(), nullptr) << "the entity is gone after the frame of its despawn";
    EXPECT_EQ(handle->state(), UIResourceState::Terminated);
}

TEST_F(UIManagerTest, DespawnDuringTheInAnimationWins) {
    EventCounter events;
    auto handle = manager->Spawn("ui_demo_popup_animated");
    Step();
    // The handle is still Initializing here. The despawn cancels the rest of the entrance, so the
    // spawned event never fires, while the despawned event fires exactly once.
    manager->DespawnHandle(handle);
    RunFor(1.5f);
    EXPECT_EQ(handle->state(), UIResourceState::Terminated);
    EXPECT_EQ(events.spawned, 0);
    EXPECT_EQ(events.despawned, 1);
    EXPECT_TRUE(manager->uiHandles().empty());
}

// A predicate that returns true means keep waiting, and false lets the waiting coroutine go on.
TEST_F(UIManagerTest, WaitConditionsFollowTheHandle) {
    auto invalid = manager->Spawn("ui_unregistered");
    EXPECT_FALSE(invalid->yieldUntilDead().predicate()) << "an invalid handle is dead at once";
    auto handle = manager->Spawn("ui_demo_popup_animated");
    EXPECT_TRUE(handle->yieldWhileSpawning().predicate());
    // An entity that is still spawning is not dead, so this wait holds from the first frame until
    // Terminated.
    EXPECT_TRUE(handle->yieldUntilDead().predicate());
    RunFor(0.6f);
    EXPECT_FALSE(handle->yieldWhileSpawning().predicate());
    EXPECT_TRUE(handle->yieldWhileSpawned().predicate());
    manager->DespawnHandle(handle);
    EXPECT_TRUE(handle->yieldWhileTerminating().predicate());
    // Terminating is enough to end this wait, while the wait for death goes on until the
    // out-animation is over.
    EXPECT_FALSE(handle->yieldUntilTerminating().predicate());
    RunFor(0.6f);
    EXPECT_FALSE(handle->yieldUntilDead().predicate());
}

// One address with its expected parts. An empty optional means that the parser must leave that
// part unset, which differs from an empty string.
struct ParseCase {
    const char* uri;
    std::optional<std::string> scheme, id, extension;
    std::vector<std::string> layers;
};

TEST(ResourceUriTest, ParseResourceURISplitsAddresses) {
    const ParseCase cases[] = {
        {"ui://Fullscreen/Popups/Shade.blocker", "ui", "Shade", "blocker", {"Fullscreen", "Popups"}},
        {"ui://Fullscreen.layer", "ui", "Fullscreen", "layer", {}},
        {"ui:\\\\Fullscreen\\Popups.layer", "ui", "Popups", "layer", {"Fullscreen"}},
        {"ui://Fullscreen\\Popups.layer", "ui", "Popups", "layer", {"Fullscreen"}},
        {"ui://Fullscreen", "ui", "Fullscreen", std::nullopt, {}},
        {"ui://a/b.c.d", "ui", "b", "c", {"a"}},
        {"://Fullscreen.layer", std::nullopt, std::nullopt, std::nullopt, {}},
        {"Fullscreen.layer", std::nullopt, std::nullopt, std::nullopt, {}},
        {"", std::nullopt, std::nullopt, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        const auto parsed = Pemble::Core::VuResourceUtility::ParseResourceURI(c.uri);
        EXPECT_EQ(parsed.scheme, c.scheme) << c.uri;
        EXPECT_EQ(parsed.resourceID, c.id) << c.uri;
        EXPECT_EQ(parsed.extension, c.extension) << c.uri;
        // Unset layers and an empty list count as equal here, so the cases don't tell the two
        // apart.
        EXPECT_EQ(parsed.layers.value_or(std::vector<std::string>{}), c.layers) << c.uri;
    }
}

TEST_F(UIManagerTest, GetResourceFindsLayersAndReportsBadAddresses) {
    TestSupport::LogRecorder log;
    EXPECT_EQ(manager->GetResource("ui://Fullscreen.layer"), fullscreen);
    // The extension may be left out for a top level layer.
    EXPECT_EQ(manager->GetResource("ui://Fullscreen"), fullscreen);
    EXPECT_EQ(manager->GetResource("ui://Fullscreen/Popups.layer"), popups);
    EXPECT_EQ(popups->uri(), "ui://Fullscreen/Popups.layer");
    // Each bad address gives null and an error naming the part that failed: the scheme, the top
    // level layer or the blocker id.
    EXPECT_EQ(manager->GetResource("http://Fullscreen.layer"), nullptr);
    EXPECT_TRUE(log.HasError("[VuUIManager] Unknown scheme `http`"));
    EXPECT_EQ(manager->GetResource("ui://Nowhere/Popups.layer"), nullptr);
    EXPECT_TRUE(log.HasError("[VuUIManager] Unknown top level layer `Nowhere`"));
    EXPECT_EQ(manager->GetResource("ui://Fullscreen/Popups/Missing.blocker"), nullptr);
    EXPECT_TRUE(log.HasError("[VuUIManager] No content blocker has been registered with the ID: `Missing`"));
}

// Layers found by address are kept between lookups; what the scene did since must still count.
TEST_F(UIManagerTest, GetResourceFollowsLayersThatGoAreRenamedOrAreReplaced) {
    const std::string address = "ui://Fullscreen/Popups.layer";
    ASSERT_EQ(manager->GetResource(address), popups);
    // The second lookup may be answered from what the first one stored, and has to give the same
    // layer.
    EXPECT_EQ(manager->GetResource(address), popups) << "asked again";

    // Only the id field changes, so a stored result has to be checked against the current id;
    // watching for added or removed objects would miss this.
    screens->m_id = "Renamed";   // no change of the scene's objects
    EXPECT_EQ(manager->GetResource("ui://Fullscreen/Screens.layer"), nullptr);
    EXPECT_EQ(manager->GetResource("ui://Fullscreen/Renamed.layer"), screens);
    screens->m_id = "Screens";
    EXPECT_EQ(manager->GetResource("ui://Fullscreen/Screens.layer"), screens);

    // Looked up both before and after the step, because the layer must stop being found as soon as
    // Destroy is called, not when the frame ends.
    Engine::Object::Destroy(popups->sceneObject());
    EXPECT_EQ(manager->GetResource(address), nullptr) << "a destroyed layer at once";
    Step();
    EXPECT_EQ(manager->GetResource(address), nullptr);
    // The new layer has the same id and parent, so the old address must lead to it and not stay
    // stuck on the earlier miss.
    auto* replacement = AddLayer("Popups", fullscreen->sceneObject());
    Step();
    EXPECT_EQ(manager->GetResource(address), replacement);

    auto spawned = manager->Spawn("ui_demo_tooltip");
    EXPECT_TRUE(manager->IsIDSpawned("ui_demo_tooltip", "ui://Fullscreen/Overlays.layer"));
    // With an address, the query looks for the id in that layer only, though the tooltip is
    // spawned elsewhere.
    EXPECT_FALSE(manager->IsIDSpawned("ui_demo_tooltip", address)) << "another layer's entity";
    EXPECT_EQ(manager->GetHandleForID("ui_demo_tooltip", "ui://Fullscreen/Overlays.layer"), spawned);
    EXPECT_TRUE(overlays->hasEntities());
    EXPECT_FALSE(replacement->hasEntities());
    // The fixture's pointer still names the destroyed layer, so it is moved to the live one.
    popups = replacement;
}

TEST_F(UIManagerTest, BlockerIsBuiltOnceOnFirstUse) {
    auto* first = Shade();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->uri(), "ui://Fullscreen/Popups/Shade.blocker");
    EXPECT_EQ(first->parentLayer(), popups);
    // The second request returns the same blocker, and the layer lists just one.
    EXPECT_EQ(Shade(), first);
    EXPECT_EQ(popups->contentBlockers().size(), 1u);
}

TEST_F(UIManagerTest, DuplicateIdsAreRefusedAndTheFirstDefinitionStays) {
    // The duplicate names another prefab, so an overwritten entry would show in the path checked
    // below.
    VuUIEntityData duplicate;
    duplicate.id = "ui_demo_popup";
    duplicate.prefabPath = "UI/Demo/DemoScreen";
    EXPECT_THROW(manager->RegisterEntityData(duplicate), std::invalid_argument);
    for (const auto& data : manager->registeredEntities())
        if (data.id == "ui_demo_popup") {
            EXPECT_EQ(data.prefabPath, "UI/Demo/DemoPopup");
        }
    // Blockers follow the same rule: registering the Shade prefab a second time throws.
    EXPECT_THROW(manager->RegisterContentBlocker(Engine::Prototypes::Get("UI/Blockers/Shade")), std::invalid_argument);
}

TEST_F(UIManagerTest, SettingsListSkipsADuplicateAndRegistersTheRest) {
    TestSupport::LogRecorder log;
    // Both files must be written before InitializeWithSettings reads them. The first registers one
    // entity inline and names the second, which holds a list of more. Visibility is given as a
    // number in one and as a name in the other, and both forms have to load.
    WriteResource("UISettings.json", R"({"entityListResourceID": "StaticData/TestList",
        "entitiesToRegister": [{"id": "ui_from_settings", "prefabPath": "UI/Demo/DemoPopup",
                                "layerURI": "ui://Fullscreen/Popups.layer", "visibility": 1}]})");
    // The duplicate stands between two good entries, so ui_listed_b is registered only if loading
    // goes on after the error.
    WriteResource("StaticData/TestList.json", R"([
        {"id": "ui_listed_a", "prefabPath": "UI/Demo/DemoPopup", "layerURI": "ui://Fullscreen/Popups.layer"},
        {"id": "ui_demo_popup", "prefabPath": "UI/Demo/DemoScreen"},
        {"id": "ui_listed_b", "prefabPath": "UI/Demo/DemoPopup", "layerURI": "ui://Fullscreen/Popups.layer",
         "visibility": "FrontOfLayer", "metaData": {"k": "v"}}])");
    manager->InitializeWithSettings();
    EXPECT_TRUE(log.HasError("ui_demo_popup")) << ::testing::PrintToString(log.errors()) << ::testing::PrintToString(log.warnings());
    std::map<std::string, VuUIEntityData> byId;
    for (const auto& data : manager->registeredEntities()) byId[data.id] = data;
    EXPECT_EQ(byId.count("ui_from_settings"), 1u);
    EXPECT_EQ(byId.count("ui_listed_a"), 1u);
    ASSERT_EQ(byId.count("ui_listed_b"), 1u);
    EXPECT_EQ(byId["ui_listed_b"].visibility, Visibility::FrontOfLayer);
    EXPECT_EQ(byId["ui_listed_b"].metaData->at("k"), "v");
    EXPECT_EQ(byId["ui_demo_popup"].prefabPath, "UI/Demo/DemoPopup");
    // Being listed is not enough: the entry must also hold all that a spawn needs.
    EXPECT_EQ(manager->Spawn("ui_listed_b")->state(), UIResourceState::Visible);
}

TEST_F(UIManagerTest, LayerEntitiesNumberCountsAfterEverySpawnAndDespawn) {
    // The number is read anew after each change, and the steps between show that it follows both
    // spawns and despawns: 0, 2, then 1.
    VuUILayerEntitiesNumber count;
    count.Initialize("ui://Fullscreen/Popups.layer");
    VuUILayerEntitiesNumber nothing;
    // An address that leads to no layer counts as zero and does not throw.
    nothing.Initialize("ui://Fullscreen/Nowhere.layer");
    EXPECT_EQ(count.value(), 0.0);
    auto a = manager->Spawn("ui_demo_popup");
    auto b = manager->Spawn("ui_demo_popup");
    EXPECT_EQ(count.value(), 2.0);
    manager->DespawnHandle(a);
    EXPECT_EQ(count.value(), 1.0);
    EXPECT_EQ(nothing.value(), 0.0);
    // Type number 5 must keep producing this class, since the factory picks it by number alone.
    auto made = Pemble::Core::VuDynamicNumber::InstantiateDynamicNumber(5);
    EXPECT_NE(dynamic_cast<VuUILayerEntitiesNumber*>(made.get()), nullptr);
}

} // namespace
} // namespace UiTests

namespace UiTests {
namespace {

// A kept entity: built ahead, shown again as the same instance with the new arguments, blocked
// and closed by the back key as at its first show, never seen by the old handle, and gone with
// its holder; an id nobody keeps is destroyed at its despawn as before.
TEST_F(UIManagerTest, AKeptEntityIsShownAgainLikeItsFirstShowAndGoesWithItsHolder) {
    // The holder sets how long the instance is kept; destroying it later ends the keeping.
    auto* holder = Engine::SceneObject::Create("BattleScene");
    ASSERT_TRUE(manager->KeepEntity("ui_demo_popup", *holder));
    EXPECT_TRUE(manager->KeepEntity("ui_demo_popup", *holder)) << "a second call changes nothing";
    EXPECT_FALSE(manager->IsIDSpawned("ui_demo_popup")) << "built ahead, not spawned";
    EXPECT_TRUE(popups->entities().empty());
    // An id that was never registered cannot be kept, and the call reports that with false.
    EXPECT_FALSE(manager->KeepEntity("ui_unregistered", *holder));

    // Each show passes a different number, so a value left over from an earlier show would be
    // noticed.
    const auto spawnWith = [&](int result) {
        EventParamsInfo arguments;
        arguments.Set("initialResult", result);
        return manager->Spawn("ui_demo_popup", arguments);
    };
    EventCounter events;
    auto first = spawnWith(1);
    ASSERT_EQ(first->state(), UIResourceState::Visible);
    auto* kept = Popup(first);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->sceneObject()->parent(), popups->sceneObject());
    EXPECT_TRUE(kept->sceneObject()->activeInHierarchy());
    EXPECT_EQ(Shade()->state(), UIResourceState::Visible) << "its blocker comes with it";
    EXPECT_EQ(backListener->ActionCount(), 1);
    // Leaves the instance hidden on purpose: the next show has to bring back its alpha, raycasts
    // and Visible state.
    kept->SetVisiblity(false);   // hidden on request when it closes
    manager->DespawnHandle(first);
    EXPECT_EQ(first->state(), UIResourceState::Terminated);
    // This is null without a step, unlike for an entity that is not kept. The instance lives on,
    // and an old handle still pointing to it would reach the next show.
    EXPECT_EQ(first->entity(), nullptr) << "the old handle lets go of the kept instance";
    EXPECT_EQ(events.despawned, 1);
    EXPECT_FALSE(manager->IsIDSpawned("ui_demo_popup"));
    EXPECT_TRUE(popups->entities().empty());
    EXPECT_EQ(Shade()->state(), UIResourceState::Hidden);
    // The back action has to go at each despawn, or every new show would add another one.
    EXPECT_EQ(backListener->ActionCount(), 0);
    EXPECT_FALSE(kept->sceneObject()->activeInHierarchy()) << "it waits out of sight";

    auto second = spawnWith(2);
    ASSERT_EQ(Popup(second), kept) << "the same instance";
    EXPECT_EQ(second->state(), UIResourceState::Visible) << "not still hidden from its last show";
    EXPECT_EQ(kept->canvasGroup()->alpha, 1.0f);
    EXPECT_TRUE(kept->canvasGroup()->blocksRaycasts);
    EXPECT_EQ(kept->result, 2) << "the new show's arguments";
    EXPECT_EQ(kept->uri(), "ui://Fullscreen/Popups/ui_demo_popup.entity");
    EXPECT_EQ(first->state(), UIResourceState::Terminated) << "the old handle does not see the new show";
    EXPECT_FALSE(first->isAlive());
    EXPECT_EQ(events.spawned, 2);
    EXPECT_EQ(Shade()->state(), UIResourceState::Visible);
    ASSERT_EQ(backListener->ActionCount(), 1) << "one back action, as at the first show";

    // While it is shown, a second spawn of the id makes a new one, destroyed at its despawn.
    auto third = spawnWith(3);
    ASSERT_NE(Popup(third), nullptr);
    EXPECT_NE(Popup(third), kept);
    // The reference turns null once the object is destroyed, so it can be tested after the
    // despawn, when a plain pointer could not.
    Engine::Ref<Engine::SceneObject> extra(Popup(third)->sceneObject());
    manager->DespawnHandle(third);
    Step();
    EXPECT_EQ(extra.Get(), nullptr);

    RunFor(0.6f);   // the shade's fade, before a back press reaches the popup
    backListener->ForceBackAction();
    EXPECT_EQ(second->state(), UIResourceState::Terminated) << "the back key closes it";
    EXPECT_EQ(backListener->ActionCount(), 0);
    // Closing by back key also returns the instance for reuse. It is shown and despawned once
    // more, so that it is waiting when its holder goes.
    EXPECT_EQ(Popup(spawnWith(4)), kept);
    manager->DespawnID("ui_demo_popup");

    // The holder goes, and the waiting instance with it: the id is made anew again.
    Engine::Ref<DemoPopup> keptRef(kept);
    Engine::Object::Destroy(holder);
    Step();
    EXPECT_EQ(keptRef.Get(), nullptr);
    EXPECT_FALSE(manager->IsEntityKept("ui_demo_popup"));
    // The registration outlives the keeping, so the id can still be spawned, now with an ordinary
    // lifetime.
    auto fresh = spawnWith(5);
    ASSERT_NE(Popup(fresh), nullptr);
    Engine::Ref<Engine::SceneObject> freshObject(Popup(fresh)->sceneObject());
    manager->DespawnHandle(fresh);
    Step();
    EXPECT_EQ(freshObject.Get(), nullptr) << "no longer kept: destroyed at its despawn";
}

TEST_F(UIManagerTest, ReleasingAKeptEntityDestroysTheWaitingOneAndTheShownOneAtItsDespawn) {
    auto* holder = Engine::SceneObject::Create("BattleScene");
    ASSERT_TRUE(manager->KeepEntity("ui_demo_popup", *holder));
    auto shown = manager->Spawn("ui_demo_popup");
    Engine::Ref<Engine::SceneObject> object(Popup(shown)->sceneObject());
    // Released while shown: the keeping ends at once, but the entity stays on screen and is
    // destroyed at its despawn instead of going back to wait.
    manager->ReleaseKeptEntity("ui_demo_popup");
    EXPECT_FALSE(manager->IsEntityKept("ui_demo_popup"));
    EXPECT_TRUE(shown->isAlive()) << "a shown one stays until it is despawned";
    manager->DespawnHandle(shown);
    Step();
    EXPECT_EQ(object.Get(), nullptr);
    EXPECT_EQ(holder->childCount(), 0) << "nothing left waiting";
}

}  // namespace
}  // namespace UiTests
