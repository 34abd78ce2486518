#pragma once
// VuSaveResolver: the save system's own resolver and the base of the game's.
//
// Decides from the two saves' meta data alone: the save format first, then
// the device that made the saves, then the save numbers; where that is not
// safe (the cloud copy may hold progress the local one lacks) it answers
// askUser. The game derives from it and replaces AskUserToPickSave only.
#include <memory>

#include "persistence/save/ISaveResolver.h"
#include "persistence/save/VuLoadingContext.h"

namespace Hexling::Core::Serialization {

class VuSaveResolver : public ISaveResolver {
public:
    SaveResolution ResolveSaves(VuLoadingContext& localSaveContext, VuLoadingContext& cloudSaveContext) override;
    // Not supported here: logs an error and answers useCloud at once.
    void AskUserToPickSave(VuLoadingContext& localSaveContext, VuLoadingContext& cloudSaveContext,
                           PickCallback callback) override;

    SaveResolution resolution = SaveResolution::useLocal;   // the answer of the last resolution
    std::shared_ptr<VuLoadingContext> localSaveContext;     // the two saves of the last resolution
    std::shared_ptr<VuLoadingContext> cloudSaveContext;
};

} // namespace Hexling::Core::Serialization
