/*
 * Turns presses on the hub's buttons, and three named events, into the same member operations,
 * each of which opens a screen. Initialization binds the buttons, hides those whose destination is
 * unavailable, then registers the events and announces the hub as open. Termination cuts both ways
 * in and brings the main menu back. The lock is asked at each press, not once at the start.
 */
#include "collection/DeckOptionsScreen.h"

#include <utility>

#include "collection/CollectionTools.h"
#include "core/events/VuEvents.h"
#include "frontend/mainscene/MainScene.h"

namespace Zeph {

using Hexling::Core::VuEvents;
namespace CT = CollectionTools;

void DeckOptionsScreen::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    CT::Bind(m_subscriptions, deckBuilderButton, *this, &DeckOptionsScreen::OpenCardCollection);
    CT::Bind(m_subscriptions, deckSlotsButton, *this, &DeckOptionsScreen::DeckSelection);
    CT::Bind(m_subscriptions, upgradeButton, *this, &DeckOptionsScreen::UpgradeScreen);
    CT::Bind(m_subscriptions, retireButton, *this, &DeckOptionsScreen::DisenchantScreen);
    CT::Bind(m_subscriptions, paragonButton, *this, &DeckOptionsScreen::ParagonScreen);
    CT::Bind(m_subscriptions, skillInfoButton, *this, &DeckOptionsScreen::SkillInfoScreen);
    CT::Bind(m_subscriptions, teamInfoButton, *this, &DeckOptionsScreen::TeamInfoScreen);
    // A button whose screen this build does not have is hidden rather than left dead.
    const std::pair<const Engine::Ref<Engine::UI::Button>*, const char*> destinations[] = {
        {&deckBuilderButton, "ui_deck_builder_screen"}, {&deckSlotsButton, "ui_deck_selection_popup"},
        {&upgradeButton, "ui_fusion_screen"},          {&retireButton, "ui_disenchant_screen"},
        {&paragonButton, "ui_paragon_screen"},         {&skillInfoButton, "ui_skill_info_screen"},
        {&teamInfoButton, "ui_team_info_screen"}};
    // Both the reference and its scene object are tested, so a template without one of these
    // buttons still works.
    for (const auto& [button, id] : destinations)
        if (auto* b = button->Get(); b && b->sceneObject()) b->sceneObject()->SetActive(CT::IsAvailable(id));
    // The events call the same methods as the buttons, so they meet the same lock. The lambdas
    // capture this, which is why LateTerminate has to remove the listener.
    VuEvents::RegisterEventListener("deckOptionsOpenCardCollection", *this, [this] { OpenCardCollection(); });
    VuEvents::RegisterEventListener("deckOptionsUpgradeScreen", *this, [this] { UpgradeScreen(); });
    VuEvents::RegisterEventListener("deckOptionsDisenchantScreen", *this, [this] { DisenchantScreen(); });
    VuEvents::DispatchEvent(EVENT_OPENED);
}

void DeckOptionsScreen::LateTerminate() {
    VuUIEntityInstance::LateTerminate();
    m_subscriptions.clear();
    // Goes before the closed event, so that a handler of that event cannot reach this hub through
    // its own events.
    VuEvents::RemoveListener(*this);
    VuEvents::DispatchEvent(EVENT_CLOSED);
    CT::ShowMainMenu();
}

void DeckOptionsScreen::OpenCardCollection() {
    if (!CT::Unlocked(EDIT_LOCK)) return;
    CT::Spawn("ui_deck_builder_screen");
}

void DeckOptionsScreen::DisenchantScreen() {
    if (!CT::Unlocked(EDIT_LOCK)) return;
    CT::Spawn("ui_disenchant_screen");
}

void DeckOptionsScreen::DeckSelection() { CT::Spawn("ui_deck_selection_popup"); }

void DeckOptionsScreen::ParagonScreen() { MainScene::GoParagonSelection(); }

void DeckOptionsScreen::SkillInfoScreen() {
    if (CT::IsSpawned("ui_skill_info_screen")) return;
    CT::Spawn("ui_skill_info_screen", {});
}

void DeckOptionsScreen::TeamInfoScreen() {
    if (CT::IsSpawned("ui_team_info_screen")) return;
    // Nothing after the despawn touches a member, so the spawn does not depend on the hub still
    // existing.
    CT::Despawn(PROTOTYPE_ID);
    CT::Spawn("ui_team_info_screen", {});
}

// The upgrade entry leads to the fusion screen, where maxed cards are combined.
void DeckOptionsScreen::UpgradeScreen() {
    if (!CT::Unlocked(EDIT_LOCK)) return;
    if (!CT::IsSpawned("ui_fusion_screen")) CT::Spawn("ui_fusion_screen");
}

}  // namespace Zeph
