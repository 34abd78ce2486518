#pragma once
// VuUnityLogger: the logger's one sink. It keeps every entry in memory by category (for
// the debug console and tools) and writes the bare message to the engine's log console at
// the matching level; exceptions go to the console's failure output and are not kept.
//
// Installed by the loader at start-up, and by the first use of this class. Installing
// twice leaves one subscription. Retention is bounded: past maxRetainedEntries the oldest
// entries of that list are dropped, so a long session does not grow without end.
// Any thread may log; the lists are guarded by one mutex, and readers get copies.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/VuLogger.h"

namespace Hexling::Unity {

class VuUnityLogger {
public:
    static constexpr std::string_view All = "All";
    static constexpr std::string_view Uncategorized = "Uncategorized";
    static constexpr std::size_t kDefaultMaxRetainedEntries = 10000;

    static void Install();                                                   // Uninstall, then subscribe the four handlers
    static void Uninstall();                                                 // unsubscribe them
    static bool IsInstalled();                                               // whether the handlers are subscribed

    // "All": the combined list; another name: that category's list (registering a new category).
    static std::vector<Core::LogEntry> GetLogList(std::string_view category);
    static std::vector<std::string> GetCategories();                         // in first-seen order
    static void Clear();                                                     // empties all lists; categories become "All", "Uncategorized"
    static void RemoveLogsFromCategory(std::string_view category);           // the entries stay in "All"

    static void SetMaxRetainedEntries(std::size_t count);                    // per list; 0 keeps everything
    static std::size_t maxRetainedEntries();
};

}  // namespace Hexling::Unity
