/*
 * Adds the intro's missing content keys to a list of unlocked keys, but only when that list shows
 * the intro as done.
 */
#include "profile/IntroContent.h"

#include <algorithm>

namespace Zeph {

int GiveIntroEndContent(std::vector<std::string>& unlocked) {
    const auto has = [&unlocked](const std::string& id) { return std::find(unlocked.begin(), unlocked.end(), id) != unlocked.end(); };
    if (!has(INTRO_DONE_CONTENT_KEY)) return 0;
    int given = 0;
    for (const char* content : INTRO_END_CONTENT) {
        // Skipping held keys makes a second run add nothing.
        if (has(content)) continue;
        unlocked.emplace_back(content);
        ++given;
    }
    return given;
}

}  // namespace Zeph
