/*
 * Runs two developer scenes for looking over card animations and card art. In the animation
 * viewer, Start builds one card and its animation layers, and the name list, as scene rows or
 * immediate-mode buttons, leads to PlayAnim. PlayAnim claims layers, which a timer, a cancel
 * button or Stop gives back. Update meanwhile moves the card after the animated bone, measured
 * against the rest pose that Start recorded. In the mask previewer a routine waits for the
 * catalogue, and then each press of the button steps to another card.
 */
#include "battle/devtools/CardAnimViewers.h"

#include <algorithm>
#include <cctype>

#include "cards/CharacterManager.h"
#include "cards/ui/CardUI.h"
#include "core/base/TextFormat.h"
#include "core/base/VuLogger.h"
#include "core/loader/HexlingLoader.h"
#include "engine/frame/Time.h"
#include "engine/platform/Screen.h"
#include "engine/resources/Prototype.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Gui.h"
#include "engine/ui/controls/Button.h"
#include "ui/tween/GOTweaker.h"

namespace Zeph {

using Hexling::Core::VuLogger;
using ZephVulmar::SpineTools;

namespace {

// Searching backwards from position 0 can match at the front alone, so a long text is not searched
// through.
bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }
bool EndsWith(const std::string& text, std::string_view suffix) {
    // The size test has to come first: for a text shorter than the suffix the subtraction would
    // wrap round and compare would throw.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}
std::string Lower(std::string text) {
    // std::tolower is defined for unsigned char values; a negative char, as in UTF-8 text, has to
    // be cast first.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// How many times the bone's movement away from its start is magnified when Update carries it over
// to the card.
constexpr float kFollowScale = 110.0f;
// The event names that EventReport accepts; it marks every other one as unexpected.
const std::vector<std::string>& ExpectedEvents() {
    static const std::vector<std::string> names{"Haptic1", "Haptic2", "Haptic3", "React", "Number", "Strike", "BeforeStrike", "AfterStrike"};
    return names;
}

// The lambda keeps the bare pointer, not a copy of the text, so the name must outlive the
// registration. The SCENE constants passed below do, being string literals.
void RegisterLayoutScene(const char* name) {
    Engine::SceneManager::RegisterScene(name, [name](Engine::Scene) {
        const auto layout = Engine::Resources::Load<Engine::Prototype>(name);
        if (!layout || layout->Instantiate() == nullptr) VuLogger::LogError("[CardAnimViewers] The scene's layout \"" + std::string(name) + "\" is missing");
    });
}

}  // namespace

// ---- the animation viewer ----

void CardAnimViewer::Start() {
    VuBaseMonoBehaviour::Start();
    // A card set beforehand is kept, and InitializeSpines is then not run here, so the layers, the
    // bone and the skeleton must have been filled in along with it.
    if (mCardGO.Get() == nullptr) {
        const auto layout = cardPrefab.empty() ? nullptr : Engine::Resources::Load<Engine::Prototype>(cardPrefab);
        auto* root = cardRoot.Get();
        auto* card = layout && root ? layout->Instantiate(root->sceneObject()) : nullptr;
        // Leaving here sets up neither the list nor the rest pose. Update then drives just the
        // tweens, and OnGUI draws nothing because there are no names.
        if (card == nullptr) {
            VuLogger::LogError("[CardAnimViewer] No card widget \"" + cardPrefab + "\" to show");
            return;
        }
        card->transform()->localScale = Engine::Vector3::one();
        mCardGO = card;
        CardUI::InitializeSpines(*card, mAnimLayers, REQUESTER, nullptr, mAnimBone, mSkelAnim);
        if (auto* movable = card->FindChild("MovableCard")) mDraggableContent = movable->transform();
    }
    if (mSkelAnim != nullptr) {
        mSkelAnim->SetEnabled(true);
        mAnimNames = SpineTools::FindAnimationNames(mSkelAnim);
    }
    m_controls.clear();
    if (auto* field = searchField.Get()) {
        // Each control gets its value without notification and is connected afterwards, so setting
        // it up does not call SetSearchString or SetAlpha.
        field->SetTextWithoutNotify(mSearchString);
        m_controls.push_back(field->onValueChanged.Connect([this](const std::string& text) { SetSearchString(text); }));
    }
    if (auto* slider = alphaSlider.Get()) {
        slider->minValue = 0.0f;
        slider->maxValue = 1.0f;
        slider->SetValueWithoutNotify(mAlpha);
        m_controls.push_back(slider->onValueChanged.Connect([this](float alpha) { SetAlpha(alpha); }));
    }
    if (auto* scroll = scrollView.Get())
        m_controls.push_back(scroll->onValueChanged.Connect([this](Engine::Vector2 at) { mScrollPosition = at; }));
    PlaceList();
    BuildList();
    // The pose in world coordinates: the viewer's canvas is the screen.
    auto* content = mDraggableContent.Get();
    if (content == nullptr || mAnimBone == nullptr) return;
    auto* parent = content->parent();
    mCAAD.mOriginalCardParentCanvasPos = parent ? parent->position() : Engine::Vector3{};
    mCAAD.mOriginalCardPosition = content->localPosition;
    mCAAD.mOriginalAnimBoneCanvasPos = mAnimBone->position();
    mCAAD.mOriginalCardScale = content->localScale;
    mCAAD.mOriginalCardRot = content->localRotationZ;
    // The gap between card and bone at rest. Update adds it back, so a bone that has not moved
    // leaves the card where it stands.
    mAdditionalOffset = content->position() - mCAAD.mOriginalAnimBoneCanvasPos;
}

void CardAnimViewer::Update() {
    GOTweaker::GlobalUpdate(Engine::Time::deltaTime());   // nothing else drives the tweens in this scene
    auto* content = mDraggableContent.Get();
    auto* parent = content ? content->parent() : nullptr;
    if (content == nullptr || parent == nullptr || mAnimBone == nullptr) return;
    // Drift is how far the card's parent has moved since Start. It is taken out of the bone's
    // movement before scaling and added once unscaled, so a moved parent carries the card one to
    // one. With start.x 100, bone.x 103 and drift.x 1, the target is 1 + 100 + 110 * 2 = 321.
    const Engine::Vector3 drift = parent->position() - mCAAD.mOriginalCardParentCanvasPos;
    const Engine::Vector3 bone = mAnimBone->position();
    const Engine::Vector3& start = mCAAD.mOriginalAnimBoneCanvasPos;
    const Engine::Vector3 target{drift.x + start.x + kFollowScale * (bone.x - start.x - drift.x),
                                 drift.y + start.y + kFollowScale * (bone.y - start.y - drift.y), bone.z};
    content->SetPosition(target + mAdditionalOffset);
    content->localRotationZ = mAnimBone->localRotationZ;
    content->localScale = mAnimBone->localScale;
}

std::vector<std::string> CardAnimViewer::ListedNames() const {
    // Lowered once for the whole list. An empty search lets every name through except the "Behind"
    // ones, which PlayAnim starts itself as companions of the front animation.
    const std::string wanted = Lower(mSearchString);
    std::vector<std::string> names;
    for (const auto& name : mAnimNames)
        if (!StartsWith(name, "Behind") && (wanted.empty() || Lower(name).find(wanted) != std::string::npos)) names.push_back(name);
    return names;
}

void CardAnimViewer::SetSearchString(const std::string& text) {
    // BuildList destroys and recreates the rows, so unchanged text returns before it.
    if (text == mSearchString) return;
    mSearchString = text;
    BuildList();
}

// PlayOnLayer reads the value when it starts an animation; nothing here touches layers that are
// already playing.
void CardAnimViewer::SetAlpha(float alpha) { mAlpha = std::clamp(alpha, 0.0f, 1.0f); }

// The scroll view at the right edge: 20 % of the screen wide (and a margin), the whole height.
void CardAnimViewer::PlaceList() {
    auto* scroll = scrollView.Get();
    auto* rect = scroll ? dynamic_cast<Engine::RectTransform*>(scroll->transform()) : nullptr;
    auto* canvas = rect ? dynamic_cast<Engine::RectTransform*>(rect->parent()) : nullptr;
    if (rect == nullptr || canvas == nullptr) return;
    const Engine::Vector2 size = canvas->size();
    // Both x anchors sit at 1, so sizeDelta.x is the width itself, while the y anchors span 0 to 1
    // and a delta of 0 gives the full height. On a canvas 1000 wide the view is 220 wide and its
    // right edge lies 22 from the border.
    rect->anchorMin = {1.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->pivot = {1.0f, 0.5f};
    rect->sizeDelta = {0.2f * size.x + 20.0f, 0.0f};
    rect->anchoredPosition = {-0.022f * size.x, 0.0f};
}

void CardAnimViewer::BuildList() {
    auto* content = listContent.Get();
    if (content == nullptr) return;
    // The press subscriptions go before the buttons they belong to. The rows are then walked
    // backwards, so the remaining indices stay valid even if a destroyed child leaves its parent
    // at once.
    m_rowPresses.clear();
    for (int i = content->childCount() - 1; i >= 0; --i) Engine::Object::Destroy(content->GetChild(i)->sceneObject());
    const auto layout = rowPrefab.empty() ? nullptr : Engine::Resources::Load<Engine::Prototype>(rowPrefab);
    if (!layout) return;
    for (const auto& name : ListedNames()) {
        auto* row = layout->Instantiate(content->sceneObject());
        if (row == nullptr) break;
        row->SetParent(content->sceneObject(), false);
        row->SetName(name);
        if (auto* label = row->GetComponentInChildren<Engine::UI::Text>()) label->setText(name);
        // The name is captured by value, because the list it comes from is a temporary that is
        // gone by the time the row is pressed.
        if (auto* button = row->GetComponent<Engine::UI::Button>())
            m_rowPresses.push_back(button->onClick.Connect([this, name] { PlayAnim(name); }));
    }
}

std::vector<std::string> CardAnimViewer::RowNames() const {
    std::vector<std::string> names;
    auto* content = listContent.Get();
    for (int i = 0; content && i < content->childCount(); ++i) {
        auto* row = content->GetChild(i)->sceneObject();
        // A row that BuildList has destroyed may still be among the children, so it is left out.
        if (row->destroyed()) continue;
        names.push_back(row->name());
    }
    return names;
}

void CardAnimViewer::OnGUI() {
    if (mAnimNames.empty()) return;
    using Engine::Gui;
    Gui::BeginVertical(Engine::GuiStyle::Box());
    if (Gui::Button("Stop")) StopAll();
    if (Gui::Button("Event Report")) VuLogger::Log(EventReport());
    // Newest first. The loop ends after one removal, since erase invalidates the iterators. A
    // reverse iterator's base() lies one past its element, so std::next(it).base() is the element
    // itself: with three entries and the newest pressed, it points at index 2.
    for (auto it = mCancelButtons.rbegin(); it != mCancelButtons.rend(); ++it) {
        if (!Gui::Button(it->buttonName)) continue;
        // The second id is -1 when no "Behind" animation was started; Layer answers null for it
        // and nothing is released.
        for (const int id : {it->ali, it->ali2})
            if (auto* layer = Layer(id)) layer->MakeAvailable(REQUESTER, true);
        mCancelButtons.erase(std::next(it).base());
        break;
    }
    Gui::EndVertical();
    if (listContent.Get() != nullptr) return;   // the scene's scroll view lists the names
    // Without the scene's list, a column of buttons.
    Gui::BeginVertical(Engine::GuiStyle::Box());
    const float width = 0.2f * static_cast<float>(Engine::Screen::width());
    Engine::GuiLayoutOptions column;
    column.width = width + 20.0f;
    Gui::BeginVertical(Engine::GuiStyle::Box(), column);
    Engine::GuiLayoutOptions row;
    row.width = width;
    row.height = 23.0f;
    for (const auto& name : ListedNames())
        if (Gui::Button(name, Engine::GuiStyle::Button(), row)) PlayAnim(name);
    Gui::EndVertical();
    Gui::EndVertical();
}

AnimLayerInfo* CardAnimViewer::Layer(int id) {
    if (id < 0) return nullptr;
    for (auto& layer : mAnimLayers)
        if (layer.id == id) return &layer;
    return nullptr;
}

void CardAnimViewer::StopAll() {
    for (auto& layer : mAnimLayers) layer.MakeAvailable(REQUESTER, true);
    mCancelButtons.clear();
}

Engine::Routine CardAnimViewer::ReleaseAfter(int layerId, float seconds) {
    // The routine keeps the layer's id, not a pointer, across the wait and looks the layer up
    // again afterwards.
    auto wait = Engine::WaitForSeconds(seconds);
    co_yield wait;
    if (auto* layer = Layer(layerId)) layer->MakeAvailable(REQUESTER, false);
}

// AllocateAnimLayer picks the layer and may also name a primary animation, which then plays once
// on the card's main skeleton beside the requested one. A one-shot gives its layer back after the
// animation's duration; a looping one holds it until its cancel button or StopAll.
int CardAnimViewer::PlayOnLayer(const std::string& animName, bool loop) {
    std::optional<std::string> primary;
    auto* layer = CardUI::AllocateAnimLayer(mAnimLayers, animName, 1, REQUESTER, primary);
    if (layer == nullptr) return -1;
    if (primary && mSkelAnim) SpineTools::TriggerAnim(mSkelAnim, *primary, 0.0f, false, std::string(), nullptr, true, 0.0f);
    auto* graphic = layer->skelGraph.Get();
    SpineTools::TriggerAnim(graphic, animName, 0.0f, loop, std::string(), nullptr, true, 0.0f);
    if (graphic) SpineTools::SetSkeletonGraphicMaterialAlpha(graphic, mAlpha);
    if (!loop) StartCoroutine(ReleaseAfter(layer->id, SpineTools::CalcAnimDuration(mSkelAnim, animName)), "CardAnimViewer.ReleaseAfter");
    return layer->id;
}

void CardAnimViewer::PlayAnim(const std::string& animName) {
    // Status animations repeat until cancelled, except their closing part: STATUS_X loops,
    // STATUS_X_End plays once and frees its layer by itself.
    const bool loop = StartsWith(animName, "STATUS_") && !EndsWith(animName, "_End");
    const int front = PlayOnLayer(animName, loop);
    if (front < 0) return;   // no free layer: nothing plays
    // The "Behind" twin needs a second layer. If none is free, this stays -1 and the front
    // animation plays alone.
    int behind = -1;
    if (mSkelAnim && SpineTools::HasAnimation(mSkelAnim, "Behind" + animName)) behind = PlayOnLayer("Behind" + animName, loop);
    if (loop) mCancelButtons.push_back({"Cancel " + animName, front, behind});
}

// Writes one entry per animation: name, duration, then a comma if it has no events, or "..." and a
// line for each event with its first time, further times beneath. An animation of 1.5 seconds
// without events reads "Name(1.50),".
std::string CardAnimViewer::EventReport() const {
    using Hexling::Core::Format;
    std::string report;
    for (const auto& name : mAnimNames) {
        const auto events = SpineTools::ExtractTriggerNamesFromAnim(mSkelAnim, name);
        report += Format("{0}({1:0.00}){2}", name, SpineTools::CalcAnimDuration(mSkelAnim, name), events.empty() ? "," : "...");
        for (const auto& event : events) {
            const auto times = SpineTools::ExtractTriggerTimesFromAnim(mSkelAnim, name, event).value_or(std::vector<float>{});
            if (times.empty()) continue;
            const bool expected = std::find(ExpectedEvents().begin(), ExpectedEvents().end(), event) != ExpectedEvents().end();
            report += Format("\n    {0,-10}{1:#0.00} {2}", event, times.front(), expected ? "" : "UNEXPECTED EVENT");
            for (std::size_t k = 1; k < times.size(); ++k) report += Format("\n              {0:#0.00}", times[k]);
        }
        report += "\n";
    }
    return report;
}

// ---- the mask previewer ----

void CardImageMaskPreviewer::Start() {
    VuBaseMonoBehaviour::Start();
    StartCoroutine(LoadCatalogue(), "CardImageMaskPreviewer.LoadCatalogue");
}

Engine::Routine CardImageMaskPreviewer::LoadCatalogue() {
    const float deadline = Engine::Time::realtimeSinceStartup() + kCatalogueTimeout;
    // The wait ends when the catalogue is loaded or the deadline passes. After a timeout, whatever
    // definitions there are still get used, and the error is logged if there are none.
    auto loaded = Engine::WaitUntil([deadline] {
        const auto catalogue = CharacterManager::Get();
        auto* loader = Hexling::Unity::HexlingLoader::Get();
        return (catalogue && loader && loader->IsLoaded(catalogue.get())) || Engine::Time::realtimeSinceStartup() > deadline;
    });
    co_yield loaded;
    // The catalogue the game has loaded (every definition, in development builds).
    const auto catalogue = CharacterManager::Get();
    if (catalogue) cardData = catalogue->DebugGetAllCardData();
    if (cardData.empty()) {
        VuLogger::LogError("[CardImageMaskPreviewer] No card catalogue to preview");
        co_return;
    }
    ShowNextCard();
}

void CardImageMaskPreviewer::ShowNextCard() {
    const int count = static_cast<int>(cardData.size());
    // At most one full round, so a catalogue of nothing but fused levels ends the search, and an
    // empty one never reaches the modulo. As index starts at -1, the first call begins with entry
    // 0; after the last entry it wraps to 0.
    for (int step = 0; step < count; ++step) {
        index = (index + 1) % count;
        const auto& card = cardData[static_cast<std::size_t>(index)];
        if (!card || card->id.find('-') != std::string::npos) continue;   // fused levels share the art
        if (auto* label = cardLabel.Get()) label->setText(card->id);
        const auto catalogue = CharacterManager::Get();
        if (!catalogue) return;
        // The sprite arrives through a callback, which holds a Ref in place of this, so a
        // previewer destroyed in the meantime is found to be null.
        const Engine::Ref<CardImageMaskPreviewer> self(this);
        catalogue->LoadCardImage(*card, [self](std::shared_ptr<Engine::Sprite> sprite) {
            auto* previewer = self.Get();
            if (previewer == nullptr || !sprite) return;
            for (const auto& mask : previewer->maskSprites)
                if (auto* image = mask.Get()) image->setSprite(sprite);
        });
        return;
    }
}

void CardImageMaskPreviewer::OnGUI() {
    Engine::GuiLayoutOptions size;
    size.width = 400.0f;
    size.height = 400.0f;
    if (Engine::Gui::Button("Next", Engine::GuiStyle::Button(), size)) ShowNextCard();
}

void RegisterCardViewerScenes() {
    RegisterLayoutScene(CardAnimViewer::SCENE);
    RegisterLayoutScene(CardImageMaskPreviewer::SCENE);
}

}  // namespace Zeph
