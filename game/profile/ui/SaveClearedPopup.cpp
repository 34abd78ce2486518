/*
 * Starts a timer when the notice opens, frees the dismiss button when it ends, and raises the
 * statistic when the notice closes. Both overrides run the base popup's step first.
 */
#include "profile/ui/SaveClearedPopup.h"

#include <cmath>
#include <string>

#include "rules/stats/RaiseStat.h"
#include "rules/tuning/VuStaticVariables.h"
#include "ui/widgets/VuRenderTools.h"

namespace Zeph {

void SaveClearedPopup::BeginInitialize() {
    VuUISimpleOkay::BeginInitialize();
    StartCoroutine(EnableDismissButtonLater(), "SaveClearedPopup.EnableDismissButton");
}

void SaveClearedPopup::BeginTerminate() {
    VuUISimpleOkay::BeginTerminate();
    Pemble::Core::RaiseStat(STAT_SAVE_CLEARED_POPUP_ACKNOWLEDGED);
}

Engine::Routine SaveClearedPopup::EnableDismissButtonLater() {
    float seconds = 0;
    if (const auto tuning = Pemble::Core::VuStaticVariables::instance()) tuning->TryGetFloat(DURATION_TUNING, seconds, 0);
    // A tuning of 2.5 waits 2.5 seconds; a missing, negative or non-finite one waits 0, so a bad
    // value cannot keep the button locked.
    auto wait = Engine::WaitForSecondsRealtime(std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f);
    co_yield wait;
    if (auto* button = dismissButton.Get()) {
        button->SetInteractable(true);
        if (auto* graphic = button->targetGraphic.Get()) Pemble::Unity::UI::VuImageTools::SetGraphicSaturation(graphic, true, true);
    }
}

}  // namespace Zeph
