// Object tags and the ghost container, the navigator, the base screen (quit question, top bar,
// secondary background, gauges) and the tutorial popup's touch routing and step pauses.
#include "tests/frontend/FrontendTestSupport.h"

#include "backend/client/VuPlayFabClient.h"
#include "engine/platform/Application.h"
#include "engine/ui/controls/Button.h"
#include "content/bundles/VuManagedAssetBundle.h"
#include "content/sideloader/VuSideloader.h"
#include "engine/render/Texture.h"
#include "engine/resources/AssetBundle.h"
#include "core/base/HexlingConstants.h"
#include "devtools/DebugTools.h"
#include "ui/debug/VuDebugger.h"
#include "frontend/FrontendText.h"
#include "frontend/launch/MainLoadingScreen.h"
#include "frontend/mainscene/MainBaseScreen.h"
#include "frontend/mainscene/MainScene.h"
#include "frontend/mainscene/MainSceneNavigator.h"
#include "frontend/mainscene/VuGameObjectTag.h"
#include "frontend/mainscene/VuGhostContainer.h"
#include "ui/animation/UIAnimations.h"
#include "frontend/sequences/TutorialDialoguePopup.h"
#include "frontend/sequences/TutorialPopupKinds.h"
#include "platform/ui/ReferralPopup.h"
#include "rewards/bonuses/ModifierManager.h"
#include "rules/time/SOTimeRestrictionGroup.h"
#include "rules/time/VuContinuousTimeTracker.h"
#include "ui/manager/VuUISimpleDialogs.h"

namespace FrontendTests {
namespace {

using Pemble::Unity::VuGameObjectTag;

// Makes a named object of 100 by 50 under the given parent. Its transform is a RectTransform,
// which is why the tests can cast object->transform() to one and set its position.
Engine::SceneObject* Widget(const std::string& name, Engine::SceneObject* parent) {
    auto* object = Engine::SceneObject::Create(name, parent);
    auto* rect = object->AddComponent<Engine::RectTransform>();
    rect->sizeDelta = Engine::Vector2{100, 50};
    return object;
}

// Fixture that starts and ends with an empty tag registry. The registry is shared by the whole
// process, so tags left by one test would change the numbers and search results of the next.
class ScreensTest : public FrontendStage {
protected:
    void SetUp() override {
        FrontendStage::SetUp();
        VuGameObjectTag::ResetRegistry();
        Engine::Application::SetPlatform(Engine::RuntimePlatform::Android);
    }
    void TearDown() override {
        // The registry is emptied while the stage still stands, before the tagged objects are
        // taken down.
        VuGameObjectTag::ResetRegistry();
        FrontendStage::TearDown();
    }
};

// ---- tags and ghosts ----

TEST_F(ScreensTest, TagsAreFoundInCreationOrderIgnoringCaseAndOnlyWhenActive) {
    auto* root = Widget("Root", fullscreen->sceneObject());
    auto* a = Widget("A", root);
    auto* b = Widget("B", root);
    auto* c = Widget("C", root);
    for (auto* o : {a, b, c}) VuGameObjectTag::AddTag(o, "ShopItem");
    Step();
    // The comparison ignores case, so "shopitem" equals the "ShopItem" that b already has, and
    // null tells the caller that nothing was added.
    EXPECT_EQ(VuGameObjectTag::AddTag(b, "shopitem"), nullptr) << "an equal tag is not added twice";
    auto found = VuGameObjectTag::FindAllTags("shopITEM", false);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[1]->gameObject(), b);
    EXPECT_EQ(found[2]->tagNumber(), 2);
    b->SetActive(false);
    EXPECT_EQ(VuGameObjectTag::FindAllTags("ShopItem", false).size(), 2u);
    b->SetActive(true);
    // Back on, b returns to index 1, between a and c, instead of going to the end as a newly added
    // tag would.
    EXPECT_EQ(VuGameObjectTag::FindAllTags("ShopItem", false)[1]->tagNumber(), 1) << "the old number stays";
}

// Lifting moves a widget under the overlay and leaves a ghost in its old place. The ghost
// remembers both the parent and the position among the siblings, so restoring depends on it; the
// last part takes the ghost away.
TEST_F(ScreensTest, GhostContainerLiftsAndRestoresAndKeepsWidgetsWhoseGhostIsGone) {
    auto* overlay = Widget("Overlay", tutorial->sceneObject());
    auto* container = overlay->AddComponent<Zeph::GhostContainer>();
    auto* layout = Widget("Layout", screens->sceneObject());
    auto* item = Widget("Item", layout);
    // A second child makes the sibling index meaningful: a widget simply appended on its return
    // would end at index 1 and not 0.
    Widget("Other", layout);
    VuGameObjectTag::AddTag(item, "Card");
    Step();

    LogRecorder logs;
    Engine::SceneObject* delivered = nullptr;
    container->CreateShowcaseGameObject("Card", 0, false, [&](Engine::SceneObject* o) { delivered = o; });
    ASSERT_EQ(delivered, item);
    EXPECT_EQ(item->transform()->parent(), overlay->transform());
    auto* ghost = container->GhostOf(item);
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->transform()->parent(), layout->transform());
    EXPECT_EQ(ghost->transform()->GetSiblingIndex(), 0);

    container->RestoreShowcaseGameObject(item, true, {});
    // One frame lets the replaced ghost go before the layout is looked at.
    Step();
    EXPECT_EQ(item->transform()->parent(), layout->transform());
    EXPECT_EQ(item->transform()->GetSiblingIndex(), 0);
    EXPECT_EQ(container->showcasedCount(), 0u);

    // A missing index: logged, the callback hears none.
    delivered = item;
    // A single object carries this tag, so index 3 is out of range.
    container->CreateShowcaseGameObject("Card", 3, false, [&](Engine::SceneObject* o) { delivered = o; });
    EXPECT_EQ(delivered, nullptr);
    EXPECT_TRUE(logs.HasError("could not find tagged object `Card` at index 3"));

    // The old layout goes away while the widget is lifted: it stays, under the container's owner.
    container->CreateShowcaseGameObject(item, false);
    // The ghost sits in the layout and is destroyed with it, while the item survives because it is
    // now under the overlay.
    Engine::Object::Destroy(layout);
    Step();
    container->RestoreShowcaseGameObject(item, true, {});
    ASSERT_NE(item->transform(), nullptr);
    EXPECT_FALSE(item->destroyed());
    // With no ghost to go back to, the widget moves to the overlay's parent. It therefore no
    // longer depends on the overlay's own life.
    EXPECT_EQ(item->transform()->parent(), overlay->transform()->parent());
}

