#include "cards/CardEvents.h"

namespace Zeph::CardEvents {

namespace {
Hook& CurrentHook() {
    static Hook hook;
    return hook;
}
}  // namespace

void SetHook(Hook hook) { CurrentHook() = std::move(hook); }

void Dispatch(const std::string& eventName) {
    if (CurrentHook()) CurrentHook()(eventName, {}, 0.0);
}

void IncrementStat(const std::string& statName, double amount) {
    if (CurrentHook()) CurrentHook()("INCREMENT_STAT", statName, amount);
}

}  // namespace Zeph::CardEvents
