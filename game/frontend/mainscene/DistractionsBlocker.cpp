/*
 * Turns the started and finished events of waiting numbers into a count, and blocks raycasts while
 * that count is above zero.
 */
#include "frontend/mainscene/DistractionsBlocker.h"

#include "core/events/VuEvents.h"
#include "engine/scene/SceneObject.h"
#include "frontend/mainscene/MainMenuLoadedWithoutDistractionsDynamicNumber.h"

namespace Zeph {

using Number = MainMenuLoadedWithoutDistractionsDynamicNumber;

void DistractionsBlocker::Awake() {
    VuBaseMonoBehaviour::Awake();
    if (!canvasGroup.Get()) canvasGroup = gameObject()->GetComponent<Engine::UI::CanvasGroup>();
    Hexling::Core::VuEvents::RegisterEventListener(Number::EVENT_STARTED_WAITING_FOR_NO_DISTRACTIONS, *this, [this] {
        ++m_holders;
        Apply();
    });
    Hexling::Core::VuEvents::RegisterEventListener(Number::EVENT_FINISHED_WAITING_FOR_NO_DISTRACTIONS, *this, [this] {
        // The floor matters for a finish without a counted start: at -1, the next start would only
        // reach 0 and leave touches open.
        if (m_holders > 0) --m_holders;
        Apply();
    });
    Apply();
}

void DistractionsBlocker::Apply() {
    if (auto* group = canvasGroup.Get()) group->blocksRaycasts = m_holders > 0;
}

}  // namespace Zeph