// Goes through the event handler, with the request given as named arguments. The pulse is a
// component added to the lifted widget, so restoring must also remove it, or the widget would keep
// pulsing in its old layout.
TEST_F(ScreensTest, AnAnimatedShowcasePulsesUntilItIsRestored) {
    auto* overlay = Widget("Overlay", tutorial->sceneObject());
    auto* container = overlay->AddComponent<Zeph::GhostContainer>();
    auto* layout = Widget("Layout", screens->sceneObject());
    auto* item = Widget("Item", layout);
    VuGameObjectTag::AddTag(item, "Card");
    Step();
    Engine::SceneObject* delivered = nullptr;
    Hexling::Core::EventParamsInfo args;
    args.Set("tag", std::string("Card"));
    args.Set("animate", true);
    args.Set("callback", Pemble::Unity::UI::VuGhostContainer::ObjectCallback([&](Engine::SceneObject* o) { delivered = o; }));
    container->OnCreateShowcaseGameObject(args);
    ASSERT_EQ(delivered, item);
    auto* pulse = item->GetComponent<Pemble::Unity::UI::ScalePulser>();
    ASSERT_NE(pulse, nullptr);
    EXPECT_EQ(pulse->scaleMaxMagnitude, 1.1f);
    container->RestoreShowcaseGameObject(item, true, {});
    // The pulser is gone only after a frame has passed.
    Step();
    EXPECT_EQ(item->GetComponent<Pemble::Unity::UI::ScalePulser>(), nullptr);
    Zeph::GhostContainer::AnimateShowcasedGameObject(nullptr);   // nothing delivered: nothing to pulse
}

// A lift changes the parent and must convert the position, so that the player sees no jump. The
// check is on the world rectangle before the lift, during it and after the return.
TEST_F(ScreensTest, LiftedWidgetsKeepTheirPlaceOnScreenAndGoBackToTheGhosts) {
    auto* overlay = Widget("Overlay", tutorial->sceneObject());
    dynamic_cast<Engine::RectTransform*>(overlay->transform())->anchoredPosition = Engine::Vector2{-150, 40};
    auto* container = overlay->AddComponent<Zeph::GhostContainer>();
    auto* layout = Widget("Layout", screens->sceneObject());
    // Layout and overlay lie 350 apart across and 260 apart in height. A widget that kept its
    // local position under the new parent would be visibly displaced, so the offsets make a
    // missing conversion show.
    dynamic_cast<Engine::RectTransform*>(layout->transform())->anchoredPosition = Engine::Vector2{200, 300};
    auto* item = Widget("Item", layout);
    auto* rect = dynamic_cast<Engine::RectTransform*>(item->transform());
    rect->anchoredPosition = Engine::Vector2{-30, 10};
    Step();
    // The position goes through float conversions in both directions, so the sides are compared
    // within 0.01 and not exactly.
    const auto near = [](Engine::Rect a, Engine::Rect b) {
        return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f && std::abs(a.width - b.width) < 0.01f && std::abs(a.height - b.height) < 0.01f;
    };
    // Taken before the first lift and used for both rounds, so a drift left by the first restore
    // would show in the second.
    const auto seen = rect->worldRect();
    struct Case { const char* how; std::function<void()> restore; };
    const Case cases[] = {
        {"restore with reparenting", [&] { container->RestoreShowcaseGameObject(item, true, {}); }},
        {"restore all", [&] { container->RestoreAllShowcaseGameObjects(); }},
    };
    // Both ways of restoring run on the same widget, which also shows that a restored widget can
    // be lifted again.
    for (const auto& c : cases) {
        ASSERT_TRUE(container->CreateShowcaseGameObject(item, false)) << c.how;
        Step();
        EXPECT_EQ(item->transform()->parent(), overlay->transform()) << c.how;
        EXPECT_TRUE(near(rect->worldRect(), seen)) << c.how << ": lifted, the widget stays where it was seen";
        c.restore();
        Step();
        EXPECT_EQ(item->transform()->parent(), layout->transform()) << c.how;
        EXPECT_TRUE(near(rect->worldRect(), seen)) << c.how << ": back in its place";
    }
}

// The container can disappear in three ways: with its object, alone as a component, or with a
// parent of its object. In each the lifted widgets must leave before they are destroyed along with
// the overlay, and their ghosts must go.
TEST_F(ScreensTest, DestroyingTheGhostContainerPutsBackWhatItLifted) {
    enum class Way { ContainerObject, ContainerComponent, ContainerParent };
    for (const Way way : {Way::ContainerObject, Way::ContainerComponent, Way::ContainerParent}) {
        SCOPED_TRACE(static_cast<int>(way));
        auto* holder = Widget("Holder", tutorial->sceneObject());
        auto* overlay = Widget("Overlay", holder);
        auto* container = overlay->AddComponent<Zeph::GhostContainer>();
        // This parent is a child of the overlay, so a widget held in it would be destroyed with
        // the overlay too.
        container->interactableContainer = Widget("Touchable", overlay)->transform();
        auto* layout = Widget("Layout", screens->sceneObject());
        auto* first = Widget("First", layout);
        auto* second = Widget("Second", layout);
        Widget("Third", layout);
        Step();
        ASSERT_TRUE(container->CreateShowcaseGameObject(first, false));
        // The two widgets are lifted with different values of the flag, so both settings have to
        // be undone.
        ASSERT_TRUE(container->CreateShowcaseGameObject(second, true));
        // These references become empty when their object is destroyed. They are checked before
        // the raw pointers are used, so a lost widget fails the test cleanly and is not read after
        // its end.
        Engine::Ref<Engine::SceneObject> firstRef(first), secondRef(second), holderRef(holder);

        switch (way) {
            case Way::ContainerObject: Engine::Object::Destroy(overlay); break;
            case Way::ContainerComponent: Engine::Object::Destroy(container); break;
            case Way::ContainerParent: Engine::Object::Destroy(holder); break;
        }
        // Destroy takes effect within the frame, not at the call, so the results are examined
        // after a step.
        Step();
        ASSERT_TRUE(firstRef);
        ASSERT_TRUE(secondRef);
        EXPECT_EQ(first->transform()->parent(), layout->transform());
        EXPECT_EQ(second->transform()->parent(), layout->transform());
        EXPECT_EQ(first->transform()->GetSiblingIndex(), 0);
        // Two neighbours were lifted, so each must find its own place again and not just the front
        // of the layout.
        EXPECT_EQ(second->transform()->GetSiblingIndex(), 1);
        // First, Second and Third make three; two ghosts left behind would make five.
        EXPECT_EQ(layout->transform()->childCount(), 3) << "the ghosts are gone";
        Engine::Object::DestroyImmediate(layout);
        // The holder is still there unless it was the object destroyed. Removing it at once keeps
        // the rounds independent of each other.
        if (holderRef) Engine::Object::DestroyImmediate(holderRef.Get());
    }
}

// ---- navigation ----

