#pragma once
// Zeph::DeckOptionsScreen: the collection hub ("ui_deck_options_screen"), the menu from which
// every collection screen is reached. It keeps no state: each button of its template is bound
// to one operation, and each operation spawns one screen, some behind the "DeckOptionsEdit"
// content lock (a closed lock makes the operation do nothing, silently).
//
// Opened by the main scene's deck options view; the main scene's navigator asks it, through
// the events "deckOptionsOpenCardCollection", "deckOptionsUpgradeScreen" and
// "deckOptionsDisenchantScreen", to go on to the builder, the fusion screen or the retire screen.
// Main thread only.
#include <vector>

#include "core/events/IEventListener.h"
#include "engine/object/Ref.h"
#include "engine/object/Signal.h"
#include "engine/ui/controls/Button.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

class DeckOptionsScreen final : public Pemble::Unity::UI::VuUIEntityInstance, public Hexling::Core::IEventListener {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_deck_options_screen";
    static constexpr const char* EVENT_OPENED = "deckOptionsScreenOpened";
    static constexpr const char* EVENT_CLOSED = "deckOptionsScreenClosed";
    static constexpr const char* EDIT_LOCK = "DeckOptionsEdit";

    // Authored with the template: the buttons, bound to the operations below.
    Engine::Ref<Engine::UI::Button> deckBuilderButton;
    Engine::Ref<Engine::UI::Button> deckSlotsButton;
    Engine::Ref<Engine::UI::Button> upgradeButton;
    Engine::Ref<Engine::UI::Button> retireButton;
    Engine::Ref<Engine::UI::Button> paragonButton;
    Engine::Ref<Engine::UI::Button> skillInfoButton;
    Engine::Ref<Engine::UI::Button> teamInfoButton;

    void BeginInitialize() override;
    void LateTerminate() override;

    void OpenCardCollection();   // the deck builder, behind "DeckOptionsEdit"
    void DisenchantScreen();     // the retire screen, behind "DeckOptionsEdit"
    void DeckSelection();        // the deck slots, listing only slots that hold a deck
    void ParagonScreen();        // the main scene's paragon selection
    void SkillInfoScreen();      // the skill glossary over the hub, once
    void TeamInfoScreen();       // the team screen in the hub's place, once
    void UpgradeScreen();        // the fusion screen, behind "DeckOptionsEdit"

private:
    std::vector<Engine::Subscription> m_subscriptions;
};

}  // namespace Zeph
