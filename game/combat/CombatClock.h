#pragma once

// The two engine clocks the combat engine reads: the frame counter (frame stamps of health
// and attack changes) and the scene time (the pauses of NullAnimation). They come from the
// engine's time by default; a test or a headless tool can install its own source.

#include <functional>

namespace Zeph::CombatClock {

int FrameCount();        // the engine's frame number
float SceneTime();       // seconds since the current scene was loaded

// Replaces the sources; an empty function restores the engine's.
void SetFrameCountSource(std::function<int()> source);
void SetSceneTimeSource(std::function<float()> source);

}  // namespace Zeph::CombatClock
