// CharacterManager: card and paragon pictures.
//
//   1. Where loads run, and the quality variant
//   2. The cached picture load (shared loads, the time-out, decoding, the built-in fallback)
//   3. The picture kinds
//   4. Immediate pictures: frames, avatars, paragon portraits
//   5. Releasing and unloading
//   6. The high-quality download offer

#include <algorithm>
#include <span>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "cards/CardModelSeams.h"
#include "cards/CharacterManager.h"
#include "cards/ParagonData.h"
#include "content/bundles/VuAssetBundleManager.h"
#include "content/bundles/VuManagedAssetBundle.h"
#include "content/sideloader/VuSideloader.h"
#include "core/assets/VuAssetLoader.h"
#include "core/base/VuLogger.h"
#include "core/loader/HexlingLoader.h"
#include "core/math/VuRandomizer.h"
#include "core/localization/ILocalizer.h"
#include "core/text/VuTextTools.h"
#include "engine/frame/Runtime.h"
#include "engine/frame/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "rules/tuning/VuStaticVariables.h"
#include "ui/manager/VuUIHandle.h"
#include "ui/manager/VuUIManager.h"
#include "ui/manager/VuUISimpleDialogs.h"

namespace Zeph {

using Hexling::Core::HashedString;
using Hexling::Core::VuLogger;
using Pemble::Unity::VuAssetBundleManager;
using Pemble::Unity::VuManagedAssetBundle;

// Everyone waiting for one picture.
struct CharacterManager::PendingArt {
    // The cache's address together with the text from PendingKey. FinishArt uses it to find this
    // load's entry in m_pendingArt, so it must equal the key the entry was stored under.
    std::pair<const SpriteCache*, std::string> key;
    std::vector<SpriteCallback> callbacks;
    // Set by the first FinishArt call, which makes later calls for the same load do nothing.
    bool answered = false;
};

namespace {

constexpr const char* kBundleCategory = "Asset Bundles";

// Routines of the catalogue run on the loader's object; without a loader (tools, tests) on the runtime.
Engine::RoutineHandle RunArtRoutine(Engine::Routine routine) {
    // An empty handle means there was nowhere to run the routine. Callers test for it, because
    // waiting on such a routine would last until the time-out.
    if (Hexling::Unity::HexlingLoader::Get()) return Hexling::Core::VuPlainModuleBase::StartCoroutine(std::move(routine));
    if (auto* runtime = Engine::Runtime::Current()) return runtime->StartRoutine(std::move(routine), "CharacterManager.Art");
    return {};
}

// A null sprite is a valid answer and means there is no picture. Standard exceptions from a
// callback are logged here, so one failing caller does not keep the other waiting callers from
// their answer.
void Answer(const CharacterManager::SpriteCallback& callback, const std::shared_ptr<Engine::Sprite>& sprite) {
    if (!callback) return;
    try {
        callback(sprite);
    } catch (const std::exception& failure) {
        VuLogger::LogException(failure);
    }
}

// The line breaks keep the parts apart: without them "ab" + "c" and "a" + "bc" would give the same
// key. The lookup id belongs to the key because a load stores its picture under one id, so the
// same art wanted under two ids runs as two loads.
std::string PendingKey(const std::string& bundleID, const std::string& assetID, const std::string& subAssetID,
                       const std::optional<HashedString>& lookupID) {
    return bundleID + '\n' + assetID + '\n' + subAssetID + '\n' + (lookupID ? lookupID->ToString() : std::string());
}

std::shared_ptr<Engine::Texture> DecodeTexture(const Engine::BundledAsset& asset) {
    std::string error;
    auto texture = Engine::Texture::LoadFromMemory(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(asset.bytes.data()), asset.bytes.size()), &error);
    if (!texture)
        VuLogger::LogWarningFormat(kBundleCategory, "[CharacterManager] The picture \"{0}\" does not decode: {1}", asset.name, error);
    return texture;
}

}  // namespace

// ---- 1. where loads run, and the quality variant ---------------------------------------------

