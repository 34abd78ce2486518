/*
 * Checks the static helpers that change how graphics, sprites, textures and rects look, and those
 * that walk or convert component lists. Each test builds a small scene or texture, calls the
 * helpers and reads the result back from the same objects. Bad input is expected to give a log
 * line, an empty result or both, and to leave the scene as it was. The texture scaler also keeps a
 * static active target between calls, which its test releases at the end.
 */
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "tests/support/EngineTest.h"
#include "ui/widgets/VuRenderTools.h"
#include "ui/widgets/VuRectTransformTools.h"

namespace UiTests {
namespace {

using Pemble::Unity::UI::VuImageTools;

class RenderToolsTest : public TestSupport::EngineTest {};

TEST_F(RenderToolsTest, GreyingIsPerGraphicAndRestoring) {
    auto* a = Engine::SceneObject::Create("A")->AddComponent<Engine::UI::Image>();
    auto* b = Engine::SceneObject::Create("B")->AddComponent<Engine::UI::Image>();
    // Both images start on one material object, so greying a by editing that object would turn b
    // grey too. The call has to give a a material of its own.
    auto shared = Engine::Material::Create(Engine::Material::kDefaultShader);
    a->material = shared;
    b->material = shared;
    VuImageTools::SetGraphicSaturation(a, false, false);   // in place
    EXPECT_EQ(a->material->shader, std::string(Engine::Material::kGrayscaleShader));
    EXPECT_EQ(b->material->shader, std::string(Engine::Material::kDefaultShader)) << "the other graphic keeps its colour";
    VuImageTools::SetGraphicSaturation(b, false, true);
    // Remembers the grey material, so the repeated call can be shown to reuse it instead of making
    // another.
    auto first = b->material;
    VuImageTools::SetGraphicSaturation(b, false, true);
    EXPECT_EQ(b->material, first) << "greying twice keeps one grey material";
    VuImageTools::SetGraphicSaturation(b, true, true);
    // Restoring in this mode leaves the material null; it does not bring back the shared one that
    // b started with.
    EXPECT_EQ(b->material, nullptr);
    VuImageTools::SetGraphicSaturation(nullptr, false, true);
    EXPECT_TRUE(logs().Contains("[VuImageTools] SaturateSprite: Graphic is null"));
}

TEST_F(RenderToolsTest, LayersOrdersAndRectEdges) {
    auto* root = Engine::SceneObject::Create("Card");
    root->AddComponent<Engine::SpriteRenderer>();
    Engine::SceneObject::Create("Glow", root)->AddComponent<Engine::SpriteRenderer>();
    ZephVulmar::RendererCache cache(root);
    ASSERT_EQ(cache.Renderers().size(), 2u);
    ZephVulmar::VuRenderTools::SetRenderLayerAndOrder(&cache.Renderers(), "Battle", 7);
    // Looks at the second renderer, the child's, to show that the setting reaches past the first
    // entry of the list.
    EXPECT_EQ(cache.Renderers()[1]->sortingLayerName, "Battle");
    EXPECT_EQ(cache.Renderers()[1]->sortingOrder, 7);
    ZephVulmar::VuRenderTools::SetRenderOrder(nullptr, 1);
    EXPECT_TRUE(logs().Contains("Calling SetSpriteLayer with NULL renderers"));

    auto* rect = Engine::SceneObject::Create("Rect")->AddComponent<Engine::RectTransform>();
    // The two setters treat the sign differently: right 10 gives offsetMax.x = -10, while top 10
    // gives offsetMax.y = +10.
    Pemble::Unity::VuRectTransformTools::SetRectRight(rect, 10);
    Pemble::Unity::VuRectTransformTools::SetRectTop(rect, 10);
    EXPECT_EQ(rect->offsetMax().x, -10.0f);
    EXPECT_EQ(rect->offsetMax().y, 10.0f);
    EXPECT_EQ(Pemble::Unity::VuObjectTools::FullGOName(Engine::SceneObject::Create("R")->transform()), "\\R");
    // Both copies of "a" go, not just the first, and what is left keeps its order: a, b, a, c
    // becomes b, c.
    const auto less = Pemble::Unity::VuObjectTools::ListASubtractListB<std::string>(std::vector<std::string>{"a", "b", "a", "c"},
                                                                                   std::vector<std::string>{"a"});
    EXPECT_EQ(*less, (std::vector<std::string>{"b", "c"}));
}

TEST_F(RenderToolsTest, ShaderReplacementVisitsActiveRenderersAndRefusesUnknownShaders) {
    auto* root = Engine::SceneObject::Create("Card");
    auto texture = std::make_shared<Engine::Texture>(4, 4);
    auto* textured = root->AddComponent<Engine::SpriteRenderer>();
    textured->sprite = Engine::Sprite::Create(texture);
    // Has no sprite and therefore no main texture, which is what makes ReplaceShader pass it over.
    auto* plain = Engine::SceneObject::Create("Plain", root)->AddComponent<Engine::SpriteRenderer>();
    auto* hidden = Engine::SceneObject::Create("Hidden", root);
    hidden->AddComponent<Engine::SpriteRenderer>()->sprite = Engine::Sprite::Create(texture);
    // It has a textured sprite like the root, so being inactive is the one reason to leave it out.
    hidden->SetActive(false);

    // An empty optional means the shader was refused, which differs from a list with no materials
    // in it.
    EXPECT_FALSE(ZephVulmar::VuRenderTools::ReplaceShader(root, "Shaders/NoSuchShader").has_value());
    EXPECT_EQ(textured->material, nullptr) << "an unknown shader changes nothing";

    auto made = ZephVulmar::VuRenderTools::ReplaceShader(root, "Shaders/VertexLitBW");
    ASSERT_TRUE(made.has_value());
    ASSERT_EQ(made->size(), 1u) << "only the renderer with a main texture, and not the inactive one";
    EXPECT_EQ(textured->material->shader, std::string(Engine::Material::kGrayscaleShader));
    EXPECT_EQ(textured->material->GetTexture("_MainTex"), texture);
    EXPECT_EQ(plain->material, nullptr);

    // This variant does not need a main texture, so plain is now included and the count is 2. The
    // hidden renderer is still left out.
    auto sprites = ZephVulmar::VuRenderTools::ReplaceSpriteShader(root, std::string(Engine::Material::kTintedShader));
    ASSERT_TRUE(sprites.has_value());
    EXPECT_EQ(sprites->size(), 2u);
    EXPECT_EQ(textured->material->GetTexture("_MainTex"), texture) << "a copy of the material keeps its properties";
    EXPECT_EQ(plain->material->shader, std::string(Engine::Material::kTintedShader));
}

TEST_F(RenderToolsTest, AtlasSpriteCopyAndTextureRescale) {
    auto atlas = std::make_shared<Engine::Texture>(8, 8, Engine::Color32{0, 0, 255, 255});
    // Paints x 4 to 6 and y 2 to 3 red, exactly the sprite's rect of 3 by 2 at (4, 2). The rest is
    // blue, so a copy shifted by one pixel would bring blue in.
    for (int y = 2; y < 4; ++y)
        for (int x = 4; x < 7; ++x) atlas->SetPixel32(x, y, {255, 0, 0, 255});
    Engine::Sprite coin(atlas, Engine::Rect{4, 2, 3, 2}, {0.5f, 0.5f}, {}, "coin");
    auto copy = VuImageTools::GetTextureFromAtlasedSprite(&coin);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->width(), 3);
    EXPECT_EQ(copy->height(), 2);
    EXPECT_EQ(copy->name, "coin");
    for (auto pixel : copy->pixels()) EXPECT_EQ(pixel, (Engine::Color32{255, 0, 0, 255})) << "only the sprite's own pixels";
    EXPECT_EQ(VuImageTools::GetTextureFromAtlasedSprite(nullptr), nullptr);

