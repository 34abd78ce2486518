/*
 * Puts the choice between two saves to the player and translates the prompt's number into a
 * resolution, falling back to the local save when there is no prompt or the number is unknown.
 */
#include "profile/SaveResolver.h"

#include "core/base/VuLogger.h"
#include "profile/ProfileSeams.h"

namespace Zeph {

using Hexling::Core::Serialization::SaveResolution;

SaveResolution SaveResolver::FromPromptResult(int result) {
    if (result == 1) return SaveResolution::useCloud;
    if (result != 0) Hexling::Core::VuLogger::LogErrorFormat("Serialization", "[SaveResolver] Unknown case {0}", result);
    return SaveResolution::useLocal;
}

void SaveResolver::AskUserToPickSave(Hexling::Core::Serialization::VuLoadingContext& localSaveContext,
                                     Hexling::Core::Serialization::VuLoadingContext& cloudSaveContext, PickCallback callback) {
    auto* prompt = ProfileSeams::saveConflictPrompt().get();
    if (!prompt) {
        Hexling::Core::VuLogger::LogWarning("Serialization", "[SaveResolver] No save-conflict prompt is available; keeping the local save");
        // The callback is answered here too, so a caller waiting for a decision is not left
        // hanging.
        if (callback) callback(SaveResolution::useLocal);
        return;
    }
    // The callback is captured by copy and so stays usable if the answer comes after this method
    // has returned.
    prompt->Ask(localSaveContext, cloudSaveContext, [callback](int result) {
        if (callback) callback(FromPromptResult(result));
    });
}

}  // namespace Zeph
