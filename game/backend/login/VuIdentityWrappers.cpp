/*
 * Hands out one process-wide seam per wrapper kind, each built on the first call and returned by
 * reference, so a wrapper and the sources meet in the same object.
 */
#include "backend/login/VuIdentityWrappers.h"

namespace Hexling::Unity::PlayFab {

Hexling::Core::Seam<IGoogleSignInWrapper>& VuIdentityWrappers::google() {
    static Hexling::Core::Seam<IGoogleSignInWrapper> seam;
    return seam;
}
Hexling::Core::Seam<IFacebookWrapper>& VuIdentityWrappers::facebook() {
    static Hexling::Core::Seam<IFacebookWrapper> seam;
    return seam;
}
Hexling::Core::Seam<ISocialPlatformWrapper>& VuIdentityWrappers::social() {
    static Hexling::Core::Seam<ISocialPlatformWrapper> seam;
    return seam;
}

} // namespace Hexling::Unity::PlayFab
