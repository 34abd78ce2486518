/*
 * Builds the rarity lesson from tuning data and fades each card in. For each listed identifier
 * with a card definition, the popup instantiates an entry, and the entry creates its card widget
 * on the first cardUI call. The widget then receives a freshly reset combat card that belongs to
 * neither team. When it reports that it has finished initializing, the popup starts a fade on that
 * entry's canvas group.
 */
#include "collection/RarityTutorialPopup.h"

#include <algorithm>
#include <cmath>

#include "cards/CharacterManager.h"
#include "cards/ui/CardPointerBehaviour.h"
#include "combat/CombatCardInstance.h"
#include "engine/frame/Time.h"
#include "rewards/ui/UiTools.h"
#include "rules/tuning/VuStaticVariables.h"

namespace Zeph {

using Pemble::Core::VuStaticVariables;
namespace UT = UiTools;

const char* RarityNameKey(Rarity rarity) {
    switch (rarity) {
        case Rarity::common: return "common_rarity";
        case Rarity::uncommon: return "uncommon_rarity";
        case Rarity::rare: return "rare_rarity";
        case Rarity::epic: return "epic_rarity";
        case Rarity::legendary: return "legendary_rarity";
        default: return "";
    }
}

// The widget is cached once found, so later calls return the same one. The result is null when the
// template or scene object is missing, and callers must check for it.
CardUI* RarityTutorialEntry::cardUI() {
    if (m_cardUI.Get() == nullptr && cardPrefab && sceneObject()) {
        auto* object = cardPrefab->Instantiate(sceneObject());
        if (object) {
            object->SetParent(sceneObject(), false);
            m_cardUI = Engine::Ref<CardUI>(object->GetComponent<CardUI>());
        }
    }
    return m_cardUI.Get();
}

void RarityTutorialPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    auto tuning = VuStaticVariables::instance();
    auto catalogue = CharacterManager::Get();
    const auto ids = tuning ? tuning->GetStringList("rarityTutorialCards") : std::nullopt;
    // Without the list, the catalogue, the template or the container, the popup stays open but
    // empty.
    if (!ids || !catalogue || !entryPrefab || container.Get() == nullptr) return;
    for (const auto& id : *ids) {
        auto data = catalogue->GetCardData(id);
        if (!data) continue;
        auto* object = entryPrefab->Instantiate(container->sceneObject());
        auto* entry = object ? object->GetComponent<RarityTutorialEntry>() : nullptr;
        // Unlike an unknown card, which is skipped, an unusable entry template ends the whole
        // loop, since the following cards would use the same template.
        if (entry == nullptr) {
            if (object) Engine::Object::Destroy(object);
            return;
        }
        object->SetParent(container->sceneObject(), false);
        entries.emplace_back(entry);
        auto card = std::make_shared<CombatCardInstance>(data, PlayerTeam::NotApplicable);
        card->ResetCard();
        if (auto* widget = entry->cardUI()) {
            const Engine::Ref<RarityTutorialPopup> self(this);
            const auto group = entry->canvasGroup;
            // Connected before Initialize, so the event is not missed if the widget finishes
            // within that call.
            widget->onInitFinished += [self, group] {
                if (auto* popup = self.Get()) popup->StartCoroutine(popup->AnimateInCanvasGroup(group));
            };
            widget->Initialize<NullPointerBehaviour>(card, AnimationMode::NoSpineAnims, CardMode::Inactive, {}, false, false);
        }
        if (data->rarity != Rarity::none) UT::SetText(entry->rarityLabel, UT::Translate(RarityNameKey(data->rarity)));
    }
}

// Raises alpha in proportion to elapsed time: with a duration of 0.5 seconds, 0.2 seconds gives
// 0.4, and a long frame that overshoots is clamped to 1. A zero, negative or NaN duration skips
// the loop and shows the card at once.
Engine::Routine RarityTutorialPopup::AnimateInCanvasGroup(Engine::Ref<Engine::UI::CanvasGroup> canvasGroup) {
    auto tuning = VuStaticVariables::instance();
    float duration = tuning ? tuning->GetFloat("rarityTutorialCardAnimationTime") : 0.0f;
    if (std::isnan(duration)) duration = 0.0f;
    float elapsed = 0.0f;
    while (elapsed < duration) {
        auto frame = Engine::WaitForNextFrame{};
        co_yield frame;
        elapsed += Engine::Time::deltaTime();
        if (auto* group = canvasGroup.Get()) group->alpha = std::clamp(elapsed / duration, 0.0f, 1.0f);
    }
    if (auto* group = canvasGroup.Get()) group->alpha = 1.0f;
}

}  // namespace Zeph