std::string CharacterManager::CardPackVariantFor(Engine::RuntimePlatform platform, bool astc6x6, int memoryMegabytes) {
    // With ASTC 6x6, 3000 MB gives "hd" and 2999 MB gives "sd". Without it, even 4000 MB gives
    // "sd". At 1999 MB or less the fallback variant is used either way.
    if (platform == Engine::RuntimePlatform::Android) {
        if (astc6x6 && memoryMegabytes >= 3000) return "hd";
        if (memoryMegabytes > 1999) return "sd";
        return FALLBACK_VARIANT;
    }
    // There is no "sd" step here: 2000 MB with ASTC 6x6 gives "hd", and anything less gives the
    // fallback variant.
    if (platform == Engine::RuntimePlatform::IPhonePlayer) return astc6x6 && memoryMegabytes > 1999 ? "hd" : FALLBACK_VARIANT;
    return "hd";
}

std::string CharacterManager::cardPackVariant() {
    return CardPackVariantFor(Engine::Application::platform(), Engine::SystemInfo::SupportsAstc6x6(), Engine::SystemInfo::systemMemorySize());
}

// ---- 2. the cached picture load ----------------------------------------------------------

void CharacterManager::GetOrLoadManagedSprite(const std::string& bundleID, const std::string& assetID, const std::string& subAssetID,
                                              const std::optional<HashedString>& lookupID, SpriteCache* cache, SpriteCallback callback,
                                              bool skipSideloaderCache) {
    // On a hit the callback runs before this function returns, so callers must be ready for an
    // immediate answer. An entry whose sprite was reset by UnloadManagedSprites counts as a miss
    // and is loaded again.
    if (lookupID && cache) {
        if (auto found = cache->find(*lookupID); found != cache->end() && found->second.sprite) {
            Answer(callback, found->second.sprite);
            return;
        }
        if (bundleID.empty() || assetID.empty()) {
            Answer(callback, nullptr);
            return;
        }
    }
    // A request for a picture already on its way waits for that load instead of starting another.
    const auto key = std::make_pair(static_cast<const SpriteCache*>(cache), PendingKey(bundleID, assetID, subAssetID, lookupID));
    // skipSideloaderCache is not part of the key, so a request that joins a running load takes
    // that load's setting. Card images and previews still stay apart, because their cache
    // addresses differ.
    if (auto waiting = m_pendingArt.find(key); waiting != m_pendingArt.end()) {
        waiting->second->callbacks.push_back(std::move(callback));
        return;
    }
    auto pending = std::make_shared<PendingArt>();
    pending->key = key;
    pending->callbacks.push_back(std::move(callback));
    // The entry must be in the map before the routine starts. A load that ends during
    // RunArtRoutine then finds and erases it in FinishArt; stored afterwards, it would stay behind
    // and later requests would join a load that has already answered.
    m_pendingArt[key] = pending;
    ++m_artLoadsStarted;
    auto handle = RunArtRoutine(LoadManagedSprite(bundleID, assetID, subAssetID, lookupID, cache, skipSideloaderCache, pending));
    if (!handle && !pending->answered) FinishArt(pending, nullptr);   // nowhere to run: answer none rather than never
}

