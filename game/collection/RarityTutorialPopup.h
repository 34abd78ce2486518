#pragma once
// The rarity lesson: a row of example cards, one per rarity, each with its rarity's name, fading
// in one after another as their widgets finish loading. The cards are the tuning list
// "rarityTutorialCards"; an identifier without a card definition is skipped. Main thread only.
#include <memory>

#include "cards/ui/CardUI.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/object/Ref.h"
#include "engine/resources/Prototype.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

class RarityTutorialEntry final : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Ref<Engine::UI::Text> rarityLabel;
    Engine::Ref<Engine::UI::CanvasGroup> canvasGroup;
    std::shared_ptr<Engine::Prototype> cardPrefab;

    CardUI* cardUI();                                  // made from the template on first use, as the last child
private:
    Engine::Ref<CardUI> m_cardUI;
};

class RarityTutorialPopup final : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_rarity_tutorial_popup";

    std::shared_ptr<Engine::Prototype> entryPrefab;
    Engine::Ref<Engine::Transform> container;
    std::vector<Engine::Ref<RarityTutorialEntry>> entries;

    void BeginInitialize() override;
    Engine::Routine AnimateInCanvasGroup(Engine::Ref<Engine::UI::CanvasGroup> canvasGroup);
};

// The localization key of a rarity's name; empty for none.
const char* RarityNameKey(Rarity rarity);

}  // namespace Zeph
