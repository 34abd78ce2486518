#pragma once
// Zeph::LevelPromotionPopup: announces a new player level ("ui_level_promotion_popup"), queued by
// the campaign manager on a level-up with "levelup" = true and opened by the main scene when the
// menu is quiet; it shows the level the profile holds when it opens. With "levelup" false it
// reads as a generic promotion and keeps its authored number. Main thread only.
#include "engine/object/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

class LevelPromotionPopup final : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_level_promotion_popup";
    static constexpr const char* ARG_LEVEL_UP = "levelup";

    Engine::Ref<Engine::UI::Text> headlineText;
    Engine::Ref<Engine::UI::Text> levelText;
    Engine::Ref<Engine::UI::Image> iconImage;

    bool isLevelUp = false;

    void BeginInitialize() override;
};

}  // namespace Zeph