TEST_F(ScreensTest, NavigationRefusalsLeaveThePlayersPopupsOpen) {
    Engine::SceneObject::Create("Navigator")->AddComponent<Zeph::MainSceneNavigator>();
    RegisterTest("ui_deck_builder_screen", "", VuUIEntityData::Visibility::Always, "ui://Fullscreen/Screens.layer");
    // The refill popup as a plain stand-in; when the game ships it, its entry is kept and only its template replaced.
    bool shipped = false;
    for (const auto& entry : manager->registeredEntities())
        if (entry.id == "ui_media_popup") {
            shipped = true;
            // Registers a bare template under the shipped entry's path, so spawning the id builds
            // this simple object while the entry's own layer and visibility stay in force.
            Engine::Prototypes::Register(entry.prefabPath, [](Engine::SceneObject& root) {
                root.AddComponent<Engine::RectTransform>();
                root.AddComponent<VuUIEntityInstance>();
            });
        }
    RegisterTest("ui_media_popup", "DismissablePopup", VuUIEntityData::Visibility::FrontOfLayer, "ui://Fullscreen/Popups.layer", !shipped);
    Step();
    struct Case { const char* what; const char* event; std::function<void()> prepare; bool closesPopups; bool opensMedia; };
    const Case cases[] = {
        {"PvP locked", "navigateOpenPVP", [] {}, false, false},
        {"a screen of a later subsystem", "navigateOpenParagons", [] {}, false, false},
        {"the deck builder open", "navigateOpenMediaPopup", [&] { manager->Spawn("ui_deck_builder_screen"); }, false, false},
        {"an allowed request", "navigateOpenMediaPopup", [&] { manager->DespawnAllIDs("ui_deck_builder_screen"); }, true, true},
    };
    // The deck builder opened by the third case stays open until the fourth removes it. The same
    // event is thus refused with it and allowed without it.
    for (const auto& c : cases) {
        manager->DespawnAllIDs("ui_media_popup");
        c.prepare();
        // A fresh popup for each case acts as the witness: whether it survives the event tells
        // whether the request closed popups.
        manager->Spawn("ui_test_popup");
        Step();
        Hexling::Core::VuEvents::DispatchEvent(c.event);
        Step();
        EXPECT_EQ(!manager->IsIDSpawned("ui_test_popup"), c.closesPopups) << c.what;
        EXPECT_EQ(manager->IsIDSpawned("ui_media_popup"), c.opensMedia) << c.what;
        manager->DespawnAllIDs("ui_test_popup");
    }
}

// With the campaign screen already open, the navigator sends it an event with the map to show and
// does not spawn it again.
TEST_F(ScreensTest, NavigatingToAnOpenCampaignScreenJumpsToTheMap) {
    Engine::SceneObject::Create("Navigator")->AddComponent<Zeph::MainSceneNavigator>();
    manager->Spawn("ui_campaign_screen");
    Step();
    EventRecorder events;
    events.Watch({"jumpMap"});
    // The part after the question mark is read as named parameters, so mapID travels with the
    // event and is handed on in jumpMap.
    Hexling::Core::VuEvents::DispatchEvent("navigateOpenPVE?mapID=map_2");
    ASSERT_EQ(events.Count("jumpMap"), 1);
    EXPECT_EQ(events.AllParams()[0].GetParameter("mapID", ""), "map_2");
    // This stage has no base screen or main menu, so the campaign screen accounts for the one
    // handle.
    EXPECT_EQ(manager->uiHandles().size(), 1u) << "no second campaign screen";
}

// ---- base screen ----

class BaseScreenTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // The back key may ask about quitting only with this setting on, so it is set before the
        // screen is spawned.
        SetTuning({{"allowBackActionToQuitGame", "true"}});
        handle = manager->Spawn("ui_main_base_screen");
        base = dynamic_cast<Zeph::MainBaseScreen*>(handle->entity());
        // A fatal failure in SetUp keeps the test body from running, so the tests can use base
        // without checking it.
        ASSERT_NE(base, nullptr);
        Step();
    }
    Zeph::MainBaseScreen* Base() { return dynamic_cast<Zeph::MainBaseScreen*>(handle->entity()); }
    VuUIHandlePtr handle;
    Zeph::MainBaseScreen* base = nullptr;
};

// The quit question's answer starts as yes: its no button keeps the game, while its yes button
// and any other way of closing it (the back key) end the game.
TEST_F(BaseScreenTest, TheQuitQuestionStartsAtYesAndOnlyItsNoButtonKeepsTheGame) {
    EventRecorder events;
    events.Watch({Zeph::MainBaseScreen::EVENT_USER_REQUESTED_APP_QUIT});
    struct Case { const char* how; bool quits; };
    int quits = 0;
    for (const Case& c : {Case{"no", false}, Case{"back", true}, Case{"yes", true}}) {
        // The question closes after every answer, so each round opens a new one whose answer
        // starts at yes again.
        ASSERT_TRUE(base->OnBackButtonPressed()) << c.how;
        auto dialogHandle = manager->GetHandleForID("ui_simple_yesno_popup");
        ASSERT_TRUE(dialogHandle) << c.how;
        auto* dialog = dynamic_cast<VuUISimpleYesNo*>(dialogHandle->entity());
        ASSERT_NE(dialog, nullptr);
        // This starting value is what makes the back key quit: closing the dialog without pressing
        // a button leaves the answer at yes.
        EXPECT_TRUE(dialog->result) << "the answer starts as yes";
        if (std::string(c.how) == "back") backListener->ForceBackAction();
        else if (std::string(c.how) == "no") dialog->noButton->onClick.Invoke();
        else dialog->yesButton->onClick.Invoke();
        Step();
        EXPECT_FALSE(manager->IsIDSpawned("ui_simple_yesno_popup")) << c.how;
        // The recorder is not cleared between rounds, so the expected count is a running total: 0
        // after no, 1 after back and 2 after yes.
        quits += c.quits ? 1 : 0;
        EXPECT_EQ(events.Count(Zeph::MainBaseScreen::EVENT_USER_REQUESTED_APP_QUIT), quits) << c.how;
    }
}

