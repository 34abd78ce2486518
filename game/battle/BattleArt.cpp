#include "battle/BattleArt.h"

#include "engine/resources/Resources.h"

namespace Zeph::BattleArt {

namespace {

constexpr const char* kParagonSheet = "@Art/Portraits/Paragons";
constexpr const char* kRoundPortraits = "@Art/Atlases/Paragon_Portrait_Atlas";

std::shared_ptr<Engine::Sprite> Load(const std::string& path) {
    if (path.empty()) return nullptr;
    return Engine::Resources::Load<Engine::Sprite>(path);
}

}  // namespace

std::shared_ptr<Engine::Sprite> ParagonPortrait(const ParagonView& view) {
    if (!view.paragonData()) return nullptr;
    const auto& skin = view.skinData();
    auto sprite = Load(skin.fullImageID + kParagonSheet);
    // A skin without a picture of its own shows the paragon's first.
    if (!sprite) sprite = Load(view.paragonData()->id + "_full" + kParagonSheet);
    // A paragon without a full picture (the campaign's opponents) shows its round portrait.
    if (!sprite) sprite = Load(view.paragonData()->id + kRoundPortraits);
    return sprite;
}

std::shared_ptr<Engine::Sprite> ParagonBackground(const ParagonView& view) {
    if (!view.paragonData()) return nullptr;
    return Load(view.backgroundID());
}

}  // namespace Zeph::BattleArt
