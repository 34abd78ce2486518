#pragma once
// SaveClearedPopup: the notice that a save was cleared (an okay popup with "title" and
// "description"). Its dismiss button becomes usable, and regains its colour, only after the
// tuning value "saveClearedPopupDuration" seconds of real time, so the notice is read; its
// close counts the statistic "saveClearedPopupAcknowledged". Main thread only.
#include "engine/frame/Routine.h"
#include "engine/object/Ref.h"
#include "engine/ui/controls/Button.h"
#include "ui/manager/VuUISimpleDialogs.h"

namespace Zeph {

class SaveClearedPopup : public Pemble::Unity::UI::VuUISimpleOkay {
public:
    static constexpr const char* STAT_SAVE_CLEARED_POPUP_ACKNOWLEDGED = "saveClearedPopupAcknowledged";
    static constexpr const char* DURATION_TUNING = "saveClearedPopupDuration";

    Engine::Ref<Engine::UI::Button> dismissButton;   // starts inert and grey in the template

    void BeginInitialize() override;
    void BeginTerminate() override;

private:
    Engine::Routine EnableDismissButtonLater();
};

}  // namespace Zeph
