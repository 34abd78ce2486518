#pragma once
// Small helpers the reward, campaign and quest screens share: texts through the localizer,
// optional template parts (every part may be absent: a missing one is skipped), sprites loaded
// by path with one warning for a picture that is not there, and rows made from a nested
// template. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/localization/ILocalizer.h"
#include "engine/object/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Zeph::UiTools {

using Replacements = Hexling::Core::Localization::ILocalizer::Replacements;
using Numbers = Hexling::Core::Localization::ILocalizer::Numbers;
using Macros = Hexling::Core::Localization::ILocalizer::Macros;

// The text of a key in the current language; the key itself while no localizer exists.
std::string Translate(std::string_view key);
std::string Translate(std::string_view key, const Replacements& replacements, const Numbers& numbers = {},
                      const Macros& macros = {});
std::string FormatN0(double value);                        // grouped whole number ("1,250")
bool HasKey(std::string_view key);                         // false without a localizer

void SetText(const Engine::Ref<Engine::UI::Text>& label, const std::string& text);
void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active);
template <class C>
void SetActive(const Engine::Ref<C>& component, bool active) {
    if (auto* c = component.Get(); c && c->sceneObject()) c->sceneObject()->SetActive(active);
}
void SetAlpha(const Engine::Ref<Engine::UI::Graphic>& graphic, float alpha);   // keeps the colour

// A sprite by resources path ("name@Sheet" for a sheet's sprite); none for an empty path. A path
// that names no picture logs one warning per path for the run.
std::shared_ptr<Engine::Sprite> LoadSprite(const std::string& path);
// The same, delivered later (the next frame at the latest); `deliver` gets none for a missing picture.
void LoadSpriteAsync(const std::string& path, std::function<void(std::shared_ptr<Engine::Sprite>)> deliver);
// Shows the sprite in the image; none leaves the image as it is.
void SetSprite(const Engine::Ref<Engine::UI::Image>& image, const std::shared_ptr<Engine::Sprite>& sprite);

// A new object made from the template at `prefabPath` under `parent`; none (logged) when the
// template is missing or the parent is gone.
Engine::SceneObject* Instantiate(const std::string& prefabPath, Engine::SceneObject* parent, std::string_view owner);

}  // namespace Zeph::UiTools