// The strings and the id are taken by value because the coroutine goes on after the caller's
// references are gone. The cache stays a raw pointer to a member of the manager, so the manager
// must outlive the routine.
Engine::Routine CharacterManager::LoadManagedSprite(std::string bundleID, std::string assetID, std::string subAssetID,
                                                    std::optional<HashedString> lookupID, SpriteCache* cache, bool skipSideloaderCache,
                                                    std::shared_ptr<PendingArt> pending) {
    // One deadline covers both bundle attempts and the asset load, so a slow first attempt leaves
    // less time for the rest.
    const float deadline = Engine::Time::realtimeSinceStartup() + ART_LOAD_TIMEOUT_SECONDS;
    auto timedOut = [deadline] { return Engine::Time::realtimeSinceStartup() >= deadline; };
    std::shared_ptr<VuManagedAssetBundle> managed;
    bool allowCache = !skipSideloaderCache;
    // An ordinary load makes one attempt. A load that skips the sideloader cache may make two, the
    // first with allowCache false and the second with it true.
    for (int attempt = 0; attempt < 2 && !managed && !timedOut(); ++attempt) {
        // Two levels of empty: no outer value means nothing has arrived yet, while a null pointer
        // inside means the request ended without a bundle. The state is shared with the callback,
        // which may still fire after this routine has timed out and gone on.
        auto answer = std::make_shared<std::optional<std::shared_ptr<VuManagedAssetBundle>>>();
        auto deliver = [answer](std::shared_ptr<VuManagedAssetBundle> loaded) {
            // The first delivery counts; a repeated one must not replace a bundle already taken.
            if (!answer->has_value()) *answer = std::move(loaded);
        };
        Engine::RoutineHandle request;
        if (bundleOpener) {
            request = RunArtRoutine(bundleOpener(bundleID, allowCache, deliver));
        } else if (auto bundles = VuAssetBundleManager::Get()) {
            request = RunArtRoutine(bundles->GetManagedAssetBundleAsync(bundleID, deliver, allowCache, true));
        } else {
            break;
        }
        // The request neither started nor answered, so waiting would just use up the time-out.
        if (!request && !answer->has_value()) break;
        Engine::WaitUntil arrived([answer, timedOut] { return answer->has_value() || timedOut(); });
        // A request that answered while it was being started needs no wait, so the yield is
        // skipped.
        if (!answer->has_value()) co_yield arrived;
        if (answer->has_value()) managed = **answer;
        // A bundle that is handed over but not loaded is treated like a missing one, which lets a
        // preview go on to its second attempt.
        if (managed && !managed->IsLoaded()) managed.reset();
        // For a preview whose first attempt finds nothing, skipSideloaderCache is true and
        // allowCache is still false, so the loop goes on. After the second attempt allowCache is
        // true and the loop ends here.
        if (managed || !skipSideloaderCache || allowCache) break;
        allowCache = true;   // a preview the game does not carry comes from the downloaded copy
    }
    std::shared_ptr<Engine::Sprite> sprite;
    if (managed && !timedOut()) {
        auto asset = std::make_shared<std::optional<std::shared_ptr<Engine::BundledAsset>>>();
        // The delivered asset just signals that the load is complete. DecodeSprite then fetches
        // the picture from the bundle again by name, along with its sidecar.
        auto load = RunArtRoutine(managed->LoadAssetAsync(assetID, [asset](std::shared_ptr<Engine::BundledAsset> loaded, const auto*) {
            *asset = std::move(loaded);
        }, !subAssetID.empty()));
        Engine::WaitUntil loaded([asset, timedOut] { return asset->has_value() || timedOut(); });
        if (load && !asset->has_value()) co_yield loaded;
        if (asset->has_value() && **asset) sprite = DecodeSprite(*managed, assetID, subAssetID);
    }
    // Logged before the built-in sheet is tried, so a time-out is reported even when the player
    // still gets a picture. A load that passed the deadline but did produce a sprite is not
    // reported.
    if (timedOut() && !sprite)
        VuLogger::LogErrorFormat(kBundleCategory, "[CharacterManager] The picture \"{0}\" of the bundle \"{1}\" did not arrive within {2} s",
                                 assetID, bundleID, std::to_string(static_cast<int>(ART_LOAD_TIMEOUT_SECONDS)));
    // Card pictures the bundles do not deliver come from the portrait sheet built into the game.
    if (!sprite && lookupID && (cache == &cardImages || cache == &cardPreviewImages)) {
        sprite = Hexling::Core::VuAssetLoader::LoadAsset<Engine::Sprite>(lookupID->ToString() + "@" + BUILT_IN_CARD_PORTRAITS);
        // The substitute does not come from the bundle, so its cache entry must not name one.
        // UnloadManagedSprites passes over entries without a bundle, and the built-in picture
        // stays cached.
        managed.reset();
    }
    // Failures are not stored, so the next request tries again. The entry keeps the bundle beside
    // the sprite because UnloadManagedSprites needs it to decide what may go. Storing comes before
    // FinishArt, so a callback that asks for the same picture again gets a cache hit.
    if (sprite && lookupID && cache) (*cache)[*lookupID] = BundledSprite{sprite, managed};
    FinishArt(pending, sprite);
}

