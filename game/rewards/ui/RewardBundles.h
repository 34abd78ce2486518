#pragma once
// RewardBundles: the reward screens' pictures and box templates that content may ship in asset
// bundles. A load asks the bundle manager for the bundle (downloaded copy first, then the one
// built into the game) and takes the named asset from it; when no bundle or no such asset
// exists it falls back to the built-in resources: sprites named without a sheet from the
// reward sheet "Art/Rewards/RewardUI", box templates from "UI/Rewards/Boxes/". Each load answers
// exactly once; the work runs on the SDK loader's object, so it outlives the screen that asked
// (callers check that their target still exists). Without a loader the built-in answer comes
// at once. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/resources/Prototype.h"

namespace Zeph {

class RewardBundles {
public:
    static constexpr const char* BUILT_IN_SHEET = "Art/Rewards/RewardUI";
    static constexpr const char* BUILT_IN_BOXES = "UI/Rewards/Boxes/";

    using SpriteDelivery = std::function<void(std::shared_ptr<Engine::Sprite>)>;
    // The template, and whether it came from the bundle itself (false: the built-in one or none).
    using TemplateDelivery = std::function<void(std::shared_ptr<Engine::Prototype>, bool fromBundle)>;

    static void LoadSprite(const std::string& bundleID, const std::string& spriteName, SpriteDelivery deliver);
    static void LoadTemplate(const std::string& bundleID, const std::string& templateName, TemplateDelivery deliver);

    static std::shared_ptr<Engine::Sprite> BuiltInSprite(const std::string& spriteName);         // none when absent
    static std::shared_ptr<Engine::Prototype> BuiltInTemplate(const std::string& templateName);  // none when absent
};

}  // namespace Zeph