// The event badge's action tells the running timed event: its title and text under the event's
// name; with no event running it opens nothing.
TEST_F(BaseScreenTest, TheEventBadgeOpensTheRunningEventsNotice) {
    EXPECT_TRUE(base->InvokeAction("OpenEventPopup"));
    Step();
    EXPECT_FALSE(manager->IsIDSpawned("ui_simple_okay_popup")) << "no bonus manager, no event";
    auto* clock = Engine::SceneObject::Create("Clock")->AddComponent<Pemble::Unity::VuContinuousTimeTracker>();
    // Keeps the tracker from loading time groups of its own, so the window "always" is unknown
    // until the test registers it.
    clock->shouldLoadTimeGroups = false;
    Hexling::Core::LoadModuleContext clockContext;
    // Runs the loading routine to its end on the spot. MoveNext does the work and returns false
    // when finished, so the body has nothing to do.
    for (Engine::Routine load = clock->LoadModule(clockContext); load.MoveNext();) {
    }
    auto* bonuses = Engine::SceneObject::Create("Bonuses")->AddComponent<Zeph::ModifierManager>();
    Hexling::Core::LoadModuleContext context;
    for (Engine::Routine load = bonuses->LoadModule(context); load.MoveNext();) {
    }
    Zeph::BonusData event;
    event.id = "upgrade_week";
    event.modifierID = "Currency_Upgrade";
    // This name is the only link between the bonus and its time window, so it must match the id
    // registered below.
    event.timeWindowID = "always";
    event.nameLocalizationKey = "bonus_upgrade_boost_name";
    event.iconID = "event_upgrade";
    bonuses->SetBonusData({event});
    EXPECT_TRUE(base->InvokeAction("OpenEventPopup"));
    Step();
    EXPECT_FALSE(manager->IsIDSpawned("ui_simple_okay_popup")) << "its time window is unknown: not running";
    // Built from an empty object, the group sets no restriction, so the event counts as running
    // from here on.
    clock->RegisterTimeGroups({Pemble::Unity::TimeWrappers::SOTimeRestrictionGroup::FromJson(nlohmann::json::object(), "always")});
    ASSERT_TRUE(bonuses->GetValidTimeEvent());
    EXPECT_TRUE(base->InvokeAction("OpenEventPopup"));
    Step();
    auto dialogHandle = manager->GetHandleForID("ui_simple_okay_popup");
    ASSERT_TRUE(dialogHandle);
    auto* dialog = dynamic_cast<Pemble::Unity::UI::VuUISimpleOkay*>(dialogHandle->entity());
    ASSERT_NE(dialog, nullptr);
    // The text keys are made of a fixed prefix and the event's name key, so an event named
    // bonus_upgrade_boost_name needs texts under both event_popup_title_ and event_popup_desc_
    // forms of it.
    EXPECT_EQ(dialog->titleLabel.text(), Zeph::FrontendText::Localize("event_popup_title_bonus_upgrade_boost_name"));
    EXPECT_EQ(dialog->descriptionLabel.text(), Zeph::FrontendText::Localize("event_popup_desc_bonus_upgrade_boost_name"));
    dialog->okayButton->onClick.Invoke();
    Step();
    EXPECT_FALSE(manager->IsIDSpawned("ui_simple_okay_popup"));
}

// Both features count who asked for them, so one screen closing cannot undo what another still
// needs. The top bar tells its holders apart by lock name, while the background just counts calls.
TEST_F(BaseScreenTest, TopBarAndSecondaryBackgroundCountTheirHolders) {
    using Hexling::Core::VuEvents;
    VuEvents::DispatchEventWithNamedParameters(Zeph::MainBaseScreen::EVENT_HIDE_MAIN_MENU_TOP_BAR, "lock", std::string("shop"));
    VuEvents::DispatchEventWithNamedParameters(Zeph::MainBaseScreen::EVENT_HIDE_MAIN_MENU_TOP_BAR, "lock", std::string("versus"));
    Step();
    auto* topBar = base->topBarCanvasGroup.Get();
    ASSERT_NE(topBar, nullptr);
    EXPECT_EQ(topBar->alpha, 0.0f);
    // Releasing "shop" leaves "versus" holding, so the bar stays hidden until that one is released
    // as well.
    VuEvents::DispatchEventWithNamedParameters(Zeph::MainBaseScreen::EVENT_UNHIDE_MAIN_MENU_TOP_BAR, "lock", std::string("shop"));
    Step();
    EXPECT_EQ(topBar->alpha, 0.0f) << "one holder still hides it";
    VuEvents::DispatchEventWithNamedParameters(Zeph::MainBaseScreen::EVENT_UNHIDE_MAIN_MENU_TOP_BAR, "lock", std::string("versus"));
    Step();
    EXPECT_EQ(topBar->alpha, 1.0f);

    base->SetBackgroundImage(nullptr);
    // Two calls count as two users, even though neither gives a picture, so a single reset leaves
    // one user.
    base->SetBackgroundImage(nullptr);
    base->ResetBackgroundImage();
    // The background fades, so two seconds pass before its alpha is read, and the limits of 0.9
    // and 0.1 leave room for the end of the fade.
    RunFor(2.0f);
    EXPECT_GT(base->backgroundCanvasGroup->alpha, 0.9f) << "one user still shows it";
    base->ResetBackgroundImage();
    RunFor(2.0f);
    EXPECT_LT(base->backgroundCanvasGroup->alpha, 0.1f);
}

// Currency still flying in from a reward animation is already in the wallet, so the gauge
// subtracts it to keep the number from jumping ahead. Here 7 - 2 shows as 5, and 5 of 10 fills
// half of the bar.
TEST_F(BaseScreenTest, GaugesShowTheWalletLessWhatRewardAnimationsStillAdd) {
    profile->SecureWallet->Set(Zeph::CurrencyType::Energy, 7);
    profile->SecureWallet->Set(Zeph::CurrencyType::MaxEnergy, 10);
    profile->delayedCurrenciesForWalletWidget.Set(Zeph::CurrencyType::Energy, 2);
    // The gauge is refreshed by this call, so the wallet and the delayed amounts are set before
    // it.
    base->UpdateEnergy();
    EXPECT_EQ(base->numbers["curEnergy"], 5.0);
    EXPECT_EQ(base->numbers["maxEnergy"], 10.0);
    EXPECT_FLOAT_EQ(base->energyFillImage->fillAmount(), 0.5f);
}

// Tells an action that is known but cannot open its screen, which returns true and leaves the
// menu, from an unknown one, which returns false.
TEST_F(BaseScreenTest, ButtonsOfLaterSubsystemsChangeNothing) {
    manager->Spawn("ui_main_menu_screen");
    Step();
    for (const char* action : {"DeckOptions", "OpenSettings"}) {
        EXPECT_TRUE(base->InvokeAction(action)) << action;
        EXPECT_TRUE(manager->IsIDSpawned("ui_main_menu_screen")) << action;
    }
    EXPECT_FALSE(base->InvokeAction("NoSuchAction"));
    // The quest screen and the campaign map have landed: each takes the menu's place.
    EXPECT_TRUE(base->InvokeAction("OpenQuests"));
    EXPECT_TRUE(manager->IsIDSpawned("ui_quest_popup"));
    EXPECT_FALSE(manager->IsIDSpawned("ui_main_menu_screen"));
    // Despite its name this action opens the campaign map, which in turn takes the place of the
    // quest popup.
    EXPECT_TRUE(base->InvokeAction("GoToQuests"));
    EXPECT_TRUE(manager->IsIDSpawned("ui_campaign_screen"));
    EXPECT_FALSE(manager->IsIDSpawned("ui_quest_popup"));
}

