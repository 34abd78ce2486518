#pragma once
// PlayerAvatarArt: the player avatars' pictures, from the sheet "Art/Atlases/Player_Avatar_Atlas"
// (one sprite per avatar id of "StaticData/PlayerAvatars"). An empty id picks one of the avatars
// the player may use, at random through the system's randomizer; an id the avatar list lacks
// shows the tuning value "fallbackAvatar". A missing picture logs one warning and gives none.
// Installed behind the player widget's avatar seam for the program's run. Main thread only.
#include <memory>
#include <string>

#include "engine/object/Signal.h"
#include "profile/ui/PlayerWidget.h"

namespace Zeph {

class PlayerAvatarArt : public IPlayerAvatarArt {
public:
    static constexpr const char* ATLAS = "Art/Atlases/Player_Avatar_Atlas";

    std::shared_ptr<Engine::Sprite> AvatarSprite(const std::string& avatarID) override;
    static std::string ResolveAvatarID(const std::string& avatarID);   // the id whose picture shows
    static void Install();                                              // once per process
};

}  // namespace Zeph
