/*
 * Connects the card catalogue and tag components to the interfaces the card widgets, front end and
 * player badge ask through. Three small adapters hold no state of their own and look the catalogue
 * up on every call, so they can be installed before it exists. Installing stores one subscription
 * per adapter beside the adapters, and releasing clears those subscriptions.
 */
#include "app/CardKitComposition.h"

#include "cards/CharacterManager.h"
#include "cards/ui/CardUiSeams.h"
#include "cards/ui/CardUiTemplates.h"
#include "core/base/HashedString.h"
#include "engine/object/Object.h"
#include "engine/scene/SceneObject.h"
#include "frontend/FrontendSeams.h"
#include "ui/debug/VuDebugger.h"
#include "frontend/mainscene/VuGameObjectTag.h"
#include "profile/ui/PlayerWidget.h"

namespace Zeph {

namespace {

class LookupTags final : public ICardLookupTags {
public:
    void AddTag(Engine::SceneObject& object, const std::string& tag) override { Pemble::Unity::GameObjectExtensions::AddTag(&object, tag); }
    // This destroys every tag component on the object, whether or not it was added through AddTag.
    void RemoveTags(Engine::SceneObject& object) override {
        for (auto* tag : object.GetComponents<Pemble::Unity::VuGameObjectTag>()) Engine::Object::Destroy(tag);
    }
};

// The range constructor converts each string to a hashed one, keeping order and duplicates.
std::vector<Hexling::Core::HashedString> Hashed(const std::vector<std::string>& ids) {
    return {ids.begin(), ids.end()};
}

class CatalogueArt final : public IFrontendCatalogueArt {
public:
    void UnloadManagedSprites(const UnloadFlags& flags, const std::vector<std::string>& cardsToIgnore,
                              const std::vector<std::string>& paragonsToIgnore) override {
        auto catalogue = CharacterManager::Get();
        if (!catalogue) return;
        // The call below takes these lists by address, so they are named locals that live until it
        // returns.
        const auto cards = Hashed(cardsToIgnore), paragons = Hashed(paragonsToIgnore);
        catalogue->UnloadManagedSprites(flags.cardImages, flags.paragonImages, flags.paragonSliders, flags.paragonShards, flags.paragonRanks,
                                        flags.paragonSquares, flags.avatars, &cards, &paragons);
    }
    void CheckForBundles() override {
        auto catalogue = CharacterManager::Get();
        if (!catalogue) return;
        Pemble::Unity::VuDebugger::SetLabel("Variant", CharacterManager::cardPackVariant());
        catalogue->CheckForBundles();
    }
    std::string cardPackVariant() const override { return CharacterManager::cardPackVariant(); }
};

class AvatarArt final : public IPlayerAvatarArt {
public:
    std::shared_ptr<Engine::Sprite> AvatarSprite(const std::string& avatarID) override {
        auto catalogue = CharacterManager::Get();
        // Without a catalogue the caller gets a null sprite.
        return catalogue ? catalogue->LoadPlayerAvatar(avatarID) : nullptr;
    }
};

// Members are destroyed in reverse order, so the tokens go before the adapters they refer to.
struct Installed {
    LookupTags tags;
    CatalogueArt art;
    AvatarArt avatars;
    Engine::Subscription tagsToken, artToken, avatarsToken;
};

Installed& installed() {
    static Installed adapters;
    return adapters;
}

}  // namespace

void InstallCardKit() {
    CardUiTemplates::Register();
    auto& adapters = installed();
    adapters.tagsToken = CardUiSeams::lookupTags().Install(adapters.tags);
    adapters.artToken = FrontendSeams::catalogueArt().Install(adapters.art);
    adapters.avatarsToken = PlayerWidget::avatarArt().Install(adapters.avatars);
}

// Only the subscriptions are dropped; the adapters stay alive in the static, and the template
// registration is not undone here.
void ReleaseCardKit() {
    auto& adapters = installed();
    adapters.tagsToken = {};
    adapters.artToken = {};
    adapters.avatarsToken = {};
}

}  // namespace Zeph
