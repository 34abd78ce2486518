/*
 * Looks up managers, names and pictures on behalf of the inbox's screens and keeps no state of its
 * own between calls. The plain queries ask the managers afresh each time and answer false when the
 * manager or client is absent. The sprite loader is a routine: it waits for a bundle up to a time
 * limit, cuts the sprite out of the bundle's sheet, falls back to the built-in resources, and
 * hands the result to a callback because a routine has no return value.
 */
#include "liveops/ui/InboxTools.h"

#include <span>

#include <nlohmann/json.hpp>

#include "backend/client/VuPlayFabClient.h"
#include "content/bundles/VuAssetBundleManager.h"
#include "core/assets/VuAssetLoader.h"
#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "engine/frame/Time.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "rewards/gachapon/GachaponMetaData.h"
#include "rewards/ui/UiTools.h"
#include "shop/offers/VuOfferDebugButtons.h"
#include "ui/manager/VuUIManager.h"

namespace Zeph::InboxTools {

bool IsRegistered(const std::string& prototypeID) {
    auto manager = Pemble::Unity::UI::VuUIManager::Get();
    if (!manager) return false;
    for (const auto& data : manager->registeredEntities())
        if (data.id == prototypeID) return true;
    return false;
}

bool IsLoggedIn() {
    auto client = Hexling::Unity::VuPlayFabClient::last();
    return client && client->isLoggedIn();
}

std::string PoolName(const Pemble::Unity::Gachapon::VuGachaponPool& pool) {
    if (const auto key = GachaponExtensions::GetNameLocalizationKey(pool); key && UiTools::HasKey(*key)) return UiTools::Translate(*key);
    return GachaponExtensions::GetText(pool.metadata, "label").value_or(pool.id);
}

namespace {

std::shared_ptr<Engine::Sprite> FromBundle(Pemble::Unity::VuManagedAssetBundle& bundle, const std::string& spriteID) {
    const auto picture = bundle.LoadAsset(bundle.ID());
    const auto sidecar = bundle.LoadAsset(bundle.ID() + std::string(Engine::SpriteAtlas::kSidecarExtension));
    if (!picture) return nullptr;
    std::string error;
    const auto texture = Engine::Texture::LoadFromMemory(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(picture->bytes.data()), picture->bytes.size()), &error);
    if (!texture) return nullptr;
    // Parsing with exceptions switched off turns a malformed sidecar into a discarded JSON value
    // instead of a throw, and a bundle without a sidecar passes a null value on.
    const auto sidecarJson = sidecar ? nlohmann::json::parse(sidecar->bytes, nullptr, false) : nlohmann::json();
    const auto atlas = Engine::SpriteAtlas::FromSidecar(bundle.ID(), texture, sidecarJson);
    return atlas ? atlas->GetSprite(spriteID) : nullptr;
}

std::shared_ptr<Engine::Sprite> FromResources(const std::string& spriteID) {
    if (spriteID.empty()) return nullptr;
    // A name that already carries the atlas delimiter is complete and goes straight to the sheet
    // lookup. A bare name is tried as an asset path first and only then gets the built-in sheet
    // appended.
    if (spriteID.find(Engine::Sprite::kAtlasDelimiter) != std::string::npos) return UiTools::LoadSprite(spriteID);
    if (auto direct = Hexling::Core::VuAssetLoader::LoadAsset<Engine::Sprite>(spriteID)) return direct;
    return UiTools::LoadSprite(spriteID + Engine::Sprite::kAtlasDelimiter + BUILT_IN_SHEET);
}

}  // namespace

// The strings are taken by value so that they live in the routine's frame across the wait.
Engine::Routine LoadSpriteFromBundleOrResources(std::string spriteID, std::string bundleID,
                                                std::function<void(std::shared_ptr<Engine::Sprite>)> deliver) {
    std::shared_ptr<Engine::Sprite> sprite;
    auto bundles = Pemble::Unity::VuAssetBundleManager::Get();
    if (!bundleID.empty() && bundles) {
        // Both cells are shared with the callback, which may still run after the time-out, when
        // this routine's locals are gone. The separate flag tells "answered with no bundle" from
        // "not answered yet"; only the latter logs the warning.
        auto answer = std::make_shared<std::shared_ptr<Pemble::Unity::VuManagedAssetBundle>>();
        auto answered = std::make_shared<bool>(false);
        Pemble::Unity::VuAssetBundleManager::StartCoroutine(bundles->GetManagedAssetBundleAsync(
            bundleID,
            [answer, answered](std::shared_ptr<Pemble::Unity::VuManagedAssetBundle> loaded) {
                *answer = std::move(loaded);
                *answered = true;
            },
            true, true));
        const float until = Engine::Time::realtimeSinceStartup() + BUNDLE_TIMEOUT_SECONDS;
        auto wait = Engine::WaitUntil([answered, until] { return *answered || Engine::Time::realtimeSinceStartup() >= until; });
        // The answer may already have come while the request was being started, and then no wait
        // is needed.
        if (!*answered) co_yield wait;
        if (*answer && (*answer)->IsLoaded()) sprite = FromBundle(**answer, spriteID);
        if (!*answered)
            Hexling::Core::VuLogger::LogWarning("UI", "[InboxTools] The bundle \"" + bundleID + "\" did not come in time; the built-in picture is used");
    }
    if (!sprite) sprite = FromResources(spriteID);
    if (deliver) deliver(std::move(sprite));
}

void AddDebugButton(const std::string& category, const std::string& label, std::function<void()> action) {
    if (Hexling::Core::HexlingConstants::isProductionBuild) return;
    if (auto* buttons = Hexling::Unity::Store::IDebugButtons::seam().get()) buttons->AddGeneralButton(category, label, std::move(action));
}

}  // namespace Zeph::InboxTools
