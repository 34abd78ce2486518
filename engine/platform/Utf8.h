#pragma once

// UTF-8 code points for the engine's text handling (layout, input fields, typed text).
// Malformed bytes read as U+FFFD, one per byte, so a broken string never stops a walk.

#include <string>
#include <string_view>

namespace Engine::Utf8 {

char32_t NextCodepoint(std::string_view s, std::size_t& i);   // decodes the code point at i and moves i past it
void Append(std::string& out, char32_t cp);                    // appends cp as UTF-8
std::u32string Decode(std::string_view s);                     // the whole text as code points
std::string Encode(std::u32string_view s);                     // code points back to UTF-8

} // namespace Engine::Utf8