// The top bar's Invite button opens the invite-a-friend popup from its own template, but only
// once inviting is unlocked.
TEST_F(BaseScreenTest, TheInviteButtonOpensTheInvitePopupOnceInvitingIsUnlocked) {
    // The popup is built from its template, so its component type has to be registered before the
    // template can create it.
    Zeph::ReferralPopup::RegisterComponentType();
    auto press = [&] {
        // Finds the button by its path in the hierarchy and clicks it, so the test covers the
        // wiring of the template and not just the action behind it.
        auto* object = ui().Find("Canvas/Fullscreen/Screens/ui_main_base_screen/TopBar/Refer");
        // A failed assert returns from the lambda only; the test body itself would go on.
        ASSERT_NE(object, nullptr) << "the template has the button";
        object->GetComponent<Engine::UI::Button>()->onClick.Invoke();
        // Half a second leaves time for the popup to open.
        RunFor(0.5f);
    };
    press();
    // The press itself works while inviting is locked but must have no visible effect, so the
    // absence of the popup is checked before the content is unlocked.
    EXPECT_FALSE(manager->IsIDSpawned(Zeph::ReferralPopup::PROTOTYPE_ID)) << "still locked";

    profile->UnlockContent(Zeph::ReferralPopup::CONTENT_LOCK);
    press();
    auto popupHandle = manager->GetHandleForID(Zeph::ReferralPopup::PROTOTYPE_ID);
    ASSERT_NE(popupHandle, nullptr);
    auto* popup = dynamic_cast<Zeph::ReferralPopup*>(popupHandle->entity());
    ASSERT_NE(popup, nullptr);
    for (const auto* field : {&popup->yourAmountLabel, &popup->theirAmountLabel, &popup->yourRewardLabel, &popup->theirRewardLabel})
        EXPECT_NE(field->Get(), nullptr) << "the template wires every label";
    EXPECT_NE(popup->inviteButton.Get(), nullptr);
    // Opening the popup is recorded in the profile, so the first time can be told from later ones.
    EXPECT_TRUE(profile->hasOpenedReferralPopupFirstTime);
    ASSERT_NE(popup->backActionButton.Get(), nullptr);
    popup->backActionButton->onClick.Invoke();
    RunFor(0.5f);
    EXPECT_FALSE(manager->IsIDSpawned(Zeph::ReferralPopup::PROTOTYPE_ID)) << "its close button closes it";
}

// The card catalogue's art as the base screen sees it: only its quality variant.
class FakeArt : public Zeph::IFrontendCatalogueArt {
public:
    void UnloadManagedSprites(const UnloadFlags&, const std::vector<std::string>&, const std::vector<std::string>&) override {}
    void CheckForBundles() override {}
    // This is the answer that decides which downloads the prompt offers: contexts with the variant
    // "hd" are counted and others are passed over.
    std::string cardPackVariant() const override { return "hd"; }
};

// The prompt adds up the assets of the wanted variant that still need a download and asks first.
// The no round comes before the yes round because it must leave the assets as they were, ready to
// be offered again.
TEST_F(BaseScreenTest, TheArtPromptStartsOnlyTheWantedVariantsDownloadsAndOnlyOnYes) {
    using Pemble::Unity::Sideloading::SLAssetState;
    using Pemble::Unity::Sideloading::VuSideloader;
    FakeArt art;
    // The token stands for the installation and is declared after the art, so it is released first
    // and the seam does not outlive the object it points to.
    const auto artToken = Zeph::FrontendSeams::catalogueArt().Install(art);
    auto* sideloaderObject = Engine::SceneObject::Create("Sideloader");
    // The object is inactive while the component is added, so its switch can be set before the
    // sideloader starts up on activation.
    sideloaderObject->SetActive(false);
    auto* sideloader = sideloaderObject->AddComponent<VuSideloader>();
    sideloader->isSideloadingEnabled = false;
    sideloaderObject->SetActive(true);
    Step();
    ASSERT_EQ(VuSideloader::Get(), sideloader);
    // Creates an asset of a given variant and size that is marked as still to be downloaded, which
    // is the state the prompt looks for.
    const auto context = [&](const char* id, const char* variant, std::int64_t bytes) {
        auto made = sideloader->GetAssetContext(id, std::string(variant));
        made->metaData.variation = std::string(variant);
        made->metaData.approximateFileSizeBytes = bytes;
        made->state = SLAssetState::NeedsDownload;
        return made;
    };
    const auto sharpA = context("cards_a", "hd", 1024 * 1024);
    const auto sharpB = context("cards_b", "hd", 512 * 1024);
    // The largest asset belongs to another variant, so counting it by mistake would change the
    // total clearly, from 1.5 MB to 5.5.
    const auto plain = context("cards_c", "sd", 4 * 1024 * 1024);

    struct Case { const char* answer; bool starts; };
    for (const Case& c : {Case{"no", false}, Case{"yes", true}}) {
        LogRecorder logs;
        base->DownloadHQCards();
        auto dialogHandle = manager->GetHandleForID("ui_simple_yesno_popup");
        ASSERT_TRUE(dialogHandle) << c.answer;
        // 1 MB and half a MB make 1.5 for two assets. The same line in the second round shows that
        // answering no changed nothing.
        EXPECT_TRUE(logs.HasError("Assets that need to be downloaded: 2 total MB:1.5")) << c.answer;
        auto* dialog = dynamic_cast<VuUISimpleYesNo*>(dialogHandle->entity());
        ASSERT_NE(dialog, nullptr);
        if (c.starts) dialog->yesButton->onClick.Invoke();
        else dialog->noButton->onClick.Invoke();
        RunFor(1.0f);
        ASSERT_FALSE(manager->IsIDSpawned("ui_simple_yesno_popup")) << c.answer;
        // Leaving the needs-download state is taken as the sign of a start; what becomes of the
        // download afterwards is not checked here.
        EXPECT_EQ(sharpA->state != SLAssetState::NeedsDownload, c.starts) << c.answer;
        EXPECT_EQ(sharpB->state != SLAssetState::NeedsDownload, c.starts) << c.answer;
        EXPECT_EQ(plain->state, SLAssetState::NeedsDownload) << "another variant is never started";
        EXPECT_EQ(logs.HasInfo("Starting download of cards_a.hd"), c.starts) << c.answer;
    }
    // Nothing of the variant left to download: a plain notice.
    base->DownloadHQCards();
    EXPECT_TRUE(manager->IsIDSpawned("ui_simple_okay_popup"));
    EXPECT_FALSE(manager->IsIDSpawned("ui_simple_yesno_popup"));
    // Removes the sideloader at once, since VuSideloader::Get would otherwise keep returning this
    // test's object.
    Engine::Object::DestroyImmediate(sideloaderObject);
}

