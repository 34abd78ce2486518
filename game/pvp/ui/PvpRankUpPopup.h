#pragma once
// Zeph::PvpRankUpPopup: the congratulation on a new PvP rank ("pvp_rank_up_popup"), queued by
// the PvP reward manager after a rank change and opened by the main scene when the menu is
// quiet. It shows the rank within its league, the league's name, the trophy and the player's
// avatar; the first rank of a league group gets the larger presentation. Its texts come from the
// spawn argument "rankUp" (the total league), as does the hexagon's league colour, so every end-of-season answer that refreshes it
// shows the same; art that is not there leaves its slot as it is. Main thread only.
#include "core/events/IEventListener.h"
#include "engine/object/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

class PvpRankUpPopup final : public Pemble::Unity::UI::VuUIEntityInstance, public Hexling::Core::IEventListener {
public:
    static constexpr const char* PROTOTYPE_ID = "pvp_rank_up_popup";
    static constexpr const char* ARG_RANK_UP = "rankUp";

    // Authored with the template.
    Engine::Ref<Engine::UI::Text> rankPromotionText;
    Engine::Ref<Engine::UI::Text> rankPromotionNumberText;
    Engine::Ref<Engine::UI::Text> leagueText;
    Engine::Ref<Engine::UI::Image> playerIcon;
    Engine::Ref<Engine::UI::Image> trophy;
    Engine::Ref<Engine::UI::Image> bigTrophy;
    Engine::Ref<Engine::SceneObject> normalRankupContent;
    Engine::Ref<Engine::SceneObject> bigRankUpContent;
    Engine::Ref<Engine::UI::Image> leagueHex;   // the rank's hexagon, in the colour of the new league group

    int rank = 0;

    void BeginInitialize() override;
    void LateTerminate() override;
    void SetUp();   // the texts and art for `rank`; again on every end-of-season answer
};

}  // namespace Zeph
