#pragma once
// How the game brings live-ops up: the calendar provider behind the ranking client's seam,
// and the launch scene's mailbox and live-ops manager with the game's settings.
namespace Engine {
class SceneObject;
}

namespace Zeph {

void InstallLiveOpsServices();    // fills the ranking client's calendar seam; once per process
void ReleaseLiveOpsServices();
// Adds the mailbox and the live-ops manager to a kept launch-scene object.
void AddLiveOpsModules(Engine::SceneObject& sceneObject);

}  // namespace Zeph