// An icon is cut out of the sheet by the rectangle that the sidecar lists under its name. In the 8
// by 4 sheet event_spring starts at x 0 and event_autumn at x 4, each 4 by 4.
TEST_F(BaseScreenTest, TheEventBadgeTakesItsIconFromTheEventAtlasSheet) {
    Engine::Texture sheet(8, 4, Engine::Color32{255, 0, 0, 255});
    const auto png = sheet.EncodeToPng();
    const std::string picture(png.begin(), png.end());
    const std::string sidecar = R"({"sprites": [{"name": "event_spring", "rect": [0, 0, 4, 4]}, {"name": "event_autumn", "rect": [4, 0, 4, 4]}]})";
    // Builds the bundle in memory, with or without the sidecar, so the picture is the same in all
    // cases and only the list of sprites differs.
    const auto bundleWith = [&](bool withSidecar) {
        Engine::AssetBundle::Contents contents{"eventatlas", {}, {{"eventatlas", "texture", picture}}, {}};
        if (withSidecar) contents.assets.push_back({"eventatlas.sprites.json", "text", sidecar});
        return std::make_shared<Pemble::Unity::VuManagedAssetBundle>("eventatlas", Engine::AssetBundle::LoadFromMemory(Engine::AssetBundle::Build(contents)));
    };
    struct Case { const char* icon; bool withSidecar; bool found; float x; };
    // The last two cases fail for different reasons: event_winter is not in the list, while
    // event_spring has no list to be found in. Both give null and a warning.
    for (const Case& c : {Case{"event_autumn", true, true, 4.0f}, Case{"event_spring", true, true, 0.0f}, Case{"event_winter", true, false, 0.0f},
                          Case{"event_spring", false, false, 0.0f}}) {
        LogRecorder logs;
        auto bundle = bundleWith(c.withSidecar);
        const auto sprite = Zeph::MainBaseScreen::EventIcon(*bundle, c.icon);
        // Fatal on a mismatch, because the next line reads the sprite when one was expected.
        ASSERT_EQ(sprite != nullptr, c.found) << c.icon << " " << c.withSidecar;
        if (c.found) EXPECT_EQ(sprite->rect().x, c.x) << c.icon;
        else EXPECT_TRUE(logs.HasWarning("has no icon")) << c.icon;
    }
    EXPECT_FALSE(base->eventActive) << "no time event runs: the badge stays off";
    EXPECT_FALSE(base->eventNotification->activeSelf());
}

// ---- debug panel ----

TEST_F(ScreensTest, DebugOptionsExistOnlyInDevelopmentBuildsAndDoWhatTheySay) {
    using Pemble::Unity::VuDebugger;
    // The build flag belongs to the whole process, so its value is kept and put back at the end
    // for the tests that follow.
    const bool wasProduction = Hexling::Core::HexlingConstants::isProductionBuild.load();
    struct Case { bool production; VuDebugger::Pressed pressed; int chosen; };
    // Runs the same calls in both kinds of build. In production the button reports notInThisBuild,
    // its callback stays silent and the label is not stored.
    for (const Case& c : {Case{false, VuDebugger::Pressed::done, 1}, Case{true, VuDebugger::Pressed::notInThisBuild, 0}}) {
        Hexling::Core::HexlingConstants::isProductionBuild = c.production;
        VuDebugger::Clear();
        std::vector<std::string> chosen;
        VuDebugger::AddMultiSelectButton("Change Language", {"en", "de"}, [&](const std::string& o) { chosen.push_back(o); }, true);
        VuDebugger::SetLabel("Variant", "hd");
        EXPECT_EQ(VuDebugger::Press("Change Language", "de"), c.pressed) << c.production;
        EXPECT_EQ(static_cast<int>(chosen.size()), c.chosen) << c.production;
        EXPECT_EQ(VuDebugger::GetLabel("Variant").has_value(), !c.production);
        // The remaining checks need registered buttons, which exist only in the development round.
        if (c.production) continue;
        EXPECT_EQ(chosen.front(), "de");
        // A wrong option on a known button and an unknown button give different answers, so the
        // caller can tell which part was mistyped.
        EXPECT_EQ(VuDebugger::Press("Change Language", "xx"), VuDebugger::Pressed::noSuchOption);
        EXPECT_EQ(VuDebugger::Press("No Such Option"), VuDebugger::Pressed::noSuchButton);
        // The game's own option starts the campaign battle, as the battle button does.
        Zeph::DebugTools::InitializeDebuggerOptions();
        // Called twice on purpose: setting up the options again must not add a second "Play PVE".
        Zeph::DebugTools::InitializeDebuggerOptions();
        const auto labels = VuDebugger::ButtonLabels();
        EXPECT_EQ(std::count(labels.begin(), labels.end(), "Play PVE"), 1) << "added once";
        LogRecorder logs;
        // Requests are only noted here and carried out by the next call. A text such as "Change
        // Language=en" names the button before the equals sign and the option after it.
        Zeph::DebugTools::RequestPresses({"Play PVE", "Change Language=en", "Nothing"});
        Zeph::DebugTools::RunRequestedPresses();
        EXPECT_EQ(chosen.back(), "en");
        EXPECT_TRUE(logs.HasInfo("[VuDebugger] Play PVE"));
        // An unknown name gives a warning and does not undo the presses made before it.
        EXPECT_TRUE(logs.HasWarning("No debug option \"Nothing\""));
        VuDebugger::RemoveGeneralButton("Play PVE");
        EXPECT_EQ(VuDebugger::Press("Play PVE"), VuDebugger::Pressed::noSuchButton);
    }
    VuDebugger::Clear();
    Hexling::Core::HexlingConstants::isProductionBuild = wasProduction;
}

// ---- tutorial popup ----

