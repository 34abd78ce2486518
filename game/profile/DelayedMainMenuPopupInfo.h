#pragma once
// A popup request queued for the main menu: the smallest priority opens first, equal
// priorities in the order they were queued (the creation counter breaks ties).
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace Zeph {

struct DelayedMainMenuPopupInfo {
    int priority = 0;
    std::string prototypeID;
    std::map<std::string, std::string> arguments;
    std::function<void()> callback;   // told when the popup opens
    std::function<void()> open;       // opens the popup itself instead of spawning prototypeID (a reward reveal)
    std::uint64_t creationCounter = NextCounter();

    int CompareTo(const DelayedMainMenuPopupInfo& other) const {
        if (priority != other.priority) return priority < other.priority ? -1 : 1;
        if (creationCounter != other.creationCounter) return creationCounter < other.creationCounter ? -1 : 1;
        return 0;
    }
    bool operator==(const DelayedMainMenuPopupInfo& other) const { return creationCounter == other.creationCounter; }

private:
    static std::uint64_t NextCounter() {
        static std::uint64_t counter = 0;
        return ++counter;
    }
};

}  // namespace Zeph
