/*
 * Takes prefab JSON through its whole life: a test writes a document into the resource tree or
 * picks a shipped one, loads it as a Prototype, instantiates it and inspects the objects that come
 * out. TemplateFile::Write closes the circle by turning a live tree back into JSON that can be
 * compared with the source or loaded again. The refusal cases instead read the log and count live
 * objects. Most checks depend on order, since a resource must be written before it is loaded and a
 * frame must pass before layout or object counts are read.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/render/Sprite.h"

#include "engine/resources/ComponentTypes.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TemplateFile.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "tests/support/EngineTest.h"
#include "tests/support/UiBuilders.h"

namespace {

using Engine::Prototype;
using Engine::Resources;
using namespace Engine::UI;

class Templates : public TestSupport::EngineTest {};

// The root carries no name, and "content" holds a path that starts from the root ("List/Content")
// although the ScrollRect sits on List itself. Row is inactive and its Text is disabled, two
// separate flags that must each survive the round trip.
const char* kAuthored = R"({
  "rectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "Engine.UI.CanvasGroup", "fields": {"alpha": 0.5, "interactable": false}}],
  "children": [
    {"name": "List", "rectTransform": {"sizeDelta": [400, 400], "anchoredPosition": [10, -20]},
     "components": [
       {"type": "Engine.UI.Image", "fields": {"color": [0.25, 0.5, 1, 1], "raycastTarget": true}},
       {"type": "Engine.UI.ScrollRect", "fields": {"content": "List/Content", "horizontal": false, "movementType": 2, "elasticity": 0.2}}
     ],
     "children": [
       {"name": "Content", "rectTransform": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 900]},
        "components": [{"type": "Engine.UI.VerticalLayoutGroup", "fields": {"padding": [1, 2, 3, 4], "spacing": 8, "childAlignment": 4}}],
        "children": [
          {"name": "Row", "active": false, "components": [{"type": "Engine.UI.Text", "enabled": false, "fields": {"text": "<i>Row</i>", "fontSize": 30}}]}
        ]}
     ]}
  ]
})";

TEST_F(Templates, AnAuthoredFileBuildsTheTreeAndWritesBackTheSameFields) {
    WriteResource("Screens/collection_list.prefab.json", kAuthored);
    auto prototype = Resources::Load<Prototype>("Screens/collection_list");
    ASSERT_NE(prototype, nullptr) << logs().Dump();
    auto* canvas = TestSupport::MakeCanvas();
    auto* root = prototype->Instantiate(canvas);
    ASSERT_NE(root, nullptr) << logs().Dump();
    // The name comes from the last part of the resource path, because the document gives its root
    // none.
    EXPECT_EQ(root->name(), "collection_list");
    auto* list = root->FindChild("List");
    ASSERT_NE(list, nullptr);
    auto* scroll = list->GetComponent<ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    // The textual path has become a pointer to the transform of the instantiated Content, not to
    // anything in the prototype.
    EXPECT_EQ(scroll->content.Get(), root->FindChild("List/Content")->transform());
    EXPECT_FALSE(scroll->horizontal);
    EXPECT_EQ(scroll->movementType, ScrollRect::MovementType::Clamped);
    auto* row = root->FindChild("List/Content/Row");
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->activeSelf());
    EXPECT_FALSE(row->GetComponent<Text>()->enabled());
    EXPECT_EQ(row->GetComponent<Text>()->text(), "<i>Row</i>");

    // Writing the tree back gives every authored value again.
    const auto written = Engine::TemplateFile::Write(*root);
    // Parsed values are compared rather than text, so spacing and key order do not matter, and
    // nlohmann treats an authored 10 and a written 10.0 as equal.
    const auto authored = nlohmann::json::parse(kAuthored);
    const auto& wList = written["children"][0];
    EXPECT_EQ(wList["rectTransform"]["anchoredPosition"], authored["children"][0]["rectTransform"]["anchoredPosition"]);
    EXPECT_EQ(wList["components"][1]["fields"]["content"], "List/Content");
    // 0.2 has no exact binary form: a float widened to double is about 0.200000003 and would
    // differ from the parsed 0.2, so this one is read back as a float. The colour below uses 0.25,
    // 0.5 and 1, which are exact, and can be compared as JSON.
    EXPECT_EQ(wList["components"][1]["fields"]["elasticity"].get<float>(), 0.2f);
    EXPECT_EQ(wList["components"][0]["fields"]["color"], authored["children"][0]["components"][0]["fields"]["color"]);
    const auto& wContent = wList["children"][0];
    EXPECT_EQ(wContent["components"][0]["fields"]["padding"], authored["children"][0]["children"][0]["components"][0]["fields"]["padding"]);
    const auto& wRow = wContent["children"][0];
    EXPECT_EQ(wRow["active"], false);
    EXPECT_EQ(wRow["components"][0]["enabled"], false);
    EXPECT_EQ(wRow["components"][0]["fields"]["text"], "<i>Row</i>");
    EXPECT_EQ(written["components"][0]["fields"]["alpha"].get<float>(), 0.5f);

    // The written document is itself a valid template that builds the same tree.
    WriteResource("Screens/copy.prefab.json", written.dump());
    auto copy = Resources::Load<Prototype>("Screens/copy");
    ASSERT_NE(copy, nullptr) << logs().Dump();
    auto* again = copy->Instantiate(canvas);
    ASSERT_NE(again, nullptr);
    // Only the children are compared, which leaves the root's own entry, loaded under another file
    // name, out of the check.
    EXPECT_EQ(Engine::TemplateFile::Write(*again)["children"], written["children"]);
}

TEST_F(Templates, CodeRegisteredTemplatesWinAndFilesInstantiateByPath) {
    WriteResource("Widgets/badge.prefab.json", R"({"components": [{"type": "Engine.UI.Image"}]})");
    auto* fromFile = Engine::Prototypes::Instantiate("Widgets/badge");
    ASSERT_NE(fromFile, nullptr);
    EXPECT_NE(fromFile->GetComponent<Image>(), nullptr);
    // The file holds an Image and the builder adds a Text, so the component found tells which
    // source answered. Registering after the file has already served this path shows that code
    // wins even then.
    Engine::Prototypes::Register("Widgets/badge", [](Engine::SceneObject& root) { root.AddComponent<Text>(); });
    Resources::UnloadUnusedAssets();
    auto* fromCode = Engine::Prototypes::Instantiate("Widgets/badge");
    ASSERT_NE(fromCode, nullptr);
    EXPECT_NE(fromCode->GetComponent<Text>(), nullptr);
}

TEST_F(Templates, BadTemplatesAreRefusedWithTheFileAndPlaceNamedAndLeaveNothingBehind) {
    // Builds valid JSON that is only too deep. Each pass opens one more child and leaves it open,
    // then "}]" closes the 40 children and the last "}" closes n0, giving 41 nested objects. With
    // two passes it would read n0 holding n1 holding n2.
    std::string deep = R"({"name": "n0")";
    for (int i = 1; i <= 40; ++i) deep += R"(, "children": [{"name": "n)" + std::to_string(i) + R"(")";
    for (int i = 1; i <= 40; ++i) deep += "}]";
    deep += "}";
    std::string wide = R"({"children": [)";
    // 5000 siblings on one level, so the object count is what trips and not the depth. The comma
    // goes before each child but the first.
    for (int i = 0; i < 5000; ++i) wide += std::string(i ? "," : "") + R"({"name": "c"})";
    wide += "]}";
    // expectedText is a fragment of the log: the slash-separated place of the fault in the
    // document, or words from the message where the whole file is at fault.
    struct Case { const char* name; std::string document; const char* expectedText; };
    const Case cases[] = {
        {"unknown type", R"({"components": [{"type": "Engine.UI.Bogus"}]})", "/components/0/type"},
        {"unknown field", R"({"components": [{"type": "Engine.UI.Image", "fields": {"colour": "#fff"}}]})", "/components/0/fields/colour"},
        {"bad value", R"({"components": [{"type": "Engine.UI.Text", "fields": {"fontSize": "big"}}]})", "/components/0/fields/fontSize"},
        {"bad colour", R"({"components": [{"type": "Engine.UI.Image", "fields": {"color": "#12"}}]})", "/components/0/fields/color"},
        {"bad reference", R"({"children": [{"name": "A", "components": [{"type": "Engine.UI.ScrollRect", "fields": {"content": "Nowhere"}}]}]})",
         "/children/0/components/0/fields/content"},
        {"reference lacking the component", R"({"children": [{"name": "A", "components": [{"type": "Engine.UI.Button", "fields": {"targetGraphic": "A"}}]}]})",
         "targetGraphic"},
        {"unknown key", R"({"childs": []})", "/childs"},
        {"too deep", deep, "deeper"},
        {"too large", wide, "more than"},
        {"not JSON", "{\"children\": [", "not readable JSON"},
    };
    auto* canvas = TestSupport::MakeCanvas();
    (void)canvas;
    // The canvas is made and a frame run before the baseline is taken, so their objects count on
    // both sides of the comparison.
    Step();
    const int before = runtime().liveObjectCount();
    for (const auto& c : cases) {
        // Without clearing, a message from an earlier case could satisfy this one.
        logs().Clear();
        // Each case overwrites the same path, so a load must read the new text; a remembered
        // refusal would not log the place expected here.
        WriteResource("Bad/screen.prefab.json", c.document);
        EXPECT_EQ(Resources::Load<Prototype>("Bad/screen"), nullptr) << c.name;
        EXPECT_TRUE(logs().Contains(Engine::LogLevel::Error, "Bad/screen.prefab.json")) << c.name << "\n" << logs().Dump();
        EXPECT_TRUE(logs().Contains(c.expectedText)) << c.name << "\n" << logs().Dump();
        // Instantiating by path must refuse the file as well, not only the typed load.
        EXPECT_EQ(Engine::Prototypes::Instantiate("Bad/screen"), nullptr) << c.name;
        Step();
        EXPECT_EQ(runtime().liveObjectCount(), before) << c.name;
    }
}

TEST_F(Templates, TheShippedOkayPopupLaysOutAndItsButtonPresses) {
    auto* canvas = TestSupport::MakeCanvas();
    auto prototype = Resources::Load<Prototype>("UI/Popups/ui_simple_okay_popup");
    ASSERT_NE(prototype, nullptr) << logs().Dump();
    auto* popup = prototype->Instantiate(canvas);
    ASSERT_NE(popup, nullptr);
    int clicks = 0;
    popup->FindChild("Panel/OkButton")->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    // Layout runs in the frame, and the tap and the rectangle checks below need its results.
    Step();
    EXPECT_EQ(Tap("Canvas/ui_simple_okay_popup/Panel/OkButton"), TapResult::Tapped);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ReadText("Canvas/ui_simple_okay_popup/Panel/OkButton"), "OK");
    EXPECT_FALSE(logs().Contains(Engine::LogLevel::Warning, "[Prototypes]")) << logs().Dump();   // its art is shipped
    EXPECT_NE(popup->FindChild("Panel/OkButton")->GetComponent<Image>()->sprite(), nullptr);
    auto* ok = static_cast<Engine::RectTransform*>(popup->FindChild("Panel/OkButton")->transform());
    EXPECT_NEAR(ok->rect().width, 720, 0.01f);
    EXPECT_NEAR(ok->rect().height, 110, 0.01f);
    // The backdrop catches taps beside the panel.
    EXPECT_EQ(ui().TapPoint({20, 20}), popup);
}

} // namespace

namespace {

TEST_F(Templates, ImagesTakeTheirArtByPathAndMissingArtOnlyWarns) {
    // Binary mode and istreambuf_iterator keep the PNG bytes as they are; formatted reading would
    // skip bytes that look like whitespace.
    std::ifstream png(std::string(ZEPH_SOURCE_DIR) + "/data/Resources/Art/Logo.png", std::ios::binary);
    WriteResource("Art/Logo.png", std::string(std::istreambuf_iterator<char>(png), {}));
    WriteResource("Widgets/logo.prefab.json", R"({"children": [
        {"name": "Logo", "components": [{"type": "Engine.UI.Image", "fields": {"sprite": "Art/Logo"}}]},
        {"name": "Gone", "components": [{"type": "Engine.UI.Image", "fields": {"sprite": "Art/NoSuchPicture"}}]}]})");
    auto* canvas = TestSupport::MakeCanvas();
    auto prototype = Resources::Load<Prototype>("Widgets/logo");
    ASSERT_NE(prototype, nullptr) << logs().Dump();
    // Checked before anything is instantiated, so the warning has to come from loading the
    // template.
    EXPECT_TRUE(logs().Contains(Engine::LogLevel::Warning, "Art/NoSuchPicture"));
    auto* root = prototype->Instantiate(canvas);
    ASSERT_NE(root, nullptr);
    auto* logo = root->FindChild("Logo")->GetComponent<Image>();
    ASSERT_NE(logo->sprite(), nullptr);
    EXPECT_FLOAT_EQ(logo->preferredWidth(), logo->sprite()->size().x);
    // Guards the equality above, which would also hold if both widths were zero.
    EXPECT_GT(logo->preferredWidth(), 0);
    EXPECT_EQ(root->FindChild("Gone")->GetComponent<Image>()->sprite(), nullptr);
    const auto written = Engine::TemplateFile::Write(*root);
    // The sprite is written back as the path it was authored with, without the file extension.
    EXPECT_EQ(written["children"][0]["components"][0]["fields"]["sprite"], "Art/Logo");
}

} // namespace