TEST_F(ScreensTest, ATutorialPopupPassesTheTouchToItsShowcasedButtonAndHidesItself) {
    auto* overlay = Widget("Overlay", tutorial->sceneObject());
    overlay->AddComponent<Zeph::GhostContainer>();
    auto* layout = Widget("Layout", screens->sceneObject());
    auto* buttonObject = Widget("Target", layout);
    // Away from the centre, so a finger placed without regard to the button would miss the
    // expected position.
    dynamic_cast<Engine::RectTransform*>(buttonObject->transform())->anchoredPosition = Engine::Vector2{120, -80};
    buttonObject->AddComponent<Engine::UI::Image>();
    auto* button = buttonObject->AddComponent<Engine::UI::Button>();
    int presses = 0;
    button->onClick.AddListener([&] { ++presses; });
    VuGameObjectTag::AddTag(buttonObject, "Target");
    Step();
    // The button's place is noted before the popup lifts it, and the finger is later compared with
    // this value.
    const Engine::Vector3 target = buttonObject->transform()->position();

    Hexling::Core::EventParamsInfo arguments;
    arguments.Set("showcaseTag", std::string("Target"));
    arguments.Set("description", std::string("Tap it"));
    // The offsets arrive as text, as they would from an event string, and the popup turns them
    // into numbers.
    arguments.Set("fingerOffsetX", std::string("40"));
    arguments.Set("fingerOffsetY", std::string("-25"));
    auto popupHandle = manager->Spawn("ui_tutorial_dialogue_popup", arguments);
    auto* popup = dynamic_cast<Zeph::TutorialDialoguePopup*>(popupHandle->entity());
    ASSERT_NE(popup, nullptr);
    Step();
    EXPECT_EQ(popup->showcaseObject.Get(), buttonObject);
    EXPECT_EQ(popup->descriptionLabel->text(), "Tap it");
    EXPECT_TRUE(popup->takesTouches());
    // The finger is drawn on the button, shifted by its offset.
    auto* finger = popup->pointerTransform.Get();
    ASSERT_NE(finger, nullptr);
    EXPECT_TRUE(finger->sceneObject()->activeSelf());
    // The offset is given in the canvas's units, so it is multiplied by the parent's scale before
    // it is added to the world position. At a scale of 0.5, for instance, 40 would move the finger
    // by 20.
    const Engine::Vector3 scale = finger->parent()->lossyScale();
    EXPECT_NEAR(finger->position().x, target.x + 40 * scale.x, 0.01f);
    EXPECT_NEAR(finger->position().y, target.y - 25 * scale.y, 0.01f);
    EXPECT_TRUE(popup->OnBackButtonPressed()) << "the back key is consumed";
    EXPECT_EQ(popupHandle->state(), UIResourceState::Visible) << "and does not close the step";

    Engine::UI::PointerEventData touch;
    // The touch goes to the popup and not to the button, so the one press counted below must have
    // been passed on.
    popup->OnPointerClick(touch);
    Step();
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(popupHandle->state(), UIResourceState::Hidden);
    EXPECT_TRUE(popup->isStepFinished());
    EXPECT_EQ(buttonObject->transform()->parent(), layout->transform()) << "the button is back in its layout";
}

// A step that takes no touches could not be ended by tapping, so here the back key closes it. A
// popup that does take touches consumes the key and stays.
TEST_F(ScreensTest, ATutorialPopupThatTakesNoTouchesCanStillBeClosed) {
    Hexling::Core::EventParamsInfo arguments;
    arguments.Set("blocksRaycasts", std::string("false"));
    auto popupHandle = manager->Spawn("ui_tutorial_dialogue_popup", arguments);
    auto* popup = dynamic_cast<Zeph::TutorialDialoguePopup*>(popupHandle->entity());
    ASSERT_NE(popup, nullptr);
    Step();
    EXPECT_FALSE(popup->takesTouches());
    EXPECT_TRUE(popup->OnBackButtonPressed());
    Step();
    EXPECT_EQ(popupHandle->state(), UIResourceState::Hidden);
    EXPECT_TRUE(popup->isStepFinished());
}

// A headquarters popup and a multi-character popup built in code from the dialogue template's parts.
template <class TPopup>
TPopup* SpawnKind(VuUIManager& manager, const std::string& id, const Hexling::Core::EventParamsInfo& arguments) {
    // Registers a template for the popup type and wires by hand the parts that a shipped template
    // would provide. The id names both the template path and the entity, so each test uses its
    // own.
    Engine::Prototypes::Register("UI/Test/" + id, [](Engine::SceneObject& root) {
        root.AddComponent<Engine::RectTransform>();
        auto* popup = root.AddComponent<TPopup>();
        auto* window = Widget("Window", &root);
        popup->windowTransform = dynamic_cast<Engine::RectTransform*>(window->transform());
        popup->descriptionLabel = Widget("Description", window)->AddComponent<Engine::UI::Text>();
        auto* speaker = Widget("Speaker", &root);
        popup->imageCanvasGroup = speaker->AddComponent<Engine::UI::CanvasGroup>();
        // Only the multi-character popup has this member, so the branch is resolved at compile
        // time; a plain if would not compile for the headquarters popup.
        if constexpr (std::is_same_v<TPopup, Zeph::TutorialMultiCatPopup>) popup->paragonContainer = dynamic_cast<Engine::RectTransform*>(speaker->transform());
    });
    VuUIEntityData data;
    data.id = id;
    data.visibility = VuUIEntityData::Visibility::FrontOfLayer;
    data.prefabPath = "UI/Test/" + id;
    data.layerURI = "ui://Tutorial.layer";
    manager.RegisterEntityData(data);
    // The cast gives null if the spawned entity is not of the requested type, which is why callers
    // check the result before using it.
    return dynamic_cast<TPopup*>(manager.Spawn(id, arguments)->entity());
}

TEST_F(ScreensTest, TheHeadquartersDialogueTypesItsTextAfterThePortal) {
    Hexling::Core::EventParamsInfo arguments;
    arguments.Set("description", std::string("0123456789"));
    auto* popup = SpawnKind<Zeph::TutorialHeadquartersPopup>(*manager, "ui_test_hq", arguments);
    ASSERT_NE(popup, nullptr);
    // The waits of the portal and the hidden dialogue are set to zero after the popup was spawned
    // with its own values, so Refresh has to start the sequence again for them to count.
    popup->portalStaticDuraiton = 0.0f;
    popup->dialogueHiddenDuration = 0.0f;
    popup->Refresh();
    auto* label = popup->descriptionLabel.Get();
    ASSERT_TRUE(RunUntil([&] { return label->sceneObject()->activeSelf(); }, 30));
    // The label becomes active on the frame that already shows the first characters, so this first
    // length is the 3 in the expected list.
    std::vector<std::size_t> shown{label->text().size()};
    for (int frame = 0; frame < 4; ++frame) {
        Step();
        shown.push_back(label->text().size());
    }
    // The length grows by 3 a frame and stops at the end of the text: 3, 6, 9, then 12 is cut to
    // 10, and it stays there.
    EXPECT_EQ(shown, (std::vector<std::size_t>{3, 6, 9, 10, 10})) << "3 characters a frame, all of 10 on the fourth frame";
}

// Each picture's placement comes from its own event. The second gives neither scale nor offset and
// must get the plain values, not those of the picture before it.
TEST_F(ScreensTest, MultiCatPicturesKeepTheirOwnPlacement) {
    auto* popup = SpawnKind<Zeph::TutorialMultiCatPopup>(*manager, "ui_test_multicat", {});
    ASSERT_NE(popup, nullptr);
    Step();
    Hexling::Core::VuEvents::DispatchEvent("addMultiCatImage?paragon=none&imageID=par_whiskerton_icon@Art/Portraits/Paragons&reversed=true&scale=2&offsetX=40");
    Hexling::Core::VuEvents::DispatchEvent("addMultiCatImage?imageID=par_bastet_icon@Art/Portraits/Paragons");
    Hexling::Core::VuEvents::DispatchEvent("addMultiCatImage?paragon=nobody");   // nothing to show
    // The third event names a paragon that cannot be found and gives no picture, so it adds no
    // entry.
    ASSERT_EQ(popup->paragonEntries.size(), 2u);
    const auto scale = popup->paragonEntries[0].transform->localScale;
    // Reversing mirrors the picture by making only the x scale negative: a scale of 2 becomes -2
    // across and stays 2 in height.
    EXPECT_EQ(scale.x, -2.0f);
    EXPECT_EQ(scale.y, 2.0f);
    EXPECT_EQ(scale.z, 2.0f);
    EXPECT_EQ(popup->paragonEntries[0].transform->anchoredPosition.x, 40.0f);
    EXPECT_EQ(popup->paragonEntries[1].transform->localScale.x, 1.0f);
    Hexling::Core::VuEvents::DispatchEvent("removeAllMultiCats");
    EXPECT_TRUE(popup->paragonEntries.empty());
}

