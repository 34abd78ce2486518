/*
 * Carries the state of one content lock over to a graphic's saturation and a control's
 * interactability, on waking and on four lock events.
 */
#include "profile/ui/TutorialContentLock.h"

#include "core/events/VuEvents.h"
#include "profile/PlayerInfo.h"
#include "ui/widgets/VuRenderTools.h"

namespace Zeph {

void TutorialContentLock::Awake() {
    Refresh();
    for (const char* event : {"unlockTutorialContent", "temporarilyLockContent", "unlockTemporaryContent", "receivedContentLock"})
        Hexling::Core::VuEvents::RegisterEventListener(event, *this, [this] { Refresh(); });
}

void TutorialContentLock::Refresh() {
    const auto profile = PlayerInfo::GetAsIs();
    if (!profile) return;
    const bool unlocked = profile->IsContentUnlocked(contentLock, true);
    // The two references are tested separately, so an object with only one of them set still
    // follows the lock.
    if (auto* graphic = grayscaleGraphic.Get()) Pemble::Unity::UI::VuImageTools::SetGraphicSaturation(graphic, unlocked, true);
    if (auto* control = selectable.Get()) control->SetInteractable(unlocked);
}

}  // namespace Zeph
