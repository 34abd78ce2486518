/*
 * Holds the one main scene seam, built on first use.
 */
#include "campaign/ui/CampaignUiSeams.h"

namespace Zeph {

Hexling::Core::Seam<ICampaignMainScene>& CampaignUiSeams::mainScene() {
    static Hexling::Core::Seam<ICampaignMainScene> seam;
    return seam;
}

}  // namespace Zeph