// While the cloud settings are open, saving is held so that the old account's progress is not
// written over the other one. On closing, the account is compared with the earlier one: the same
// one releases the lock, another keeps it and restarts.
TEST_F(ScreensTest, CloudSettingsHoldSavingAndRestartOnlyForAnotherAccount) {
    // A bare stand-in for the cloud settings popup: what it shows is the settings' own tests'.
    VuUIEntityData data;
    data.id = Zeph::TutorialHeadquartersPopup::CLOUD_SETTINGS_POPUP;
    data.prefabPath = "UI/Test/ui_settings_popup_cloud";
    data.layerURI = "ui://Tutorial.layer";
    for (const auto& shipped : manager->registeredEntities())
        if (shipped.id == data.id) data = shipped;   // the game's own entry, its template replaced below
    // Puts a bare template at the chosen path, which is the game's own when it has such an entry.
    Engine::Prototypes::Register(data.prefabPath, [](Engine::SceneObject& root) {
        root.AddComponent<Engine::RectTransform>();
        root.AddComponent<VuUIEntityInstance>();
    });
    // The path still being the test's means that no shipped entry was found, so the entry is
    // registered here and is not added twice.
    if (data.prefabPath == "UI/Test/ui_settings_popup_cloud") manager->RegisterEntityData(data);
    auto client = Hexling::Unity::VuPlayFabClient::Create("title");
    // The session of PLAYERA must exist before the settings open, since it is the account that the
    // later login is compared with.
    client->StartSession("ticket", "PLAYERA", Hexling::Unity::VuPlayFabClient::LoginMethod::Custom);
    auto* popup = SpawnKind<Zeph::TutorialHeadquartersPopup>(*manager, "ui_test_hq_cloud", {});
    ASSERT_NE(popup, nullptr);
    auto& saveSystem = *Hexling::Core::Serialization::VuSaveSystem::GetOrConstruct();

    struct Case { const char* account; bool restarts; };
    for (const Case& c : {Case{"PLAYERA", false}, Case{"PLAYERB", true}}) {
        SCOPED_TRACE(c.account);
        // A restart clears this flag, so it is set for each round and a false at the end must come
        // from that round.
        saveSystem.isReady = true;
        popup->OpenCloudSettings();
        EXPECT_TRUE(saveSystem.saveLock().IsLocked());
        ASSERT_TRUE(RunUntil([&] { return manager->GetHandleForID(data.id) != nullptr; }, 30));
        // The login happens while the settings are open and before they close, as it would when a
        // player changes the account there.
        client->StartSession("ticket", c.account, Hexling::Unity::VuPlayFabClient::LoginMethod::Custom);
        manager->DespawnID(data.id);
        RunFrames(10);
        // For PLAYERA the lock is free again and the save system stays ready. For PLAYERB the lock
        // is still held and the system is no longer ready.
        EXPECT_EQ(saveSystem.saveLock().IsLocked(), c.restarts);
        EXPECT_EQ(saveSystem.isReady, !c.restarts) << "the restart keeps the save";
    }
}

// The save lock is normally released when the settings close. If they never open there is no
// closing, so the failure path has to release it, or the game would stop saving.
TEST_F(ScreensTest, CloudSettingsThatCannotOpenLetSavingGo) {
    auto* popup = SpawnKind<Zeph::TutorialHeadquartersPopup>(*manager, "ui_test_hq_nocloud", {});
    ASSERT_NE(popup, nullptr);
    LogRecorder logs;
    popup->OpenCloudSettings();   // no such prototype in this stage
    EXPECT_FALSE(Hexling::Core::Serialization::VuSaveSystem::GetOrConstruct()->saveLock().IsLocked());
    EXPECT_TRUE(logs.HasError("could not be opened"));
}

TEST_F(ScreensTest, BelowHdTheLoadingScreenUnloadsItsAtlasesAndTheNamedUnprotectedTextures) {
    // Clears resources left over from earlier tests, so the search below sees what this test
    // loaded.
    Engine::Resources::UnloadUnusedAssets();
    const auto atlas = Engine::Resources::Load<Engine::SpriteAtlas>("Art/Portraits/Paragons");
    ASSERT_TRUE(atlas);
    auto named = Engine::Resources::Load<Engine::Texture>("Art/Portraits/Cards");
    auto protectedOne = Engine::Resources::Load<Engine::Texture>("Art/Logo");
    ASSERT_TRUE(named);
    ASSERT_TRUE(protectedOne);
    // This flag is what protects the second texture, as both are named in the list to unload.
    protectedOne->hideFlags = Engine::HideFlags::NotEditable;
    auto* screen = Engine::SceneObject::Create("Loading")->AddComponent<Zeph::MainLoadingScreen>();
    screen->atlases = {atlas};
    // Textures are chosen by name, so the names are read from the loaded objects and not written
    // out.
    screen->unloadTexturesManually = {named->name, protectedOne->name};
    ASSERT_TRUE(RunUntilDone(runtime().StartRoutine(screen->UnloadSpriteAtlases())));
    const auto loaded = Engine::Resources::FindObjectsOfTypeAll<Engine::Texture>();
    // Looks for the same object and not an equal name. The test still holds its own pointers, so
    // an unloaded texture is recognised by its absence from the list of loaded ones and not by
    // having been freed.
    const auto has = [&](const std::shared_ptr<Engine::Texture>& t) { return std::find(loaded.begin(), loaded.end(), t) != loaded.end(); };
    EXPECT_FALSE(has(atlas->texture()));
    EXPECT_FALSE(has(named));
    EXPECT_TRUE(has(protectedOne));
}

// The bit of value 8 decides. 61 is 32 + 16 + 8 + 4 + 1 and contains it, and adding 16 or 64 does
// not matter, while 7 is 4 + 2 + 1 and lacks it. A comparison with whole values would miss the
// combinations.
TEST_F(ScreensTest, LoadingScreenKeepsTexturesByTheirFlagBits) {
    struct Case { int flags; bool kept; };
    for (const Case& c : {Case{0, false}, Case{8, true}, Case{61, true}, Case{8 | 16, true}, Case{61 | 64, true}, Case{1, false}, Case{7, false}})
        EXPECT_EQ(Zeph::MainLoadingScreen::IsProtectedTexture(c.flags), c.kept) << c.flags;
}

}  // namespace
}  // namespace FrontendTests
