#pragma once
// A paragon's book: the paragon book popup ("ui_paragon_book_popup", opened from the campaign
// info popup on the opponent and from the main scene on the starting paragon) and the paragon
// information screen ("ui_paragon_info_screen", opened from a portrait of the paragon screen)
// show one paragon's art, name, level, shard progress and health with its team reputations and
// the team skills each gives; the reputation popup ("ui_reputation_info_popup", opened from the
// paragon screen) lists, for each card team the paragon has a reputation with, every step of
// that team's reputation and the team skills the step unlocks. The paragon comes as a
// definition, a card definition or an identifier; a popup opened with none logs and closes.
// Nothing here changes the profile. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "cards/ParagonData.h"
#include "collection/ParagonPopups.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Hexling::Core {
class EventParamsInfo;
}

namespace Zeph {

// The paragon named by a screen's arguments: the first of `names` that holds a paragon
// definition, a card definition of a paragon, or a paragon identifier; none otherwise.
ParagonDataPtr ParagonFromArguments(const Hexling::Core::EventParamsInfo& arguments, const std::vector<std::string>& names);

class ParagonBookPopup final : public ParagonBattlePopup {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_paragon_book_popup";
    static constexpr const char* INFO_SCREEN_ID = "ui_paragon_info_screen";

    // Which argument names the paragon, in order of preference: the book's "paragon" (a story's
    // opponent) before its "data" (the starting paragon); the information screen's "ParagonData".
    std::vector<std::string> paragonArguments{"paragon", "data", "ParagonData"};

    // The level shown: "startLevel" shows level 1; otherwise the owned level, or the paragon's
    // top level for a paragon the player does not own (so its every team skill shows).
    int shownLevel = 1;

    void BeginInitialize() override;
};

class ReputationInfoPopup final : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_reputation_info_popup";
    static constexpr const char* ARG_PARAGON = "paragonData";

    // Authored with the template.
    Engine::Ref<Engine::UI::Text> titleText, stepsText;

    ParagonDataPtr paragonData;
    std::string stepsShown;    // the steps as written into stepsText

    void BeginInitialize() override;
    void LateInitialize() override;           // closes a popup opened without a paragon

    // The lines of the steps: per card team its name, then one line per step with the
    // reputation it needs and the team skills it unlocks.
    static std::string DescribeSteps(const ParagonData& paragon);

private:
    bool m_closeWhenShown = false;
};

}  // namespace Zeph
