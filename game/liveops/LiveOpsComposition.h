#pragma once
// How the game brings live-ops up: the calendar provider behind the ranking client's seam, the
// profile's letters behind its mailbox seam, and the launch scene's mailbox and live-ops
// manager with the game's settings.
namespace Engine {
class SceneObject;
}

namespace Zeph {

void InstallLiveOpsServices();    // fills the ranking client's calendar seam and the profile's mailbox seam; once per process
void ReleaseLiveOpsServices();
// Adds the mailbox and the live-ops manager to a kept launch-scene object.
void AddLiveOpsModules(Engine::SceneObject& sceneObject);

}  // namespace Zeph
