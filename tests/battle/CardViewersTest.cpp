// The developer viewers, opened from the debug panel's "Card Viewers": the animation viewer lists
// the card skeleton's animations, plays them on the card's layers (status loops until cancelled)
// and reports their events; the mask previewer steps through the catalogue's unfused cards.
#include <algorithm>
#include <cctype>

#include "battle/devtools/BattleDebugTools.h"
#include "battle/devtools/CardAnimViewers.h"
#include "cards/CharacterManager.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Gui.h"
#include "engine/ui/controls/Button.h"
#include "tests/battle/BattleStage.h"

namespace BattleTests {
namespace {

using Pemble::Unity::VuDebugger;
using Zeph::CardAnimViewer;
using Zeph::CardImageMaskPreviewer;

bool Has(const std::vector<std::string>& texts, const std::string& text) { return std::find(texts.begin(), texts.end(), text) != texts.end(); }

class CardViewersTest : public BattleStage {
protected:
    template <class T>
    T* Open(const char* scene, const char* root) {
        EXPECT_EQ(VuDebugger::Press(Zeph::BattleDebugTools::CARD_VIEWERS, scene), VuDebugger::Pressed::done);
        T* found = nullptr;
        RunUntil([&] {
            auto* object = ui().Find(root);
            found = object ? object->GetComponent<T>() : nullptr;
            return found != nullptr;
        }, 120);
        return found;
    }
    const Zeph::AnimLayerInfo* LayerPlaying(const CardAnimViewer& viewer, const std::string& name) {
        for (const auto& layer : viewer.mAnimLayers)
            if (layer.AnimName() == name) return &layer;
        return nullptr;
    }
};

TEST_F(CardViewersTest, TheAnimationViewerPlaysLoopsCancelsAndReportsTheCardsAnimations) {
    auto* viewer = Open<CardAnimViewer>(CardAnimViewer::SCENE, "CardAnimViewer");
    ASSERT_NE(viewer, nullptr);
    RunFrames(2);
    ASSERT_FALSE(viewer->mAnimNames.empty()) << "the card skeleton's animations";
    ASSERT_FALSE(viewer->mAnimLayers.empty()) << "the card's animation layers";
    const auto listed = viewer->ListedNames();
    for (const auto& name : listed) EXPECT_NE(name.rfind("Behind", 0), 0u) << name;
    const auto buttons = Engine::Gui::Texts(Engine::GuiCommandKind::Button);
    EXPECT_TRUE(Has(buttons, "Stop"));
    EXPECT_TRUE(Has(buttons, "Event Report"));
    EXPECT_EQ(viewer->RowNames(), listed) << "the scroll view lists every name";
    ASSERT_NE(viewer->scrollView.Get(), nullptr);
    ASSERT_NE(viewer->searchField.Get(), nullptr);
    ASSERT_NE(viewer->alphaSlider.Get(), nullptr);
    auto* list = dynamic_cast<Engine::RectTransform*>(viewer->scrollView.Get()->transform());
    const auto r = list->worldRect();
    const float width = static_cast<float>(Engine::Screen::width());
    EXPECT_NEAR(r.x + r.width, width * (1.0f - 0.022f), 2.0f) << "at the right edge";
    EXPECT_NEAR(r.height, static_cast<float>(Engine::Screen::height()), 2.0f) << "the screen's height";

    // The search field narrows the list, ignoring case.
    const std::string sample = listed.front();
    std::string upper = sample.substr(0, std::min<std::size_t>(4, sample.size()));
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    viewer->searchField.Get()->SetText(upper);
    Step();
    EXPECT_EQ(viewer->mSearchString, upper);
    EXPECT_LT(viewer->RowNames().size(), listed.size());
    EXPECT_EQ(viewer->RowNames(), viewer->ListedNames());
    for (const auto& name : viewer->ListedNames()) {
        std::string lower = name, wanted = upper;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        std::transform(wanted.begin(), wanted.end(), wanted.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        EXPECT_NE(lower.find(wanted), std::string::npos) << name;
    }
    EXPECT_TRUE(Has(viewer->ListedNames(), sample));
    viewer->searchField.Get()->SetText("");
    Step();
    EXPECT_EQ(viewer->RowNames(), listed);

    // The slider sets the layers' opacity.
    viewer->alphaSlider.Get()->SetValue(0.4f);
    EXPECT_FLOAT_EQ(viewer->mAlpha, 0.4f);
    viewer->alphaSlider.Get()->SetValue(1.0f);

    // A one-off animation holds its layer for its length.
    std::string once, status;
    for (const auto& name : listed) {
        const bool loops = name.rfind("STATUS_", 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, "_End") != 0;
        if (loops && status.empty()) status = name;
        if (!loops && once.empty() && name.rfind("STATUS_", 0) != 0 && ZephVulmar::SpineTools::CalcAnimDuration(viewer->mSkelAnim, name) > 0.1f)
            once = name;
    }
    ASSERT_FALSE(once.empty());
    auto* row = viewer->listContent.Get()->sceneObject()->FindChild(once);
    ASSERT_NE(row, nullptr);
    row->GetComponent<Engine::UI::Button>()->onClick.Invoke();
    Step();
    Step();
    ASSERT_NE(LayerPlaying(*viewer, once), nullptr) << once << " plays on a layer";
    EXPECT_TRUE(viewer->mCancelButtons.empty()) << "nothing to cancel";
    RunFor(ZephVulmar::SpineTools::CalcAnimDuration(viewer->mSkelAnim, once) + 0.1f);
    EXPECT_EQ(LayerPlaying(*viewer, once), nullptr) << "released after its length";

    // A status loop plays until its cancel entry is pressed; "Stop" releases everything.
    if (!status.empty()) {
        viewer->PlayAnim(status);
        ASSERT_EQ(viewer->mCancelButtons.size(), 1u);
        EXPECT_EQ(viewer->mCancelButtons.front().buttonName, "Cancel " + status);
        RunFor(5.0f);
        EXPECT_NE(LayerPlaying(*viewer, status), nullptr) << "still looping";
        EXPECT_TRUE(Has(Engine::Gui::Texts(Engine::GuiCommandKind::Button), "Cancel " + status));
        Engine::Gui::Click("Cancel " + status);
        Step();
        Step();
        EXPECT_EQ(LayerPlaying(*viewer, status), nullptr);
        EXPECT_TRUE(viewer->mCancelButtons.empty());
    }
    viewer->PlayAnim(once);
    Engine::Gui::Click("Stop");
    Step();
    Step();
    for (const auto& layer : viewer->mAnimLayers) EXPECT_TRUE(layer.IsAvailable()) << layer.AnimName();

    // The report: a line per animation, its events indented beneath, the unexpected ones marked.
    const std::string report = viewer->EventReport();
    std::size_t at = 0;
    for (const auto& name : viewer->mAnimNames) {
        const auto found = report.find(name + "(", at);
        ASSERT_NE(found, std::string::npos) << name << " in order";
        at = found;
        for (const auto& event : ZephVulmar::SpineTools::ExtractTriggerNamesFromAnim(viewer->mSkelAnim, name)) {
            const auto line = report.find("\n    " + event, at);
            ASSERT_NE(line, std::string::npos) << name << ": " << event;
            const auto end = report.find('\n', line + 1);
            const bool marked = report.substr(line, end - line).find("UNEXPECTED EVENT") != std::string::npos;
            const bool expected = event == "Haptic1" || event == "Haptic2" || event == "Haptic3" || event == "React" || event == "Number" ||
                                  event == "Strike" || event == "BeforeStrike" || event == "AfterStrike";
            EXPECT_EQ(marked, !expected) << name << ": " << event;
        }
    }
}

TEST_F(CardViewersTest, TheMaskPreviewerShowsEachUnfusedCardInEveryMaskAndStopsWhenNoneQualifies) {
    auto* previewer = Open<CardImageMaskPreviewer>(CardImageMaskPreviewer::SCENE, "CardImageMaskPreviewer");
    ASSERT_NE(previewer, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !previewer->cardLabel->text().empty(); }, 600)) << "the first card shows";
    ASSERT_EQ(previewer->maskSprites.size(), 3u);
    ASSERT_TRUE(RunUntil([&] {
        const auto first = previewer->maskSprites[0]->sprite();
        return first && std::all_of(previewer->maskSprites.begin(), previewer->maskSprites.end(), [&](const auto& m) { return m->sprite() == first; });
    }, 600)) << "its art in every mask";

