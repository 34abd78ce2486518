// The inspection components of test scenes (operator builds only): the circle gizmo's spokes,
// the animation player's buttons and the content cache's debug view, which stores a text
// asset and reads assets back by id.
#ifdef ZEPH_OPERATOR_TOOLS
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>

#include <nlohmann/json.hpp>

#include "content/cache/VuSideloadingCache.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "core/loader/HexlingLoader.h"
#include "core/text/VuTextTools.h"
#include "devtools/operator/InspectionComponents.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Gui.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogRecorder.h"

namespace {

using Pemble::Unity::Sideloading::VuSideloadingCache;
using Pemble::Unity::Sideloading::VuSideloadingCacheGUI;

// Puts each component on a bare scene object, runs a frame or two and checks what it draws,
// through the list of immediate-mode GUI commands or the gizmo data it returns. Buttons are
// pressed by their text, and the result is then read from the animation state or the cache behind
// the component. Components that read their settings on waking have to be set up while their
// object is inactive. The cache view is the exception: it is created before its cache, to show
// that it waits for it.
class InspectionComponentsTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The serializer is a static shared by the whole process, so it is set before a test
        // creates the cache.
        Hexling::Core::VuTextTools::jsonSerializer = std::make_shared<Hexling::Unity::VuUnityJsonSerializer>();
    }
    // Compares the whole text, not a part of it. The commands come from drawn frames, so callers
    // run a step before asking.
    bool GuiHas(Engine::GuiCommandKind kind, const std::string& text) {
        const auto texts = Engine::Gui::Texts(kind);
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
};

TEST_F(InspectionComponentsTest, TheCircleGizmoDrawsOneSpokePerPointAroundTheObject) {
    auto* object = Engine::SceneObject::Create("Reach");
    object->transform()->localPosition = Engine::Vector3{1, 2, 0};
    auto* gizmo = object->AddComponent<Zeph::CircleGizmoDrawer>();
    struct Case { int points; std::size_t lines; };
    // Zero points give no spokes, and neither does a negative count: -2 must produce an empty
    // list.
    for (const Case c : {Case{0, 0}, Case{4, 4}, Case{-2, 0}}) {
        gizmo->points = c.points;
        const auto drawn = gizmo->OnDrawGizmos();
        EXPECT_FLOAT_EQ(drawn.radius, 5.0f);
        ASSERT_EQ(drawn.lines.size(), c.lines) << c.points;
    }
    gizmo->points = 4;
    const auto drawn = gizmo->OnDrawGizmos();
    // The first spoke points at angle -offset (pi/4): up and to the right of the object.
    const auto& first = drawn.lines[0];
    EXPECT_EQ(first.from, (Engine::Vector3{1, 2, 0}));
    // With the centre at (1, 2), a radius of 5 and an angle of pi/4, the spoke ends near (4.5355,
    // 5.5355), since 5 * 0.70711 is 3.5355.
    EXPECT_NEAR(first.to.x, 1 + 5 * std::cos(0.785398), 1e-4);
    EXPECT_NEAR(first.to.y, 2 + 5 * std::sin(0.785398), 1e-4);
    EXPECT_EQ(first.color, Engine::Color::red());
    EXPECT_EQ(drawn.radiusColor, Engine::Color::white());
}

TEST_F(InspectionComponentsTest, TheAnimationPlayerListsTheSkeletonsAnimationsAndPlaysThePressedOne) {
    TestSupport::LogRecorder recorded;
    auto data = Engine::SkeletonData::FromJson(nlohmann::json::parse(R"({
      "bones": [{"name": "root"}], "slots": [{"name": "body", "bone": "root"}],
      "animations": {"idle": {"duration": 2.0}, "pounce": {"duration": 1.0}, "purr": {"duration": 1.0}}})"), "Cat");
    auto* cat = Engine::SceneObject::Create("Cat");
    auto* animation = cat->AddComponent<Engine::SkeletonAnimation>();
    animation->Initialize(data);

    auto* host = Engine::SceneObject::Create("Trigger");
    // Kept inactive until spineGO is set, because the component collects the animation names when
    // it wakes. The names are there right after activation, before a step has run.
    host->SetActive(false);
    auto* trigger = host->AddComponent<Zeph::SpineAnimTestTrigger>();
    trigger->spineGO = cat;
    host->SetActive(true);
    ASSERT_EQ(trigger->animationNames().size(), 3u);
    Step();
    EXPECT_TRUE(GuiHas(Engine::GuiCommandKind::Button, "Stop"));
    EXPECT_TRUE(GuiHas(Engine::GuiCommandKind::Button, "pounce"));
    Engine::Gui::Click("pounce");
    Step();
    Step();
    // Checked first because a track with nothing playing has no current entry to read the name
    // from.
    ASSERT_NE(animation->state().GetCurrent(0), nullptr);
    EXPECT_EQ(animation->state().GetCurrent(0)->animationName(), "pounce");

    // Without a target, or a target without skeletons, it logs why and draws nothing.
    for (const bool withTarget : {false, true}) {
        // The first pass leaves spineGO null and the second points it at an object without a
        // skeleton; both end with an empty list. The two causes have separate messages, and the
        // second one names the target.
        auto* other = Engine::SceneObject::Create("Other");
        other->SetActive(false);
        auto* idle = other->AddComponent<Zeph::SpineAnimTestTrigger>();
        if (withTarget) idle->spineGO = Engine::SceneObject::Create("Plain");
        other->SetActive(true);
        EXPECT_TRUE(idle->animationNames().empty());
    }
    EXPECT_TRUE(recorded.HasError("spineGO is null"));
    EXPECT_TRUE(recorded.HasError("could not find skelAnims or skelGraphs on Plain"));
}

