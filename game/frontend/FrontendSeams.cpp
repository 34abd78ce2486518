/*
 * Gives each front-end interface one seam, held as a static inside its accessor and built on the
 * first call, so no caller can meet an unbuilt seam. Later calls return a reference to that same
 * object, which installers and readers share.
 */
#include "frontend/FrontendSeams.h"

namespace Zeph {

Hexling::Core::Seam<IFrontendCampaign>& FrontendSeams::campaign() {
    static Hexling::Core::Seam<IFrontendCampaign> seam;
    return seam;
}

Hexling::Core::Seam<IFrontendPvp>& FrontendSeams::pvp() {
    static Hexling::Core::Seam<IFrontendPvp> seam;
    return seam;
}

Hexling::Core::Seam<const IFrontendEnergy>& FrontendSeams::energy() {
    // The seam is over a const interface, so it is typed for reading energy only.
    static Hexling::Core::Seam<const IFrontendEnergy> seam;
    return seam;
}

Hexling::Core::Seam<IFrontendMailAndOffers>& FrontendSeams::mailAndOffers() {
    static Hexling::Core::Seam<IFrontendMailAndOffers> seam;
    return seam;
}

Hexling::Core::Seam<IFrontendCatalogueArt>& FrontendSeams::catalogueArt() {
    static Hexling::Core::Seam<IFrontendCatalogueArt> seam;
    return seam;
}

Hexling::Core::Seam<IFrontendDebugOptions>& FrontendSeams::debugOptions() {
    static Hexling::Core::Seam<IFrontendDebugOptions> seam;
    return seam;
}

}  // namespace Zeph
