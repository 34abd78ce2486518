/*
 * Declares stateless helpers that return a new string and leave their input alone. The named
 * colours are fixed digits passed to the text overload of UnityColourize; the Color overload
 * reaches the same path through ToHexRGB. Since each result is an ordinary string, calls nest:
 * UnityBold(UnityRed("x")) puts the colour tag inside the bold one.
 */
#pragma once
// StringExtensions: rich-text markup for log lines and debug screens ("<b>..</b>",
// "<color=\"#C92E36\">..</color>"). With onlyIfInEditor set, the text is returned unchanged
// outside the development editor (devices never show the markup).

#include <string>
#include <string_view>

#include "engine/scene/Math.h"

namespace Hexling::Unity {

class StringExtensions {
public:
    // hexDigits comes without a leading '#', which the function writes itself; the digits are not
    // checked.
    static std::string UnityColourize(std::string_view str, std::string_view hexDigits, bool onlyIfInEditor = false);
    static std::string UnityColourize(std::string_view str, const Engine::Color& color, bool onlyIfInEditor = false);
    static std::string UnityBold(std::string_view str, bool onlyIfInEditor = false);
    static std::string UnityItalics(std::string_view str, bool onlyIfInEditor = false);
    // The size is written as a plain decimal number, with no unit and no range check.
    static std::string UnitySize(std::string_view str, int size, bool onlyIfInEditor = false);
    static std::string UnityRed(std::string_view str, bool onlyIfInEditor = false) { return UnityColourize(str, "C92E36", onlyIfInEditor); }
    static std::string UnityGreen(std::string_view str, bool onlyIfInEditor = false) { return UnityColourize(str, "35753C", onlyIfInEditor); }
    static std::string UnityBlue(std::string_view str, bool onlyIfInEditor = false) { return UnityColourize(str, "18608C", onlyIfInEditor); }
    static std::string UnityAqua(std::string_view str, bool onlyIfInEditor = false) { return UnityColourize(str, "2196DE", onlyIfInEditor); }
    static std::string UnityPurple(std::string_view str, bool onlyIfInEditor = false) { return UnityColourize(str, "4C1BA1", onlyIfInEditor); }
    static std::string UnityOrange(std::string_view str, bool onlyIfInEditor = false) { return UnityColourize(str, "BA720D", onlyIfInEditor); }
    static std::string UnityYellow(std::string_view str, bool onlyIfInEditor = false) { return UnityColourize(str, "F2FF00", onlyIfInEditor); }
    static std::string UnityBlack(std::string_view str, bool onlyIfInEditor = false) { return UnityColourize(str, "000000", onlyIfInEditor); }
    static std::string UnityWhite(std::string_view str, bool onlyIfInEditor = false) { return UnityColourize(str, "FFFFFF", onlyIfInEditor); }

    // Only r, g and b are read, and values outside 0..1 are clamped: channels 1, 0.5 and 0 give
    // "FF8000".
    static std::string ToHexRGB(const Engine::Color& color);          // six upper-case hexadecimal digits
};

}  // namespace Hexling::Unity
