/*
 * Gives developers three scene helpers: a gizmo made of a circle and spokes, a button list that
 * plays a skeleton's animations, and a debug GUI that writes to and reads from the content cache.
 * The animation helper resolves its targets and names once in Awake, and OnGUI and Play work from
 * what was found there. The cache view goes through Ready before it touches the cache. Its buttons
 * change the public text fields, and OnGUI draws those fields again on the next pass, so results
 * and errors appear in the same place as the input.
 */
#include "devtools/operator/InspectionComponents.h"

#include <cmath>
#include <numbers>
#include <span>

#include "content/cache/VuSideloadingCache.h"
#include "content/readers/SLCacheTextExtensions.h"
#include "content/readers/SLCacheTextureExtensions.h"
#include "core/base/VuLogger.h"
#include "core/loader/HexlingLoader.h"
#include "engine/platform/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Gui.h"
#include "ui/animation/SpineTools.h"

namespace Zeph {

using Hexling::Core::VuLogger;

// ---- CircleGizmoDrawer ----

CircleGizmoDrawer::Gizmo CircleGizmoDrawer::OnDrawGizmos() const {
    // Without a scene object or transform the gizmo is centred on the origin. With zero or fewer
    // points only the circle is described, with no lines.
    Gizmo gizmo;
    const auto* transform = sceneObject() ? sceneObject()->transform() : nullptr;
    gizmo.centre = transform ? transform->position() : Engine::Vector3{};
    gizmo.radius = radius;
    gizmo.radiusColor = radiusColor;
    for (int i = 0; i < points; ++i) {
        // Subtracting the offset turns the first spoke. With 4 points and an offset of -0.785398
        // the angles are about 45, 135, 225 and 315 degrees, so a radius of 5 puts the first
        // spoke's end near (3.54, 3.54) from the centre. The spokes lie in the XY plane.
        const double angle = 2.0 * std::numbers::pi / points * i - offset;
        const Engine::Vector3 spoke{static_cast<float>(radius * std::cos(angle)), static_cast<float>(radius * std::sin(angle)), 0.0f};
        gizmo.lines.push_back({gizmo.centre, gizmo.centre + spoke, pointColor});
    }
    return gizmo;
}

// ---- SpineAnimTestTrigger ----

void SpineAnimTestTrigger::Awake() {
    VuBaseMonoBehaviour::Awake();
    auto* target = spineGO.Get();
    if (target == nullptr) {
        VuLogger::LogError("spineGO is null");
        return;
    }
    const auto animations = ZephVulmar::SpineTools::GetSkeletonAnimations(target);
    const auto graphics = ZephVulmar::SpineTools::GetSkeletonGraphics(target);
    if (animations.empty() && graphics.empty()) {
        VuLogger::LogError("could not find skelAnims or skelGraphs on " + target->name());
        return;
    }
    // Only the first component of each kind is kept. When the object has both kinds, the graphic's
    // names replace the animation's, while Play still triggers the name on both.
    if (!animations.empty()) {
        m_skelAnim = animations.front();
        m_names = ZephVulmar::SpineTools::FindAnimationNames(animations.front());
    }
    if (!graphics.empty()) {
        m_skelGraph = graphics.front();
        m_names = ZephVulmar::SpineTools::FindAnimationNames(graphics.front());
    }
}

void SpineAnimTestTrigger::Play(const std::string& name) {
    if (auto* animation = m_skelAnim.Get()) ZephVulmar::SpineTools::TriggerAnim(animation, name, 0.0f, false, "", nullptr, true, 0.0f);
    if (auto* graphic = m_skelGraph.Get()) ZephVulmar::SpineTools::TriggerAnim(graphic, name, 0.0f, false, "", nullptr, true, 0.0f);
}

void SpineAnimTestTrigger::OnGUI() {
    // The list stays empty when Awake found no target or no skeleton, so nothing is drawn in those
    // cases.
    if (m_names.empty()) return;
    if (Engine::Gui::Button("Stop")) {
        if (auto* graphic = m_skelGraph.Get()) ZephVulmar::SpineTools::StopAnimation(graphic);
    }
    // Two buttons per row: five names give rows of 2, 2 and 1. The inner bound stops the last row
    // of an odd count from reading past the end.
    for (std::size_t i = 0; i < m_names.size(); i += 2) {
        Engine::Gui::BeginHorizontal();
        for (std::size_t j = i; j < std::min(i + 2, m_names.size()); ++j) {
            if (Engine::Gui::Button(m_names[j])) Play(m_names[j]);
        }
        Engine::Gui::EndHorizontal();
    }
}

}  // namespace Zeph

