#pragma once
// RewardArt: where the reward, campaign and quest screens take card and paragon pictures from:
// a card's portrait, a paragon view's full picture, icon, shard picture and offer picture, and
// the player's avatar. Each load answers exactly once, the next frame at the latest, with the
// sprite or none (a missing picture logs one warning and leaves the caller's slot as it is).
// Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "engine/render/Sprite.h"

namespace Zeph {

class CardData;
class ParagonView;

class RewardArt {
public:
    using Deliver = std::function<void(std::shared_ptr<Engine::Sprite>)>;

    static void LoadCardImage(const CardData& card, Deliver deliver);
    static void LoadParagonImage(const ParagonView& view, Deliver deliver);
    static void LoadParagonIcon(const ParagonView& view, Deliver deliver);
    static void LoadParagonShardImage(const ParagonView& view, Deliver deliver);
    static void LoadParagonOfferImage(const ParagonView& view, Deliver deliver);
    static std::shared_ptr<Engine::Sprite> LoadPlayerAvatar(const std::string& avatarID);   // none without a picture
};

}  // namespace Zeph
