#pragma once
// SaveResolver: the game's resolver between the local save and the cloud copy. It decides
// from the meta data like the base resolver and, where that is not safe, asks the player
// through the save-conflict prompt (the popup "ui_save_conflict_popup", answered 1 for the
// cloud copy and 0 for the local one). Without a prompt installed it keeps the local save:
// the device's own progress is never replaced without the player's choice. Main thread only.
#include "persistence/save/VuSaveResolver.h"

namespace Zeph {

class SaveResolver : public Hexling::Core::Serialization::VuSaveResolver {
public:
    void AskUserToPickSave(Hexling::Core::Serialization::VuLoadingContext& localSaveContext,
                           Hexling::Core::Serialization::VuLoadingContext& cloudSaveContext, PickCallback callback) override;
    static Hexling::Core::Serialization::SaveResolution FromPromptResult(int result);  // 1 cloud, 0 local, else local (logged)
};

}  // namespace Zeph
