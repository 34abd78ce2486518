/*
 * Connects screens to the localizer, the asset loader and optional scene parts, so callers need no
 * null checks of their own. Text calls ask for the localizer afresh on each use and fall back to
 * the key or to plain number formatting. Sprite loads, direct or deferred, share one record of
 * missing paths, while the setters and the template maker do nothing when their target is gone.
 */
#include "rewards/ui/UiTools.h"

#include <set>

#include "core/assets/VuAssetLoader.h"
#include "core/base/TextFormat.h"
#include "core/base/VuLogger.h"
#include "engine/resources/Resources.h"
#include "ui/localization/VuLocalizationManager.h"
#include "ui/localization/VuLocalizer.h"

namespace Zeph::UiTools {

namespace {

void WarnMissingOnce(const std::string& path) {
    // Lives for the whole run and is shared by both loaders, so a path that fails in each of them
    // is still logged once.
    static std::set<std::string> warned;
    if (warned.insert(path).second) Hexling::Core::VuLogger::LogWarning("UI", "[UiTools] No picture at \"" + path + "\"; the slot stays as it is");
}

}  // namespace

std::string Translate(std::string_view key) {
    auto localizer = Pemble::Unity::VuLocalizationManager::localizer();
    return localizer ? localizer->Translate(key) : std::string(key);
}

std::string Translate(std::string_view key, const Replacements& replacements, const Numbers& numbers, const Macros& macros) {
    auto localizer = Pemble::Unity::VuLocalizationManager::localizer();
    if (!localizer) return std::string(key);
    // An empty macro set takes the shorter overload.
    return macros.empty() ? localizer->Translate(key, replacements, numbers) : localizer->Translate(key, replacements, numbers, macros);
}

std::string FormatN0(double value) {
    if (auto localizer = Pemble::Unity::VuLocalizationManager::localizer()) return localizer->FormatDouble(value, "N0");
    return Hexling::Core::FormatNumber(value, "N0");
}

bool HasKey(std::string_view key) {
    auto localizer = Pemble::Unity::VuLocalizationManager::localizer();
    return localizer && localizer->HasKey(key);
}

void SetText(const Engine::Ref<Engine::UI::Text>& label, const std::string& text) {
    if (auto* shown = label.Get()) shown->setText(text);
}

void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}

void SetAlpha(const Engine::Ref<Engine::UI::Graphic>& graphic, float alpha) {
    auto* g = graphic.Get();
    if (!g) return;
    // The colour is read back and written whole because only its alpha may change.
    auto color = g->color();
    color.a = alpha;
    g->setColor(color);
}

std::shared_ptr<Engine::Sprite> LoadSprite(const std::string& path) {
    if (path.empty()) return nullptr;
    auto sprite = Hexling::Core::VuAssetLoader::LoadAsset<Engine::Sprite>(path);
    if (!sprite) WarnMissingOnce(path);
    return sprite;
}

void LoadSpriteAsync(const std::string& path, std::function<void(std::shared_ptr<Engine::Sprite>)> deliver) {
    if (path.empty()) {
        // An empty path is answered inside this call, before it returns, so the caller's state
        // must be ready by then.
        if (deliver) deliver(nullptr);
        return;
    }
    // The path is copied into the callback, since the caller's string may be gone when the load
    // ends.
    Hexling::Core::VuAssetLoader::LoadAssetAsync<Engine::Sprite>(path, [path, deliver = std::move(deliver)](std::shared_ptr<Engine::Sprite> sprite) {
        if (!sprite) WarnMissingOnce(path);
        if (deliver) deliver(std::move(sprite));
    });
}

void SetSprite(const Engine::Ref<Engine::UI::Image>& image, const std::shared_ptr<Engine::Sprite>& sprite) {
    if (auto* shown = image.Get(); shown && sprite) shown->setSprite(sprite);
}

Engine::SceneObject* Instantiate(const std::string& prefabPath, Engine::SceneObject* parent, std::string_view owner) {
    if (parent == nullptr || parent->destroyed()) return nullptr;
    // An empty path is not looked up; it joins the missing-template case below and is logged with
    // the owner's name.
    auto prototype = prefabPath.empty() ? nullptr : Engine::Resources::Load<Engine::Prototype>(prefabPath);
    if (!prototype) {
        Hexling::Core::VuLogger::LogError("UI", "[" + std::string(owner) + "] No template \"" + prefabPath + "\"");
        return nullptr;
    }
    auto* made = prototype->Instantiate(parent);
    if (made) made->SetParent(parent, false);
    return made;
}

}  // namespace Zeph::UiTools