    using Pemble::Unity::VuTextureTools;
    auto small = std::make_shared<Engine::Texture>(2, 2, Engine::Color32{0, 255, 0, 255});
    small->name = "leaf";
    // Scaled returns a new texture and carries the name over. The source is one flat colour, so
    // the expected pixel is the same whatever the filter does; (5, 3) is the last pixel of the 6
    // by 4 result.
    auto big = VuTextureTools::Scaled(small, 6, 4, Pemble::Unity::TextureFilter::Point);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->width(), 6);
    EXPECT_EQ(big->height(), 4);
    EXPECT_EQ(big->name, "leaf");
    EXPECT_EQ(big->GetPixel32(5, 3), (Engine::Color32{0, 255, 0, 255}));
    ASSERT_NE(VuTextureTools::active(), nullptr) << "the scaling target stays active";
    EXPECT_EQ(VuTextureTools::active()->width(), 6);
    // Unlike Scaled, Scale resizes the texture it is given, so small itself is now 3 by 3.
    VuTextureTools::Scale(small, 3, 3, Pemble::Unity::TextureFilter::Bilinear);
    EXPECT_EQ(small->width(), 3);
    EXPECT_EQ(small->GetPixel32(1, 1), (Engine::Color32{0, 255, 0, 255}));
    // The active target is static and outlives the calls, so it is released here and not left for
    // the next test.
    VuTextureTools::ReleaseActive();
    EXPECT_EQ(VuTextureTools::active(), nullptr);
}