// Picks the best picture there is: the named sub-picture, else the sheet's main picture, else the
// whole texture. A missing sub-picture therefore still yields a sprite, and a caller that needs
// the exact one must compare its name, as LoadCardPortraitImage does.
std::shared_ptr<Engine::Sprite> CharacterManager::DecodeSprite(VuManagedAssetBundle& bundle, const std::string& assetID,
                                                               const std::string& subAssetID) {
    const auto picture = bundle.LoadAsset(assetID);
    if (!picture || picture->bytes.empty()) return nullptr;
    auto texture = DecodeTexture(*picture);
    if (!texture) return nullptr;
    ++m_artDecodes;
    auto whole = Engine::Sprite::Create(texture);
    // The whole picture takes the asset's name, which lets LoadCardPortraitImage tell it from a
    // card's own sprite.
    whole->name = assetID;
    // A sheet's pictures are named in its sidecar, carried beside it in the bundle; its main
    // picture is the one named like the asset (the whole picture when none is).
    const auto sidecar = bundle.LoadAsset(assetID + std::string(Engine::SpriteAtlas::kSidecarExtension));
    // Without a sidecar there are no named parts, so a requested sub-picture name is ignored and
    // the whole picture is returned.
    if (!sidecar) return whole;
    // Exceptions are turned off for the parse, so malformed text gives a discarded document
    // instead of a throw that would end the load before its callers are answered. A null atlas is
    // handled below by using the whole picture.
    const auto document = nlohmann::json::parse(sidecar->bytes, nullptr, false);
    const auto atlas = Engine::SpriteAtlas::FromSidecar(assetID, texture, document);
    auto main = atlas ? atlas->GetSprite(assetID) : nullptr;
    if (!main) main = whole;
    if (subAssetID.empty()) return main;
    auto named = atlas ? atlas->GetSprite(subAssetID) : nullptr;
    return named ? named : main;
}

// Ends a load once: the entry leaves the map first, then the callers are answered in the order
// they asked. A callback may request the same picture again, and with the entry gone that starts a
// fresh load instead of joining this finished one.
void CharacterManager::FinishArt(const std::shared_ptr<PendingArt>& pending, const std::shared_ptr<Engine::Sprite>& sprite) {
    if (!pending || pending->answered) return;
    pending->answered = true;
    // The stored pointer is compared as well as the key, so a finished load cannot erase a newer
    // load registered under the same key.
    if (auto found = m_pendingArt.find(pending->key); found != m_pendingArt.end() && found->second == pending) m_pendingArt.erase(found);
    const auto callbacks = std::move(pending->callbacks);
    for (const auto& callback : callbacks) Answer(callback, sprite);
}

// ---- 3. the picture kinds ----------------------------------------------------------------

void CharacterManager::LoadCardImage(const CardData& cardData, SpriteCallback callback) {
    // The picture is cached under the card's id, not the image's name, so two cards that share art
    // have separate entries.
    GetOrLoadManagedSprite(cardData.cardImageAssetBundleID, cardData.imageSubAssetID, {}, HashedString(cardData.id), &cardImages,
                           std::move(callback), false);
}

void CharacterManager::LoadCardPreviewImage(const CardData& cardData, SpriteCallback callback) {
    // On the fallback variant a preview is the ordinary card image and is kept in cardImages, so
    // the preview cache is not filled from here.
    if (cardPackVariant() == FALLBACK_VARIANT) {
        LoadCardImage(cardData, std::move(callback));
        return;
    }
    // The last argument asks for the bundle without the sideloader cache first; LoadManagedSprite
    // allows that cache on its second attempt.
    GetOrLoadManagedSprite(cardData.cardImageAssetBundleID, cardData.imageSubAssetID, {}, HashedString(cardData.id), &cardPreviewImages,
                           std::move(callback), true);
}

