#include <gtest/gtest.h>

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
    auto shared = Engine::Material::Create(Engine::Material::kDefaultShader);
    a->material = shared;
    b->material = shared;
    VuImageTools::SetGraphicSaturation(a, false, false);   // in place
    EXPECT_EQ(a->material->shader, std::string(Engine::Material::kGrayscaleShader));
    EXPECT_EQ(b->material->shader, std::string(Engine::Material::kDefaultShader)) << "the other graphic keeps its colour";
    VuImageTools::SetGraphicSaturation(b, false, true);
    auto first = b->material;
    VuImageTools::SetGraphicSaturation(b, false, true);
    EXPECT_EQ(b->material, first) << "greying twice keeps one grey material";
    VuImageTools::SetGraphicSaturation(b, true, true);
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
    EXPECT_EQ(cache.Renderers()[1]->sortingLayerName, "Battle");
    EXPECT_EQ(cache.Renderers()[1]->sortingOrder, 7);
    ZephVulmar::VuRenderTools::SetRenderOrder(nullptr, 1);
    EXPECT_TRUE(logs().Contains("Calling SetSpriteLayer with NULL renderers"));

    auto* rect = Engine::SceneObject::Create("Rect")->AddComponent<Engine::RectTransform>();
    Pemble::Unity::VuRectTransformTools::SetRectRight(rect, 10);
    Pemble::Unity::VuRectTransformTools::SetRectTop(rect, 10);
    EXPECT_EQ(rect->offsetMax().x, -10.0f);
    EXPECT_EQ(rect->offsetMax().y, 10.0f);
    EXPECT_EQ(Pemble::Unity::VuObjectTools::FullGOName(Engine::SceneObject::Create("R")->transform()), "\\R");
    const auto less = Pemble::Unity::VuObjectTools::ListASubtractListB<std::string>(std::vector<std::string>{"a", "b", "a", "c"},
                                                                                   std::vector<std::string>{"a"});
    EXPECT_EQ(*less, (std::vector<std::string>{"b", "c"}));
}

} // namespace
} // namespace UiTests
