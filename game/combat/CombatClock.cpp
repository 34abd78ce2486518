/*
 * Serves both clocks from a replaceable function, falling back to engine time while none is
 * installed. Getter and setter share one function-local static per clock, built on first use, so a
 * source can be installed even during static initialisation.
 */
#include "combat/CombatClock.h"

#include <utility>

#include "engine/frame/Time.h"

namespace Zeph::CombatClock {
namespace {
std::function<int()>& FrameSource() {
    static std::function<int()> source;
    return source;
}
std::function<float()>& SceneSource() {
    static std::function<float()> source;
    return source;
}
}  // namespace

int FrameCount() {
    auto& source = FrameSource();
    return source ? source() : Engine::Time::frameCount();
}

float SceneTime() {
    auto& source = SceneSource();
    return source ? source() : Engine::Time::time();
}

void SetFrameCountSource(std::function<int()> source) { FrameSource() = std::move(source); }
void SetSceneTimeSource(std::function<float()> source) { SceneSource() = std::move(source); }

}  // namespace Zeph::CombatClock
