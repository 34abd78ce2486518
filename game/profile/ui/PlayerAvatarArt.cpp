/*
 * Finds the picture for an avatar in two steps: ResolveAvatarID settles which id to show, then
 * AvatarSprite loads that id's sprite from the atlas. Install hands an instance to PlayerWidget,
 * through which the widget gets its pictures.
 */
#include "profile/ui/PlayerAvatarArt.h"

#include <algorithm>
#include <set>

#include "cards/CharacterManager.h"
#include "core/base/VuLogger.h"
#include "core/math/VuRandomizer.h"
#include "engine/resources/Resources.h"
#include "rules/tuning/VuStaticVariables.h"

namespace Zeph {

std::string PlayerAvatarArt::ResolveAvatarID(const std::string& avatarID) {
    auto catalogue = CharacterManager::Get();
    // An empty id draws a random usable avatar on each call, so a caller wanting a steady picture
    // has to keep the id it got.
    if (avatarID.empty()) {
        const auto usable = catalogue ? catalogue->GetAllUsableAvatars() : std::vector<const PlayerAvatar*>{};
        if (usable.empty()) return {};
        const auto pick = Hexling::Core::Math::VuRandomizer::Range(0, static_cast<std::int32_t>(usable.size()));
        // The clamp holds the index inside the list whatever the draw returns.
        return usable[static_cast<std::size_t>(std::clamp<std::int32_t>(pick, 0, static_cast<std::int32_t>(usable.size()) - 1))]->id;
    }
    const auto all = catalogue ? catalogue->GetAllPlayerAvatars() : std::vector<const PlayerAvatar*>{};
    for (const auto* avatar : all)
        if (avatar && avatar->id == avatarID) return avatarID;
    auto table = Pemble::Core::VuStaticVariables::instance();
    // The fallback id is returned without a look in the catalogue; if the table or the entry is
    // missing, the result is empty and no picture is shown.
    return table ? table->GetString("fallbackAvatar").value_or("") : std::string();
}

std::shared_ptr<Engine::Sprite> PlayerAvatarArt::AvatarSprite(const std::string& avatarID) {
    const std::string id = ResolveAvatarID(avatarID);
    if (id.empty()) return nullptr;
    const std::string path = id + Engine::Sprite::kAtlasDelimiter + ATLAS;
    auto sprite = Engine::Resources::Load<Engine::Sprite>(path);
    if (!sprite) {
        static std::set<std::string> warned;
        // Insertion succeeds just the first time for a path, so a missing picture is logged once,
        // not at every redraw.
        if (warned.insert(path).second) Hexling::Core::VuLogger::LogWarning("UI", "[PlayerAvatarArt] No picture \"" + path + "\"");
    }
    return sprite;
}

void PlayerAvatarArt::Install() {
    // Both objects are static: repeated calls install once, and the instance and its subscription
    // last until the program ends.
    static PlayerAvatarArt art;
    static Engine::Subscription token = PlayerWidget::avatarArt().Install(art);
    (void)token;
}

}  // namespace Zeph
