/*
 * Wraps text in rich-text tags by plain concatenation. Each wrapper first asks Unchanged whether
 * to hand back a bare copy, and the Color overload turns its colour into digits and forwards to
 * the text overload. The text goes in as it is, so calls can be nested to combine tags.
 */
#include "core/base/StringExtensions.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Application.h"

namespace Hexling::Unity {

namespace {
bool Unchanged(bool onlyIfInEditor) { return onlyIfInEditor && !Engine::Application::isEditor(); }
}  // namespace

std::string StringExtensions::UnityColourize(std::string_view str, std::string_view hexDigits, bool onlyIfInEditor) {
    if (Unchanged(onlyIfInEditor)) return std::string(str);
    return "<color=\"#" + std::string(hexDigits) + "\">" + std::string(str) + "</color>";
}

// The editor check is left to the overload it calls, so the colour is converted even when the text
// comes back bare.
std::string StringExtensions::UnityColourize(std::string_view str, const Engine::Color& color, bool onlyIfInEditor) {
    return UnityColourize(str, ToHexRGB(color), onlyIfInEditor);
}

std::string StringExtensions::UnityBold(std::string_view str, bool onlyIfInEditor) {
    if (Unchanged(onlyIfInEditor)) return std::string(str);
    return "<b>" + std::string(str) + "</b>";
}

std::string StringExtensions::UnityItalics(std::string_view str, bool onlyIfInEditor) {
    if (Unchanged(onlyIfInEditor)) return std::string(str);
    return "<i>" + std::string(str) + "</i>";
}

std::string StringExtensions::UnitySize(std::string_view str, int size, bool onlyIfInEditor) {
    if (Unchanged(onlyIfInEditor)) return std::string(str);
    return "<size=" + std::to_string(size) + ">" + std::string(str) + "</size>";
}

std::string StringExtensions::ToHexRGB(const Engine::Color& color) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (float channel : {color.r, color.g, color.b}) {
        // Clamping keeps v in 0..255, so both halves of the byte index the table. A channel of 0.5
        // gives 127.5, which lround takes to 128, written "80".
        const int v = static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
        out.push_back(digits[v >> 4]);
        out.push_back(digits[v & 0xF]);
    }
    return out;
}

}  // namespace Hexling::Unity
