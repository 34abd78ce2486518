#pragma once

#include <string>

namespace Engine {

// Hands a link (web page, store page, mail) to the desktop's opener: the browser or the mail
// program. False, with a warning, when the desktop cannot open it. Callers check the scheme.
bool OpenDesktopLink(const std::string& url);

} // namespace Engine
