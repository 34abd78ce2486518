// The rolodex: holders placed from their placeholders' places in the viewport, restacked by
// size, following the scroll, removed and cleared; and the holders letting their cards load art.

#include <cmath>

#include "cards/ui/RolodexUI.h"
#include "engine/resources/Prototype.h"
#include "platform/device/Haptics.h"
#include "tests/cards/CardKitTestSupport.h"

namespace CardKitTests {
namespace {

// Places cards in a rolodex built by hand and checks the holders that carry them. Each added
// object gets a placeholder, which marks its position in the scrolled content, and a holder, which
// becomes its parent and is scaled, shifted and stacked from that position. Add sets a
// placeholder's x and lays out again, so a test can work with plain numbers, 500 being the middle
// of the viewport. The last test uses the real prefab instead and follows a holder's scale through
// to its card's image loading.
class RolodexTest : public CardKitTest {
protected:
    // A rolodex whose viewport and content are 1000 wide, the content's pivot at 0 and its
    // placeholders placed by hand (no layout), as the edge cases describe it.
    RolodexUI* Plain() {
        // The placeholder is a bare rectangle, while the holder prefab below also carries the
        // EntangledObject component.
        Engine::Prototypes::Register("Tests/RolodexPlaceholder", [](Engine::SceneObject& root) {
            root.AddComponent<Engine::RectTransform>()->sizeDelta = {100, 100};
        });
        Engine::Prototypes::Register("Tests/RolodexHolder", [](Engine::SceneObject& root) {
            root.AddComponent<Engine::RectTransform>()->sizeDelta = {100, 100};
            root.AddComponent<Zeph::EntangledObject>();
        });
        auto* root = TestSupport::MakeBox(canvas, "Rolodex", {0, 0}, {1000, 600});
        auto* rolodex = root->sceneObject()->AddComponent<RolodexUI>();
        auto* view = TestSupport::MakeRect(root->sceneObject(), "Viewport", {0, 0}, {1, 1}, {0, 0});
        auto* content = TestSupport::MakeRect(view->sceneObject(), "Content", {0, 0}, {0, 1}, {1000, 0});
        // With the pivot on the left edge, the content's anchored x is the offset of that edge, so
        // scrolling by 250 moves each placeholder by 250.
        content->pivot = {0, 0.5f};
        rolodex->viewport = view;
        rolodex->scrollableContent = content;
        rolodex->entangledContent = TestSupport::MakeBox(root->sceneObject(), "Holders", {0, 0}, {0, 0});
        rolodex->scrollablePrefab = Engine::Prototypes::Get("Tests/RolodexPlaceholder");
        rolodex->entangledPrefab = Engine::Prototypes::Get("Tests/RolodexHolder");
        return rolodex;
    }
    // Returns the added object; its holder is then reached as its parent. The second layout is
    // needed because adding happens before the placeholder has been moved to x.
    Engine::SceneObject* Add(RolodexUI& rolodex, float x) {
        auto* object = TestSupport::MakeRect(canvas, "Card" + std::to_string(static_cast<int>(x)))->sceneObject();
        rolodex.AddObjectToRolodex(*object, nullptr);
        for (auto& entry : rolodex.rolodexEntries)
            if (entry.originalObject.Get() == object) entry.scrollableObject->anchoredPosition = {x, 0};
        rolodex.UpdateLayout();
        return object;
    }
    // The reference points into rolodexEntries, which layout sorts again and removal shortens, so
    // look the entry up anew after each change instead of keeping it.
    static const RolodexUI::RolodexEntry& EntryOf(const RolodexUI& rolodex, const Engine::SceneObject* object) {
        for (const auto& entry : rolodex.rolodexEntries)
            if (entry.originalObject.Get() == object) return entry;
        static const RolodexUI::RolodexEntry none;
        ADD_FAILURE() << "no entry";
        return none;
    }
};

TEST_F(RolodexTest, HoldersShrinkAndSpreadWithTheirDistanceFromTheMiddle) {
    auto* rolodex = Plain();
    struct Row {
        float x;
        float scale, shift;
    } rows[] = {{500, 1.0f, 0.0f}, {750, 0.81f, 307.91f}, {250, 0.81f, -307.91f}, {550, 0.9604f, 72.08f}, {1000, 0.64f, 507.16f},
                {1500, 0.36f, 694.12f}};
    std::vector<Engine::SceneObject*> objects;
    for (const auto& row : rows) objects.push_back(Add(*rolodex, row.x));
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(rows[i].x);
        const auto& entry = EntryOf(*rolodex, objects[i]);
        EXPECT_NEAR(entry.entangledObject->localScale.x, rows[i].scale, 1e-3f);
        EXPECT_NEAR(entry.entangledObject->anchoredPosition.x, rows[i].shift, 0.05f);
        EXPECT_EQ(entry.entangledObjectCanvasGroup->alpha, rows[i].scale > rolodex->minimumCardScale ? 1.0f : 0.0f);
    }
    // The largest holder is drawn last, in front.
    EXPECT_EQ(rolodex->rolodexEntries.back().originalObject.Get(), objects[0]);
    // The last sibling is drawn over the others, so the entry order and the sibling order have to
    // agree.
    EXPECT_EQ(objects[0]->parent()->GetSiblingIndex(), objects[0]->parent()->parent()->childCount() - 1);
    // A holder exactly at the minimum scale is transparent.
    rolodex->minimumCardScale = 0.81f;
    rolodex->UpdateLayout();
    // The comparison is strict: the holder at 750 has scale 0.81, equal to the new minimum, and so
    // is hidden.
    EXPECT_EQ(EntryOf(*rolodex, objects[1]).entangledObjectCanvasGroup->alpha, 0.0f);
    EXPECT_EQ(EntryOf(*rolodex, objects[0]).entangledObjectCanvasGroup->alpha, 1.0f);
}

TEST_F(RolodexTest, HoldersFollowTheScrollPosition) {
    auto* rolodex = Plain();
    auto* object = Add(*rolodex, 500);
    EXPECT_NEAR(EntryOf(*rolodex, object).entangledObject->localScale.x, 1.0f, 1e-4f);
    // The placeholder at 500 now lies at 750 in the viewport, so the values of the 750 row above
    // are expected. No layout call follows; the running frames have to notice the scroll.
    rolodex->scrollableContent->anchoredPosition = {250, 0};   // scrolled right by a quarter
    RunFrames(2);
    EXPECT_NEAR(EntryOf(*rolodex, object).entangledObject->localScale.x, 0.81f, 1e-3f) << "placed again after the scroll";
    EXPECT_NEAR(EntryOf(*rolodex, object).entangledObject->anchoredPosition.x, 307.91f, 0.05f);
}

TEST_F(RolodexTest, TheFrontChangingTapsOnceTheFirstFrontDoesNot) {
    auto* rolodex = Plain();
    const int before = Zeph::VuAndroidVibrator::vibrationCount;
    auto* first = Add(*rolodex, 500);
    EXPECT_EQ(Zeph::VuAndroidVibrator::vibrationCount, before) << "the first front plays no haptic";
    auto* second = Add(*rolodex, 700);
    // The remembered front is the holder, not the card. At 700 the second holder has scale 0.8464,
    // below the first one's 1.0, so the front stays.
    EXPECT_EQ(rolodex->previousFrontObject.Get(), first->parent());
    EXPECT_EQ(Zeph::VuAndroidVibrator::vibrationCount, before);
    EntryOf(*rolodex, second).scrollableObject->anchoredPosition = {500, 0};
    EntryOf(*rolodex, first).scrollableObject->anchoredPosition = {300, 0};
    // Both placeholders are moved before this one layout, so the front changes once and a single
    // vibration is due.
    rolodex->UpdateLayout();
    EXPECT_EQ(rolodex->previousFrontObject.Get(), second->parent());
    EXPECT_EQ(Zeph::VuAndroidVibrator::vibrationCount, before + 1);
}

TEST_F(RolodexTest, HoldersAreNamedInOrderAndRemovalGivesTheObjectBack) {
    auto* rolodex = Plain();
    std::vector<Engine::SceneObject*> objects;
    for (float x : {400.0f, 500.0f, 600.0f}) objects.push_back(Add(*rolodex, x));
    // The numbers follow the order of adding, not the stacking, in which the card at 500 is in
    // front.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(objects[static_cast<std::size_t>(i)]->parent()->name(), "EntangledObject" + std::to_string(i));
    auto* stranger = TestSupport::MakeRect(canvas, "Stranger")->sceneObject();
    const auto scale = EntryOf(*rolodex, objects[0]).entangledObject->localScale;
    EXPECT_FALSE(rolodex->RemoveObjectFromRolodex(stranger));
    EXPECT_EQ(EntryOf(*rolodex, objects[0]).entangledObject->localScale, scale) << "nothing changes";
    // Fetched before the removal, since the object has no parent afterwards.
    auto* holder = objects[2]->parent();
    EXPECT_TRUE(rolodex->RemoveObjectFromRolodex(objects[2]));
    EXPECT_EQ(objects[2]->parent(), nullptr) << "handed back detached";
    EXPECT_TRUE(holder->destroyed());
    EXPECT_EQ(rolodex->rolodexEntries.size(), 2u);
}

TEST_F(RolodexTest, ClearingHappensOnlyAsTheSequenceIsWalkedFrontFirst) {
    auto* rolodex = Plain();
    std::vector<Engine::SceneObject*> objects;
    for (float x : {300.0f, 500.0f, 800.0f}) objects.push_back(Add(*rolodex, x));
    {
        // Made and dropped without a step taken, which shows that the call alone does no work.
        auto unwalked = rolodex->ClearRolodex();
        (void)unwalked;
    }
    EXPECT_EQ(rolodex->rolodexEntries.size(), 3u) << "a sequence nobody walks removes nothing";
    std::vector<Engine::SceneObject*> yielded;
    for (auto* object : rolodex->ClearRolodex()) yielded.push_back(object);
    // The scales are 1.0 at 500, 0.8464 at 300 and 0.7744 at 800, so the order is by size and not
    // by adding.
    EXPECT_EQ(yielded, (std::vector<Engine::SceneObject*>{objects[1], objects[0], objects[2]})) << "front-most first";
    EXPECT_TRUE(rolodex->rolodexEntries.empty());
    EXPECT_EQ(rolodex->previousFrontObject.Get(), nullptr);
}

TEST_F(RolodexTest, AHolderLetsItsCardLoadArtOnceItIsLargeEnough) {
    UseBundles();
    auto* rolodex = Make<RolodexUI>("UI/Cards/ui_rolodex");
    ASSERT_TRUE(rolodex);
    auto* card = Make();
    // Turned off before Initialize, so that the card does not begin to load its image by itself.
    card->setCanLoadCardImage(false);
    card->Initialize<ClickPointerBehaviour>(Card("chr05"), Zeph::AnimationMode::NoSpineAnims, Zeph::CardMode::PreviewCard, {}, false, false);
    Zeph::EntangledObject* holder = nullptr;
    rolodex->AddObjectToRolodex(*card->sceneObject(), [&](Engine::SceneObject& object, Zeph::EntangledObject* entangled) {
        EXPECT_EQ(&object, card->sceneObject());
        holder = entangled;
    });
    // The callback has to have run inside the add call, as the holder is used straight away.
    ASSERT_TRUE(holder);
    // Links the holder to the card whose loading it is to allow.
    holder->cardUI = card;
    // The scale is set by hand here; the two values used, 0.04 and 0.5, lie on either side of the
    // limit. Two frames let the holder take notice.
    holder->transform()->localScale = {0.04f, 0.04f, 1};
    RunFrames(2);
    EXPECT_FALSE(card->canLoadCardImage()) << "too small to be seen";
    holder->transform()->localScale = {0.5f, 0.5f, 1};
    RunFrames(2);
    EXPECT_TRUE(card->canLoadCardImage());
    // Permission only starts the loading, so the image itself is waited for.
    EXPECT_TRUE(RunRealtime([&] { return card->isCardImageLoaded(); }));
}

}  // namespace
}  // namespace CardKitTests
