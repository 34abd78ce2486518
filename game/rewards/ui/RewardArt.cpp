/*
 * Turns a card or paragon into a sprite address, a picture name followed by its sheet, and passes
 * it to UiTools with the caller's callback. When there is no id to build from, the address is an
 * empty string. The avatar alone is returned directly instead of through a callback.
 */
#include "rewards/ui/RewardArt.h"

#include "cards/CardData.h"
#include "cards/ParagonData.h"
#include "profile/ui/PlayerWidget.h"
#include "rewards/ui/UiTools.h"

namespace Zeph {

namespace {

constexpr const char* kCardSheet = "@Art/Portraits/Cards";
constexpr const char* kParagonSheet = "@Art/Portraits/Paragons";

// A picture named by the view wins and takes no suffix; otherwise the id and suffix form the name,
// so id "x" with "_icon" gives "x_icon@Art/Portraits/Paragons".
std::string ParagonPicture(const ParagonView& view, const std::string& named, const char* suffix) {
    if (!named.empty()) return named + kParagonSheet;
    return view.paragonData() ? view.paragonData()->id + suffix + kParagonSheet : std::string();
}

}  // namespace

void RewardArt::LoadCardImage(const CardData& card, Deliver deliver) {
    UiTools::LoadSpriteAsync(card.id.empty() ? std::string() : card.id + kCardSheet, std::move(deliver));
}

void RewardArt::LoadParagonImage(const ParagonView& view, Deliver deliver) {
    UiTools::LoadSpriteAsync(ParagonPicture(view, view.fullImageID(), "_full"), std::move(deliver));
}

void RewardArt::LoadParagonIcon(const ParagonView& view, Deliver deliver) {
    UiTools::LoadSpriteAsync(ParagonPicture(view, view.iconImageID(), "_icon"), std::move(deliver));
}

void RewardArt::LoadParagonShardImage(const ParagonView& view, Deliver deliver) {
    // A paragon without its own shard picture shows its icon.
    UiTools::LoadSpriteAsync(ParagonPicture(view, view.iconImageID(), "_icon"), std::move(deliver));
}

void RewardArt::LoadParagonOfferImage(const ParagonView& view, Deliver deliver) {
    // Offer pictures are always derived from the id; the view cannot name its own.
    UiTools::LoadSpriteAsync(view.paragonData() ? view.paragonData()->id + "_offer" + kParagonSheet : std::string(), std::move(deliver));
}

std::shared_ptr<Engine::Sprite> RewardArt::LoadPlayerAvatar(const std::string& avatarID) {
    auto* art = PlayerWidget::avatarArt().get();
    return art ? art->AvatarSprite(avatarID) : nullptr;
}

}  // namespace Zeph
