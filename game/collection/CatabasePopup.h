#pragma once
// The cat catalogue ("ui_catabase_popup"): every card the game offers at its first fusion level,
// owned or not, as a scrolling list of portraits (grey until the player has owned the card once,
// marked while owned but not yet looked at), and a detail panel for the selected card from which
// the card details open without any upgrade controls. The header counts the cards ever owned
// against the cards listed. Opened from the story screen.
//
// Entries come from a pool and join the list as their portraits arrive, spread over frames; a
// card whose portrait never loads is left out with a warning. Clicking a row marks its card as
// seen in the profile (in memory; the next save of the game writes it). Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cards/CardData.h"
#include "core/base/Guid.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/frame/Routine.h"
#include "engine/object/Ref.h"
#include "engine/object/Signal.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "ui/manager/VuUIEntityInstance.h"
#include "ui/widgets/PrefabPool.h"

namespace Zeph {

// One card of the catalogue: a row of the list, or the detail panel. Every part is optional.
class CatabaseCatEntry final : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Ref<Engine::UI::Text> nameLabel, flavourTextLabel;
    Engine::Ref<Engine::UI::Image> unviewedNotifier;
    Engine::Ref<Engine::UI::Image> teamIconImage, cardImage, portraitImage;
    Engine::Ref<Engine::SceneObject> commonRarity, rareRarity, epicRarity, legendaryRarity;
    Engine::Ref<Engine::SceneObject> selectedObj;
    Engine::Ref<Engine::UI::Button> button;          // a row's button: Click
    Engine::Ref<Engine::UI::Button> detailsButton;   // the detail panel's button: SpawnCardDetailsPopup

    // Emptied when the entry goes back to the pool.
    Engine::Signal<CatabaseCatEntry&> onClick;
    Engine::Signal<bool> onPortraitLoaded;           // true when a sprite arrived
    Engine::Signal<bool> onCardImageLoaded;

    const CardDataPtr& cardData() const { return m_cardData; }
    bool isSelected() const { return m_isSelected; }
    void setSelected(bool selected);
    bool isViewed() const;                           // its id is among the cards seen in the catalogue
    bool isEverOwned() const;                        // its id is among the cards ever owned

    void Initialize(CardDataPtr card);               // nothing for no card
    void InitializeLabels();
    void InitializeImages();
    void InitializeIndicators();
    void Click();
    void SpawnCardDetailsPopup();
    void OnEnterPool();                              // listeners cleared, the template's portrait back

protected:
    void Awake() override;

private:
    CardDataPtr m_cardData;
    bool m_isSelected = false;
    std::shared_ptr<Engine::Sprite> m_initialPortraitSprite;
    bool m_portraitRemembered = false;
    Hexling::Core::Guid m_lastRequestGuid;
    std::vector<Engine::Subscription> m_subscriptions;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    void OnDestroy() override { *m_alive = false; }
};

class CatabaseEntryPool final : public PrefabPool<CatabaseEntryPool, CatabaseCatEntry> {};

class CatabasePopup final : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_catabase_popup";

    // Authored with the template.
    int entriesSpawnedPerFrame = 5;
    Engine::Ref<Engine::Transform> catEntryContainer;
    Engine::Ref<CatabaseCatEntry> detailedCatabaseEntry;
    Engine::Ref<Engine::UI::Text> headerLabel;

    std::vector<Engine::Ref<CatabaseCatEntry>> catabaseEntries;   // in display order

    void BeginInitialize() override;
    void LateTerminate() override;

    // The listed definitions: not hidden, first fusion level, in catalogue order.
    static std::vector<CardDataPtr> GetUsableCardData();
    Engine::Routine SlowLoadEntries(int entriesPerFrame, std::vector<CardDataPtr> cards);
    void CreateEntryForCard(const CardDataPtr& card);
    void OnCatabaseEntryClicked(CatabaseCatEntry& entry);
    void FinalizeCatabaseEntries();
    bool loaded() const { return m_loaded; }        // every entry made and the layout fixed

private:
    bool m_loaded = false;
    std::vector<Engine::Subscription> m_entrySubscriptions;
};

}  // namespace Zeph
