/*
 * Fetches pictures and box templates by name, trying an asset bundle before the game's own
 * resources. LoadSprite and LoadTemplate hand WithBundle a function that looks in the bundle and,
 * on a miss, calls the matching BuiltIn function. When no bundle request could start, the same
 * fallback runs before the load returns, so a caller has to be ready for an answer during its own
 * call. The answer itself may be null.
 */
#include "rewards/ui/RewardBundles.h"

#include <span>

#include <nlohmann/json.hpp>

#include "content/bundles/VuAssetBundleManager.h"
#include "content/bundles/VuManagedAssetBundle.h"
#include "core/base/VuLogger.h"
#include "core/loader/VuNonBehaviourSingletonModule.h"
#include "engine/render/Texture.h"
#include "engine/resources/AssetBundle.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TemplateFile.h"

namespace Zeph {

namespace {

using Pemble::Unity::VuAssetBundleManager;
using Pemble::Unity::VuManagedAssetBundle;

std::shared_ptr<Engine::Sprite> SpriteFromBundle(VuManagedAssetBundle* bundle, const std::string& name) {
    if (bundle == nullptr || name.empty()) return nullptr;
    auto asset = bundle->LoadAsset(name);
    if (!asset || asset->kind != "texture") return nullptr;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(asset->bytes.data());
    auto texture = Engine::Texture::LoadFromMemory(std::span<const std::uint8_t>(bytes, asset->bytes.size()));
    if (!texture) return nullptr;
    // The sprite covers the whole picture: a 256 by 128 texture gives the rect 0, 0, 256, 128.
    return std::make_shared<Engine::Sprite>(texture, Engine::Rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
                                            Engine::Vector2{0.5f, 0.5f}, Engine::SpriteBorder{}, name);
}

std::shared_ptr<Engine::Prototype> TemplateFromBundle(VuManagedAssetBundle* bundle, const std::string& bundleID, const std::string& name) {
    if (bundle == nullptr || name.empty()) return nullptr;
    auto asset = bundle->LoadAsset(name);
    if (!asset || asset->kind != "template") return nullptr;
    // With exceptions switched off by the last argument, broken JSON comes back as a discarded
    // value instead of a throw, and LoadTemplate can go on to the built-in template.
    auto document = nlohmann::json::parse(asset->bytes, nullptr, false);
    if (document.is_discarded()) {
        Hexling::Core::VuLogger::LogError("Asset Bundles", "[RewardBundles] The template \"" + name + "\" of the bundle \"" + bundleID + "\" is no JSON");
        return nullptr;
    }
    return Engine::TemplateFile::FromJson(bundleID + "/" + name, std::move(document), bundleID + ":" + name);
}

// Runs the bundle load on the loader's object; false when there is no loader.
bool WithBundle(const std::string& bundleID, std::function<void(std::shared_ptr<VuManagedAssetBundle>)> use) {
    auto manager = VuAssetBundleManager::Get();
    // An empty bundle ID counts as not started too, so content that names no bundle goes straight
    // to the built-in answer.
    if (!manager || bundleID.empty()) return false;
    auto handle = Hexling::Core::VuPlainModuleBase::StartCoroutine(manager->GetManagedAssetBundleAsync(bundleID, std::move(use), true, true));
    return handle.IsValid();
}

}  // namespace

std::shared_ptr<Engine::Sprite> RewardBundles::BuiltInSprite(const std::string& spriteName) {
    if (spriteName.empty()) return nullptr;
    // "coin" becomes "coin@Art/Rewards/RewardUI", while a name that already has an "@", such as
    // "coin@Art/Other", is loaded unchanged.
    const std::string path = spriteName.find('@') == std::string::npos ? spriteName + "@" + BUILT_IN_SHEET : spriteName;
    return Engine::Resources::Load<Engine::Sprite>(path);
}

std::shared_ptr<Engine::Prototype> RewardBundles::BuiltInTemplate(const std::string& templateName) {
    if (templateName.empty()) return nullptr;
    return Engine::Resources::Load<Engine::Prototype>(std::string(BUILT_IN_BOXES) + templateName);
}

void RewardBundles::LoadSprite(const std::string& bundleID, const std::string& spriteName, SpriteDelivery deliver) {
    // Both the bundle function and the line after WithBundle need the delivery. One shared copy
    // serves both; moving it into the first would leave the second empty.
    auto shared = std::make_shared<SpriteDelivery>(std::move(deliver));
    const bool started = WithBundle(bundleID, [shared, spriteName](std::shared_ptr<VuManagedAssetBundle> bundle) {
        auto sprite = SpriteFromBundle(bundle.get(), spriteName);
        if (!sprite) sprite = BuiltInSprite(spriteName);
        if (*shared) (*shared)(std::move(sprite));
    });
    if (!started && *shared) (*shared)(BuiltInSprite(spriteName));
}

void RewardBundles::LoadTemplate(const std::string& bundleID, const std::string& templateName, TemplateDelivery deliver) {
    auto shared = std::make_shared<TemplateDelivery>(std::move(deliver));
    const bool started = WithBundle(bundleID, [shared, bundleID, templateName](std::shared_ptr<VuManagedAssetBundle> bundle) {
        auto found = TemplateFromBundle(bundle.get(), bundleID, templateName);
        // Noted before the fallback fills `found`, as afterwards a built-in template could not be
        // told from a bundled one.
        const bool fromBundle = found != nullptr;
        if (!found) found = BuiltInTemplate(templateName);
        if (*shared) (*shared)(std::move(found), fromBundle);
    });
    if (!started && *shared) (*shared)(BuiltInTemplate(templateName), false);
}

}  // namespace Zeph