void CharacterManager::LoadCardPortraitImage(const CardData& cardData, SpriteCallback callback) {
    // With no lookup id and no cache, the result is not kept: requests made while a load is
    // running share it, but a later one loads and decodes again. If the atlas lacks the card's
    // sprite, DecodeSprite returns its main picture, whose name differs from the id, and the
    // caller gets null.
    GetOrLoadManagedSprite(CARD_PORTRAITS_BUNDLE, CARD_PORTRAITS_ATLAS, cardData.id, std::nullopt, nullptr,
                           [callback = std::move(callback), id = cardData.id](std::shared_ptr<Engine::Sprite> sprite) {
                               // The atlas's whole picture is not a portrait: only the card's own sprite counts.
                               Answer(callback, sprite && sprite->name == id ? sprite : nullptr);
                           },
                           false);
}

void CharacterManager::LoadParagonImage(const ParagonView& view, SpriteCallback callback) {
    const auto& skin = view.skinData();
    // The same name serves as asset and sub-picture. The result is cached by view id, and as the
    // other paragon kinds use the same id, each kind needs its own cache.
    GetOrLoadManagedSprite(skin.paragonImageAssetBundleID, skin.fullImageID, skin.fullImageID, view.viewID(), &paragonImages,
                           std::move(callback), false);
}

void CharacterManager::LoadParagonIcon(const ParagonView& view, SpriteCallback callback) {
    const auto& skin = view.skinData();
    // The icon is a named part of the full image's sheet. If the sheet has no such part, the main
    // picture is delivered in its place.
    GetOrLoadManagedSprite(skin.paragonImageAssetBundleID, skin.fullImageID, skin.iconImageID, view.viewID(), &paragonIcons,
                           std::move(callback), false);
}

void CharacterManager::LoadParagonRank(const ParagonView& view, SpriteCallback callback) {
    const auto& skin = view.skinData();
    // Despite its name, paragonRankAssetBundleID is passed as the asset inside the paragon image
    // bundle. The card id "abc" asks that sheet for the part "abc_rank".
    GetOrLoadManagedSprite(skin.paragonImageAssetBundleID, skin.paragonRankAssetBundleID, view.cardData().id + "_rank", view.viewID(),
                           &paragonRankImages, std::move(callback), false);
}

void CharacterManager::LoadParagonSquare(const ParagonView& view, SpriteCallback callback) {
    const auto& skin = view.skinData();
    // Uses the same sheet as LoadParagonRank with another suffix. The two requests have different
    // keys, so the sheet is decoded separately for each.
    GetOrLoadManagedSprite(skin.paragonImageAssetBundleID, skin.paragonRankAssetBundleID, view.cardData().id + "_square", view.viewID(),
                           &paragonSquareImages, std::move(callback), false);
}

void CharacterManager::LoadParagonSliderImage(const ParagonView& view, SpriteCallback callback) {
    const auto& skin = view.skinData();
    GetOrLoadManagedSprite(skin.paragonImageAssetBundleID, skin.paragonSlider, {}, view.viewID(), &paragonSliderImages,
                           std::move(callback), false);
}

void CharacterManager::LoadParagonShardImage(const ParagonView& view, SpriteCallback callback) {
    // The bundle is a fixed one, not the skin's own; the skin just names the picture within it.
    GetOrLoadManagedSprite(PARAGON_SHARD_ASSET_PATH, view.skinData().paragonShard, {}, view.viewID(), &paragonShardImages,
                           std::move(callback), false);
}

void CharacterManager::LoadParagonOfferImage(const ParagonView& view, SpriteCallback callback) {
    const auto& skin = view.skinData();
    GetOrLoadManagedSprite(skin.paragonImageAssetBundleID, skin.fullImageID, view.cardData().id + "_offer", view.viewID(),
                           &paragonOfferImages, std::move(callback), false);
}