TEST_F(InspectionComponentsTest, TheCacheViewStoresATextAndReadsAssetsBackByItsId) {
    // Created while there is no cache yet, so the first frame must show the not-ready box instead
    // of failing.
    auto* view = Engine::SceneObject::Create("CacheView")->AddComponent<VuSideloadingCacheGUI>();
    Step();
    EXPECT_TRUE(GuiHas(Engine::GuiCommandKind::Box, VuSideloadingCacheGUI::NOT_READY));

    auto cache = VuSideloadingCache::Create();
    auto* loader = Engine::SceneObject::Create("HexlingLoader")->AddComponent<Hexling::Unity::HexlingLoader>();
    // The cache is loaded as a module. The view is expected to leave its not-ready state once the
    // loader has completed the primary load.
    loader->Register(cache, 0);
    ASSERT_TRUE(RunUntil([&] { return loader->hasCompletedPrimaryLoad(); }));
    Step();
    EXPECT_FALSE(GuiHas(Engine::GuiCommandKind::Box, VuSideloadingCacheGUI::NOT_READY));
    EXPECT_TRUE(GuiHas(Engine::GuiCommandKind::Label, "Cached Files"));

    view->newAssetID = "Notes/Whiskers";
    view->newAssetValue = "long and proud";
    Engine::Gui::Click("Store Asset");
    Step();
    Step();
    // An unchanged value field is the sign of success, as a refused store overwrites it with the
    // failure text, shown further down.
    EXPECT_EQ(view->newAssetValue, "long and proud");
    const auto stored = cache->GetAssetMetaData("Notes/Whiskers", false);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->assetType, "Text");
    const std::string text = "long and proud";
    // The hash runs over the 14 bytes of the text without a terminating zero. The span does not
    // own those bytes, so the text lives in a named string that outlasts the call.
    EXPECT_EQ(stored->hash, Pemble::Unity::Sideloading::SLAssetMetaData::ComputeHash(
                                std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())))
        << "the hash the cache checks, so the store is not refused";
    EXPECT_TRUE(GuiHas(Engine::GuiCommandKind::Label, "Notes/Whiskers : Text"));

    // An empty value is refused by the cache, and the value field says so.
    view->newAssetID = "Notes/Empty";
    view->newAssetValue = "";
    // Called directly and not through the button, so the result can be read without waiting for a
    // frame.
    view->StoreAsset();
    EXPECT_EQ(view->newAssetValue, VuSideloadingCacheGUI::FAILED);

    struct Case { const char* id; const char* shown; };
    for (const Case c : {Case{"Notes/Whiskers", "long and proud"}, Case{"Notes/Never", VuSideloadingCacheGUI::NOT_FOUND}}) {
        view->requestedAssetID = c.id;
        view->RequestAsset();
        // The answer arrives over later frames, in a variant that need not hold a string at first;
        // get_if gives null then, and the wait goes on until there is a string with text in it. An
        // unknown id also ends the wait, as it is answered with the not-found text.
        ASSERT_TRUE(RunUntil([&] { return std::get_if<std::string>(&view->requestedAssetValue) && !std::get<std::string>(view->requestedAssetValue).empty(); }, 60)) << c.id;
        EXPECT_EQ(std::get<std::string>(view->requestedAssetValue), c.shown) << c.id;
        // Clears the answer for the next case, whose wait could otherwise end at once on the
        // previous text.
        view->requestedAssetValue = std::string();
    }
}

}  // namespace
#endif
