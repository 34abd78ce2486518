#include "engine/platform/DesktopLinks.h"

#include <SDL.h>

#include "engine/platform/Log.h"

namespace Engine {

bool OpenDesktopLink(const std::string& url) {
    // SDL hands the link to the desktop's opener without a shell, so the text is never a command.
    if (url.empty() || SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("Could not open a link: " + std::string(url.empty() ? "empty link" : SDL_GetError()));
        return false;
    }
    return true;
}

} // namespace Engine