// ---- 4. immediate pictures ---------------------------------------------------------------

std::shared_ptr<Engine::Sprite> CharacterManager::LoadCardBorder(Rarity rarity) const {
    // The border's name is joined with the atlas path as "name@atlas", for example "card_blue" for
    // a rare card. A rarity outside the four listed has no border and gives null.
    const char* name = nullptr;
    switch (rarity) {
    case Rarity::common: name = "card_green"; break;
    case Rarity::rare: name = "card_blue"; break;
    case Rarity::epic: name = "card_purple"; break;
    case Rarity::legendary: name = "card_orange"; break;
    default: return nullptr;
    }
    return Hexling::Core::VuAssetLoader::LoadAsset<Engine::Sprite>(std::string(name) + "@" + CARD_ATLAS_ASSET_PATH);
}

// An empty id picks a random usable avatar, and an unknown id is replaced by the "fallbackAvatar"
// variable. If the static variables do not exist yet, the unknown id is tried as it stands; if the
// variable is not set, the result is null.
std::shared_ptr<Engine::Sprite> CharacterManager::LoadPlayerAvatar(const std::string& id) const {
    std::string chosen = id;
    if (chosen.empty()) {
        const auto usable = GetAllUsableAvatars();
        if (usable.empty()) return nullptr;
        // The index must stay below usable.size(), so this depends on Range leaving out its upper
        // bound. The empty list has to be ruled out first.
        chosen = usable[static_cast<std::size_t>(
                            Hexling::Core::Math::VuRandomizer::Range(std::int32_t{0}, static_cast<std::int32_t>(usable.size())))]
                     ->id;
    } else {
        // Checked against the full list, not the usable one, so a known avatar that is not
        // currently usable is still shown.
        const auto all = GetAllPlayerAvatars();
        const bool known = std::any_of(all.begin(), all.end(), [&](const PlayerAvatar* avatar) { return avatar->id == chosen; });
        if (!known && Pemble::Core::VuStaticVariables::exists())
            chosen = (*Pemble::Core::VuStaticVariables::instance()).GetString("fallbackAvatar").value_or(std::string());
    }
    if (chosen.empty()) return nullptr;
    return Hexling::Core::VuAssetLoader::LoadAsset<Engine::Sprite>(chosen + "@" + PLAYER_AVATAR_ATLAS_ASSET_PATH);
}

std::shared_ptr<Engine::Sprite> CharacterManager::LoadParagonPortrait(const std::string& id) const {
    return Hexling::Core::VuAssetLoader::LoadAsset<Engine::Sprite>(id + "@" + PARAGON_PORTRAIT_ATLAS_PATH);
}

// ---- 5. releasing and unloading ----------------------------------------------------------

void CharacterManager::ReleaseCardImages() {
    // The references go first, so that the sweep after it can find the pictures unused. Sprites
    // still held elsewhere stay alive, and loads under way are not cancelled and will fill the
    // cache again.
    cardImages.clear();
    Engine::Resources::UnloadUnusedAssets();
}

