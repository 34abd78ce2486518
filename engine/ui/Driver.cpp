/*
 * Operates the UI from code by object path, the way a user would by touch and keyboard. Actions
 * find their target, settle the layout so positions are current, post input events and step the
 * runtime so the events are handled before the call returns. Tap and Type build on Find, CenterOf
 * and TapPoint, while the read and list methods inspect the result without posting input.
 */
#include "engine/ui/Driver.h"

#include <algorithm>

#include "engine/frame/Runtime.h"
#include "engine/platform/Screen.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/events/EventSystem.h"

namespace Engine::UI {

namespace {

// Shared by every pointer event made here, so that down, move and up belong to one touch.
constexpr int kTapPointer = InputEvent::kFirstTouch;

// An object counts as its own ancestor, and a null o, such as a ray that hit nothing, gives false.
bool IsSelfOrAncestor(const SceneObject* ancestor, const SceneObject* o) {
    for (; o != nullptr; o = o->parent()) {
        if (o == ancestor) return true;
    }
    return false;
}

InputEvent Pointer(InputEvent::Kind kind, Vector2 at) {
    InputEvent e;
    e.kind = kind;
    e.pointer = kTapPointer;
    e.position = at;
    return e;
}

bool OnScreen(const Rect& r) {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // The comparisons are strict, so a rectangle that merely touches an edge is off screen: with a
    // width of 1920, one starting at x 1920 does not count.
    return r.width > 0 && r.height > 0 && r.x < w && r.y < h && r.x + r.width > 0 && r.y + r.height > 0;
}

} // namespace

Driver::Driver(Runtime& runtime) : m_runtime(runtime) {}

void Driver::Settle() const {
    // Runs the layout stage only between frames; a call made during a frame reads the layout as it
    // stands.
    if (auto* ui = UISystem::Current(); ui != nullptr && !m_runtime.inFrame()) ui->RunLayoutStage();
}

// Tries the full path from a scene root first, then the same path below each active root canvas,
// so "Menu/Play" can be found without naming its canvas.
SceneObject* Driver::Find(std::string_view path) const {
    if (auto* o = SceneObject::Find(path)) return o;
    if (auto* ui = UISystem::Current()) {
        for (auto* canvas : ui->canvases()) {
            if (!canvas->isRootCanvas() || !canvas->isActiveAndEnabled()) continue;
            auto* o = canvas->sceneObject()->FindChild(path);
            // FindChild also returns inactive objects, so activity is checked here.
            if (o != nullptr && o->activeInHierarchy()) return o;
        }
    }
    return nullptr;
}

Vector2 Driver::CenterOf(const SceneObject& object) const {
    Settle();
    auto* rt = dynamic_cast<RectTransform*>(object.transform());
    // An object without a RectTransform has no rectangle, and its centre is answered as (0, 0).
    if (rt == nullptr) return {};
    const Rect r = rt->worldRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// The tap is sent even if something covers the target; Blocked then reports that the topmost hit
// was neither the target nor inside it. Without an EventSystem there is no hit, so the answer is
// Blocked as well.
TapResult Driver::Tap(std::string_view path) {
    SceneObject* target = Find(path);
    if (target == nullptr) {
        bool exists = false;
        // Find passes over inactive objects, so this second search tells an inactive target from a
        // missing one. It compares complete paths from the root.
        m_runtime.ForEachSceneObject(FindInactive::Include, [&](SceneObject& o) {
            if (!exists && !o.destroyed() && o.path() == path) exists = true;
        });
        return exists ? TapResult::Inactive : TapResult::NotFound;
    }
    const Vector2 at = CenterOf(*target);
    auto* es = EventSystem::current();
    SceneObject* hit = es != nullptr ? es->RaycastTop(at) : nullptr;
    TapPoint(at);
    return IsSelfOrAncestor(target, hit) ? TapResult::Tapped : TapResult::Blocked;
}

SceneObject* Driver::TapPoint(Vector2 at) {
    Settle();
    auto* es = EventSystem::current();
    SceneObject* hit = es != nullptr ? es->RaycastTop(at) : nullptr;
    // Held through a Ref because handling the tap may destroy the object that was hit.
    const Ref<SceneObject> hitRef(hit);
    // Down and up are posted together and handled in a single step.
    Input::Post(Pointer(InputEvent::Kind::PointerDown, at));
    Input::Post(Pointer(InputEvent::Kind::PointerUp, at));
    m_runtime.Step();
    return hitRef.Get();
}

// Uses one step for the press, one for each move and one for the release, so 4 moves take 6 steps.
// From x 0 to 100 those moves land on 25, 50, 75 and 100.
void Driver::Drag(Vector2 from, Vector2 to, int steps) {
    Settle();
    // At least one move is made, which also keeps the division below from dividing by zero.
    steps = std::max(1, steps);
    Input::Post(Pointer(InputEvent::Kind::PointerDown, from));
    m_runtime.Step();
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        Input::Post(Pointer(InputEvent::Kind::PointerMove, from + (to - from) * t));
        m_runtime.Step();
    }
    Input::Post(Pointer(InputEvent::Kind::PointerUp, to));
    m_runtime.Step();
}

// Text goes to the focused field, so an unfocused one is tapped first, and the call gives up if
// that did not focus it. True means the text was posted and a frame ran, not that the field
// accepted it.
bool Driver::Type(std::string_view path, std::string_view text) {
    SceneObject* target = Find(path);
    auto* field = target != nullptr ? target->GetComponent<InputField>() : nullptr;
    if (field == nullptr) return false;
    if (!field->isFocused()) Tap(path);
    if (!field->isFocused()) return false;
    InputEvent e;
    e.kind = InputEvent::Kind::Text;
    e.text = std::string(text);
    Input::Post(std::move(e));
    m_runtime.Step();
    return true;
}

void Driver::PressKey(KeyCode key) {
    InputEvent down;
    down.kind = InputEvent::Kind::KeyDown;
    down.key = key;
    Input::Post(down);
    // Stepping between down and up lets a frame see the key held, unlike a tap, where both arrive
    // together.
    m_runtime.Step();
    InputEvent up;
    up.kind = InputEvent::Kind::KeyUp;
    up.key = key;
    Input::Post(up);
    m_runtime.Step();
}

// An InputField answers with its own text before any Text below is considered. No value means
// there was no target or nothing to read, which differs from an empty string.
std::optional<std::string> Driver::ReadText(std::string_view path) const {
    SceneObject* target = Find(path);
    if (target == nullptr) return std::nullopt;
    if (auto* field = target->GetComponent<InputField>()) return field->text();
    auto* text = target->GetComponentInChildren<Text>();
    if (text == nullptr) return std::nullopt;
    return text->shownText();
}

std::vector<std::string> Driver::ListVisible() const {
    Settle();
    std::vector<std::string> out;
    auto* ui = UISystem::Current();
    if (ui == nullptr) return out;
    std::vector<DrawnGraphic> drawn;
    ui->CollectDrawOrder(drawn);
    for (const auto& d : drawn) {
        auto* rt = d.graphic->rectTransform();
        // Either alpha can hide a graphic: the one collected with the draw order or the one in its
        // own colour.
        if (rt == nullptr || d.alpha <= 0.0f || d.graphic->color().a <= 0.0f) continue;
        const Rect w = rt->worldRect();
        const Rect& c = d.clip;
        // Any overlap with the clip rectangle is enough, so a partly clipped graphic is still
        // listed.
        const bool insideClip = w.x < c.x + c.width && w.y < c.y + c.height && w.x + w.width > c.x && w.y + w.height > c.y;
        if (!insideClip || !OnScreen(w)) continue;
        out.push_back(d.graphic->sceneObject()->path());
    }
    return out;
}

// Lists controls that a tap at their centre would reach. One whose centre is covered by something
// else is left out, even if its edges are exposed.
std::vector<std::string> Driver::ListClickable() const {
    Settle();
    std::vector<std::string> out;
    auto* es = EventSystem::current();
    if (es == nullptr) return out;
    for (auto* s : m_runtime.FindObjectsOfType<Selectable>()) {
        if (!s->isActiveAndEnabled() || !s->IsInteractable()) continue;
        auto* rt = dynamic_cast<RectTransform*>(s->transform());
        if (rt == nullptr || !OnScreen(rt->worldRect())) continue;
        SceneObject* hit = es->RaycastTop(CenterOf(*s->sceneObject()));
        // The hit is often a graphic inside the control, so a hit on any descendant counts.
        if (IsSelfOrAncestor(s->sceneObject(), hit)) out.push_back(s->sceneObject()->path());
    }
    return out;
}

} // namespace Engine::UI
