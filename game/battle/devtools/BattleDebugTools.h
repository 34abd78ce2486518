#pragma once
// BattleDebugTools: the battle's options of the debug panel (development builds only): force a
// result, skip, stall frames, the duplicate-card trigger flag, and the home side's forced draws
// (a card or a team). The battle scene controller adds them when the battle scene starts and
// removes them, by their initial labels, when it is destroyed. Beside them, the front end's
// "Start Battle" option, which opens a mission's battle from the main menu, and "Card Viewers",
// which opens the card animation viewer's or the card mask previewer's scene (both added once,
// with the battle's composition). Main thread only.
#include <string>
#include <vector>

namespace Zeph {

class MainCombatBehaviour;

class BattleDebugTools {
public:
    static constexpr const char* CATEGORY_GAMEPLAY = "Gameplay";
    static constexpr const char* CATEGORY_PLAYER_DRAW = "Player Draw";
    static constexpr const char* START_BATTLE = "Start Battle";
    static constexpr const char* CARD_VIEWERS = "Card Viewers";

    static void AddButtons(MainCombatBehaviour& behaviour);
    static void RemoveButtons(MainCombatBehaviour& behaviour);
    static void AddStartBattleOption();                 // "Start Battle", choices: every mission id; and "Card Viewers"
    static bool StartMissionBattle(const std::string& missionID);   // the mission's battle through the main scene's entry
    static std::vector<std::string> ForceDrawCardOptions();        // "default", "none", then one per card definition, sorted
    static std::vector<std::string> ForceDrawTeamOptions();        // "default", "none", then every card team
};

}  // namespace Zeph