// Works in three steps: gather what must stay, find the bundles those pictures need, then unload
// the chosen kinds. The second step must be complete before the first bundle goes, because several
// kinds can draw from one bundle.
void CharacterManager::UnloadManagedSprites(bool includeCardImages, bool includeParagonImages, bool includeParagonSliders,
                                            bool includeParagonShards, bool includeParagonRanks, bool includeParagonSquares,
                                            bool includeAvatars, const IdList* cardsToIgnore, const IdList* paragonsToIgnore) {
    std::unordered_set<HashedString> excludedCards;
    // Cards of the deck in use are kept whatever the caller passes; cardsToIgnore just adds to
    // them.
    for (const auto& id : CardModelSeams::DeckInUseCardIDs()) excludedCards.insert(HashedString(id));
    if (cardsToIgnore) excludedCards.insert(cardsToIgnore->begin(), cardsToIgnore->end());
    std::unordered_set<HashedString> excludedViews;
    if (paragonsToIgnore) excludedViews.insert(paragonsToIgnore->begin(), paragonsToIgnore->end());
    // Holds sprite addresses, so a kept picture is also recognised when another entry, under
    // another id, shares the same sprite.
    std::unordered_set<const Engine::Sprite*> excludedSprites;
    for (const SpriteCache* cache : {&paragonImages, &paragonSliderImages, &paragonShardImages, &paragonRankImages, &paragonSquareImages})
        for (const auto& [id, entry] : *cache)
            if (entry.sprite && excludedViews.contains(id)) excludedSprites.insert(entry.sprite.get());

    // A bundle that a kept picture still draws from stays loaded, whichever entry asks to unload it.
    std::unordered_set<const VuManagedAssetBundle*> keptBundles;
    // This covers caches the caller did not ask to unload. A skin's full image, icon and rank name
    // the same bundle, so unloading ranks alone could otherwise take the bundle from a kept full
    // image. Previews are not gathered here and do not hold a bundle by themselves.
    auto keep = [&](const SpriteCache& cache, const std::unordered_set<HashedString>& excluded) {
        for (const auto& [id, entry] : cache)
            if (entry.sprite && entry.bundle && (excluded.contains(id) || excludedSprites.contains(entry.sprite.get())))
                keptBundles.insert(entry.bundle.get());
    };
    keep(cardImages, excludedCards);
    for (const SpriteCache* cache : {&paragonImages, &paragonIcons, &paragonOfferImages, &paragonSliderImages, &paragonShardImages,
                                     &paragonRankImages, &paragonSquareImages})
        keep(*cache, excludedViews);

    auto unload = [&](SpriteCache& cache, const std::unordered_set<HashedString>* excluded) {
        for (auto& [id, entry] : cache) {
            if (excluded && excluded->contains(id)) continue;
            if (entry.sprite && excludedSprites.contains(entry.sprite.get())) continue;
            // Entries without a bundle, such as portraits from the built-in sheet, are passed over
            // and keep their sprite.
            if (!entry.bundle || !entry.bundle->IsLoaded() || keptBundles.contains(entry.bundle.get())) continue;
            // The sprite is dropped only if the bundle really went. The entry stays in the map
            // without a picture, which GetOrLoadManagedSprite treats as a miss.
            if (entry.bundle->Unload(true)) entry.sprite.reset();
        }
        // Entries whose bundle went with another entry lose their picture too; the next request loads it again.
        for (auto& [id, entry] : cache)
            if (entry.bundle && !entry.bundle->IsLoaded() && (!excluded || !excluded->contains(id))) entry.sprite.reset();
    };
    if (includeCardImages) {
        VuLogger::Log(kBundleCategory, "Unloading card images");
        unload(cardImages, &excludedCards);
        // Previews have no exclusions, so even those of the deck in use go, unless a kept picture
        // holds their bundle.
        unload(cardPreviewImages, nullptr);
    }
    if (includeParagonImages) {
        VuLogger::Log(kBundleCategory, "Unloading paragon images");
        unload(paragonImages, &excludedViews);
        unload(paragonIcons, &excludedViews);
        unload(paragonOfferImages, &excludedViews);
    }
    if (includeParagonSliders) {
        VuLogger::Log(kBundleCategory, "Unloading paragon slider images");
        unload(paragonSliderImages, &excludedViews);
    }
    if (includeParagonShards) {
        VuLogger::Log(kBundleCategory, "Unloading paragon shard images");
        unload(paragonShardImages, &excludedViews);
    }
    if (includeParagonRanks) {
        VuLogger::Log(kBundleCategory, "Unloading paragon rank images");
        unload(paragonRankImages, &excludedViews);
    }
    if (includeParagonSquares) {
        VuLogger::Log(kBundleCategory, "Unloading paragon square images");
        unload(paragonSquareImages, &excludedViews);
    }
    if (includeAvatars) {
        VuLogger::Log(kBundleCategory, "Unloading avatar images");
        // LoadPlayerAvatar takes avatars from an atlas through VuAssetLoader and fills no cache
        // here, so the flag can do no more than log.
        VuLogger::LogError(kBundleCategory, "Avatar images are not asset bundled and therefore cannot be unloaded");
    }
}