namespace Pemble::Unity::Sideloading {

namespace {

Engine::GuiStyle Sized(Engine::GuiStyle style) {
    style.fontSize = 35;
    return style;
}

// A label's style under another name, so the fields differ from plain labels by style name alone.
Engine::GuiStyle TextFieldStyle() {
    Engine::GuiStyle style = Sized(Engine::GuiStyle::Label());
    style.name = "textfield";
    return style;
}

}  // namespace

// Both singletons must exist before either is fetched, and the loader must report this very cache
// as loaded.
bool VuSideloadingCacheGUI::Ready() {
    if (!VuSideloadingCache::Exists() || !Hexling::Unity::HexlingLoader::Exists()) return false;
    const auto cache = VuSideloadingCache::Get();
    return cache && Hexling::Unity::HexlingLoader::Get()->IsLoaded(cache.get());
}

// Stores newAssetValue as a text asset under newAssetID. A refused store overwrites newAssetValue
// with the error text, and nothing happens while the cache is not ready.
void VuSideloadingCacheGUI::StoreAsset() {
    if (!Ready()) return;
    SLAssetMetaData entry;
    entry.id = newAssetID;
    entry.assetType = std::string(SLAssetTypes::SL_TYPE_TEXT);
    const CacheBytes bytes(newAssetValue.begin(), newAssetValue.end());
    // The cache stores only bytes that match their entry's hash, so the entry carries the
    // cache's own hash of the bytes (a text's 32-bit hash would always be refused).
    entry.hash = SLAssetMetaData::ComputeHash(std::span<const std::uint8_t>(bytes.data(), bytes.size()));
    if (!VuSideloadingCache::Get()->StoreAsset(entry, bytes)) newAssetValue = FAILED;
}

void VuSideloadingCacheGUI::RequestAsset() {
    if (!Ready()) return;
    auto cache = VuSideloadingCache::Get();
    const auto entry = cache->GetAssetMetaData(requestedAssetID, true);
    if (!entry) {
        requestedAssetValue = std::string(NOT_FOUND);
        return;
    }
    // The answer may come later, so the callbacks hold a Ref and test it before writing to the
    // component.
    Engine::Ref<VuSideloadingCacheGUI> self(this);
    // The entry's own type picks the reader: a texture is fetched as one, and every other type is
    // read as text.
    if (entry->IsType(SLAssetTypes::SL_TYPE_TEXTURE)) {
        SLCacheTextureExtensions::GetTextureAsync(*cache, requestedAssetID, [self](std::shared_ptr<Engine::Texture> texture) {
            if (auto* gui = self.Get()) {
                if (texture) gui->requestedAssetValue = std::move(texture);
                else gui->requestedAssetValue = std::string(FAILED);
            }
        });
    } else {
        SLCacheTextExtensions::GetTextAsync(*cache, requestedAssetID, [self](std::optional<std::string> text) {
            if (auto* gui = self.Get()) gui->requestedAssetValue = text ? std::move(*text) : std::string(FAILED);
        });
    }
}

void VuSideloadingCacheGUI::OnGUI() {
    const auto box = Sized(Engine::GuiStyle::Box());
    // Leaving here comes before the first Begin call, so no layout group is left open.
    if (!Ready()) {
        Engine::Gui::Box(NOT_READY, box);
        return;
    }
    const auto field = TextFieldStyle();
    const auto button = Sized(Engine::GuiStyle::Button());
    Engine::GuiLayoutOptions column;
    // Each column is at least a quarter of the screen wide, 480 on a 1920 screen. The stored list
    // also takes the full height.
    column.minWidth = static_cast<float>(Engine::Screen::width()) / 4.0f;

    Engine::Gui::BeginHorizontal();
    Engine::GuiLayoutOptions stored = column;
    stored.height = static_cast<float>(Engine::Screen::height());
    Engine::Gui::BeginVertical(box, stored);
    Engine::Gui::Label("Cached Files", Sized(Engine::GuiStyle::Label()));
    for (const auto& [key, entry] : VuSideloadingCache::Get()->StoredAssetMetaDatas()) {
        (void)key;
        Engine::Gui::Label(entry.idText() + " : " + entry.assetType.value_or(""), Sized(Engine::GuiStyle::Label()));
    }
    Engine::Gui::EndVertical();

    Engine::Gui::BeginVertical(Engine::GuiStyle::None(), column);
    Engine::Gui::Label(newAssetID, field);
    Engine::Gui::Label(newAssetValue, field);
    // The value was drawn above, so an error set by the press shows on the next pass.
    if (Engine::Gui::Button("Store Asset", button)) StoreAsset();
    Engine::Gui::EndVertical();

    Engine::Gui::BeginVertical(Engine::GuiStyle::None(), column);
    Engine::Gui::Label(requestedAssetID, field);
    // The variant holds either text or a texture. A texture is shown by a placeholder only, which
    // tells that the read succeeded.
    if (const auto* text = std::get_if<std::string>(&requestedAssetValue)) Engine::Gui::Label(*text, field);
    else Engine::Gui::Box("(texture)", box);
    if (Engine::Gui::Button("Request Asset", button)) RequestAsset();
    Engine::Gui::EndVertical();
    Engine::Gui::EndHorizontal();
}

}  // namespace Pemble::Unity::Sideloading
