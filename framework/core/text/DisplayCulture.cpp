/*
 * Holds one culture in a function's static variable; the getter returns a reference, so a kept
 * reference sees later changes.
 */
#include "core/text/DisplayCulture.h"

namespace Hexling::Core {

namespace {
NumberCulture& Current() {
    static NumberCulture culture = NumberCulture::Invariant();
    return culture;
}
} // namespace

const NumberCulture& CurrentDisplayCulture() { return Current(); }
void SetCurrentDisplayCulture(const NumberCulture& culture) { Current() = culture; }

} // namespace Hexling::Core