// ---- 6. the high-quality download offer --------------------------------------------------

void CharacterManager::CheckForBundles() { RunArtRoutine(CheckForBundlesRoutine()); }

// Adds up the outstanding downloads for this device's variant, asks the player once, and then
// either starts them or remembers the refusal. It ends early without a sideloader, a UI manager or
// a dialog.
Engine::Routine CharacterManager::CheckForBundlesRoutine() {
    using Pemble::Unity::Sideloading::SLAssetState;
    using Pemble::Unity::Sideloading::VuSideloader;
    const std::string variant = cardPackVariant();
    VuLogger::Log("[CharacterManager] Quality variant is " + variant);
    auto* sideloader = VuSideloader::Get();
    if (!sideloader) co_return;
    int count = 0;
    std::int64_t total = 0;
    for (const auto& context : sideloader->GetAssetContexts(SLAssetState::NeedsDownload)) {
        // Files of other quality variants are neither counted nor offered, so the size shown
        // matches what this device would fetch.
        if (!context || context->metaData.variation != variant) continue;
        ++count;
        total += context->metaData.approximateFileSizeBytes;
        VuLogger::LogFormat("Sideloading", "[CharacterManager] File needs downloading \"{0}\" (variant: {1}, size: {2})",
                            context->metaData.idText(), variant, std::to_string(context->metaData.approximateFileSizeBytes));
    }
    // The mere presence of the key suppresses the offer, whatever its value. The test comes after
    // the loop, so the outstanding files are logged even for a player who declined.
    if (count == 0 || Engine::PlayerPrefs::HasKey(PLAYERPREFS_CANCELED_DOWNLOAD_KEY)) co_return;
    auto manager = Pemble::Unity::UI::VuUIManager::Get();
    auto localizer = Hexling::Core::VuTextTools::localizer;
    if (!manager) co_return;
    Hexling::Core::EventParamsInfo arguments;
    const auto translate = [&](const std::string& key, const Hexling::Core::Localization::ILocalizer::Numbers& numbers) {
        // Without a localizer the key itself becomes the text, so the dialog can still open.
        return localizer ? localizer->Translate(key, {}, numbers) : key;
    };
    arguments.Set("title", translate("download_assets_prompt_title", {}));
    // Bytes become megabytes of 1048576 bytes: 52428800 gives 50. The cast to double keeps
    // fractions, so 1572864 gives 1.5.
    arguments.Set("description", translate("download_assets_prompt_desc", {{"megabytes", static_cast<double>(total) / 1048576.0}}));
    auto handle = manager->Spawn<Pemble::Unity::UI::VuUISimpleYesNo>("ui_simple_yesno_popup", arguments);
    if (!handle) co_return;
    bool answeredYes = false;
    while (handle->isAlive()) {
        // The result is copied on each frame because the dialog can no longer be read once it is
        // gone. The last value seen counts, and a dialog that closes without a yes counts as a no.
        if (const auto* dialog = handle->entity()) answeredYes = dialog->result;
        auto frame = Engine::WaitForNextFrame{};
        co_yield frame;
    }
    CardModelSeams::MarkHQDialogSeen();
    if (answeredYes) {
        // The list is fetched again because it may have changed while the dialog was open. The
        // variant is still the one the offer was made for.
        for (const auto& context : sideloader->GetAssetContexts(SLAssetState::NeedsDownload)) {
            if (!context || context->metaData.variation != variant) continue;
            sideloader->StartOptionalDownload(context);
            VuLogger::Log("Starting download of " + context->metaData.idText());
        }
    } else {
        // From now on the HasKey test above ends the routine before the dialog. Accepting does not
        // set the key, so files still missing later can be offered again.
        Engine::PlayerPrefs::SetInt(PLAYERPREFS_CANCELED_DOWNLOAD_KEY, 1);
    }
}

}  // namespace Zeph