    const auto shown = [&] { return previewer->cardData[static_cast<std::size_t>(previewer->index)]->id; };
    EXPECT_EQ(previewer->cardLabel->text(), shown());
    for (int i = 0; i < 5; ++i) {
        const int before = previewer->index;
        Engine::Gui::Click("Next");
        Step();
        Step();
        EXPECT_EQ(shown().find('-'), std::string::npos) << shown();
        EXPECT_EQ(previewer->cardLabel->text(), shown());
        // Every card between the two is a fused level.
        const int count = static_cast<int>(previewer->cardData.size());
        for (int k = (before + 1) % count; k != previewer->index; k = (k + 1) % count)
            EXPECT_NE(previewer->cardData[static_cast<std::size_t>(k)]->id.find('-'), std::string::npos);
    }

    // Only fused levels, or nothing at all: the previewer keeps what it shows.
    auto fused = std::make_shared<Zeph::CardData>(*previewer->cardData.front());
    fused->id = "kit01-2";
    previewer->cardData = {fused, fused};
    const std::string label = previewer->cardLabel->text();
    previewer->ShowNextCard();
    EXPECT_EQ(previewer->cardLabel->text(), label);
    previewer->cardData.clear();
    previewer->ShowNextCard();
    EXPECT_EQ(previewer->cardLabel->text(), label);
}

}  // namespace
}  // namespace BattleTests