// Two separate types that are not the engine's own components: they stay in the walk when those
// are skipped, and they form a mismatch when paired with each other.
struct Marker : Engine::Component {};
struct OtherMarker : Engine::Component {};

TEST_F(RenderToolsTest, PairedTraversalPairsComponentsAndStopsAtMismatches) {
    // Builds a root with a Marker and one child named after it. The flag swaps the child's Marker
    // for an OtherMarker, which gives trees of equal shape with different components.
    auto build = [](const std::string& name, bool otherChildComponent) {
        auto* root = Engine::SceneObject::Create(name);
        root->AddComponent<Marker>();
        auto* child = Engine::SceneObject::Create(name + "Child", root);
        if (otherChildComponent) child->AddComponent<OtherMarker>();
        else child->AddComponent<Marker>();
        return root;
    };
    std::vector<std::pair<std::string, std::string>> pairs;
    auto record = [&](Engine::Component* a, Engine::Component* b) { pairs.emplace_back(a->sceneObject()->name(), b->sceneObject()->name()); };

    Pemble::Unity::VuObjectTools::DualTraverseComponents(build("A", false), build("B", false), true, false, record);
    EXPECT_EQ(pairs, (std::vector<std::pair<std::string, std::string>>{{"A", "B"}, {"A", "B"}, {"AChild", "BChild"}, {"AChild", "BChild"}}))
        << "each object's transform and marker, root first";

    pairs.clear();
    // Of the four pairs above, the two transform pairs drop out and the two Marker pairs remain.
    Pemble::Unity::VuObjectTools::DualTraverseComponents(build("A", false), build("B", false), true, true, record);
    EXPECT_EQ(pairs.size(), 2u) << "the engine's own components are skipped when asked";

    pairs.clear();
    // The roots' markers still pair up, which gives the single entry; the children's differing
    // types are logged and not recorded.
    Pemble::Unity::VuObjectTools::DualTraverseComponents(build("A", false), build("C", true), true, true, record);
    EXPECT_EQ(pairs.size(), 1u);
    EXPECT_TRUE(logs().Contains("1th components on AChild & CChild are type mismatches"));

    auto* lonely = Engine::SceneObject::Create("D");
    lonely->AddComponent<Marker>();
    pairs.clear();
    // The roots give two pairs, transform and marker. With 1 child against 0 the walk logs the
    // difference and does not go down into AChild.
    Pemble::Unity::VuObjectTools::DualTraverseComponents(build("A", false), lonely, true, false, record);
    EXPECT_EQ(pairs.size(), 2u);
    EXPECT_TRUE(logs().Contains("A & D have different amount of children 1 & 0"));
}

TEST_F(RenderToolsTest, ListConversionsKeepLengthAndLogFailures) {
    auto* x = Engine::SceneObject::Create("X")->AddComponent<Marker>();
    auto* y = Engine::SceneObject::Create("Y")->AddComponent<OtherMarker>();
    // One entry of the wanted type, one null and one of another type, so each outcome of the
    // conversion is covered.
    std::optional<std::vector<Engine::Component*>> list = std::vector<Engine::Component*>{x, nullptr, y};
    auto markers = Pemble::Unity::VuObjectTools::CreateSubList<Marker>(list, true);
    ASSERT_TRUE(markers.has_value());
    // A failed conversion leaves a null in its place, so the indexes still match those of the
    // source list.
    EXPECT_EQ(*markers, (std::vector<Marker*>{x, nullptr, nullptr}));
    // The message holds the full type name, so renaming Marker or moving it to another namespace
    // changes this text.
    EXPECT_TRUE(logs().Contains("failed to convert to a UiTests::(anonymous namespace)::Marker"));
    EXPECT_FALSE(Pemble::Unity::VuObjectTools::CreateSubList<Marker>(std::optional<std::vector<Engine::Component*>>{}, true).has_value());
    // Nulls survive the way back as well, keeping the size at 3, but y cannot return because
    // markers already holds null in its place.
    auto back = Pemble::Unity::VuObjectTools::CreateSuperList<Engine::Component>(markers, true);
    EXPECT_EQ(back->size(), 3u);
    EXPECT_EQ((*back)[0], x);
}

} // namespace
} // namespace UiTests
