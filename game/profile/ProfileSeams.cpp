/*
 * Holds the seams that the profile and the owners of the adapters share, one per accessor. Each
 * accessor keeps its seam in a function-local static and returns it by reference, so an adapter
 * installed through one call is found by later calls. A seam is constructed when its accessor is
 * first called, which makes it usable even during another file's static initialisation, whatever
 * the link order.
 */
#include "profile/ProfileSeams.h"

namespace Zeph {

// The return must stay a reference: with a copy, Install would act on a temporary and later
// readers would not see the adapter.
Hexling::Core::Seam<IProfileCampaign>& ProfileSeams::campaign() {
    static Hexling::Core::Seam<IProfileCampaign> seam;
    return seam;
}

// The interface type is const here, as it is for the popups and the backend session, so the
// adapter is used through its const methods. A non-const method added to such an interface could
// not be called through this seam.
Hexling::Core::Seam<const IInventoryItemCatalogue>& ProfileSeams::itemCatalogue() {
    static Hexling::Core::Seam<const IInventoryItemCatalogue> seam;
    return seam;
}

Hexling::Core::Seam<const IProfilePopups>& ProfileSeams::popups() {
    static Hexling::Core::Seam<const IProfilePopups> seam;
    return seam;
}

Hexling::Core::Seam<IProfileSaveFollowUps>& ProfileSeams::saveFollowUps() {
    static Hexling::Core::Seam<IProfileSaveFollowUps> seam;
    return seam;
}

Hexling::Core::Seam<const IProfileBackendSession>& ProfileSeams::backendSession() {
    static Hexling::Core::Seam<const IProfileBackendSession> seam;
    return seam;
}

Hexling::Core::Seam<IProfileSequences>& ProfileSeams::sequences() {
    static Hexling::Core::Seam<IProfileSequences> seam;
    return seam;
}

Hexling::Core::Seam<IProfileRewards>& ProfileSeams::rewards() {
    static Hexling::Core::Seam<IProfileRewards> seam;
    return seam;
}

Hexling::Core::Seam<ISaveConflictPrompt>& ProfileSeams::saveConflictPrompt() {
    static Hexling::Core::Seam<ISaveConflictPrompt> seam;
    return seam;
}

Hexling::Core::Seam<IProfileLinks>& ProfileSeams::links() {
    static Hexling::Core::Seam<IProfileLinks> seam;
    return seam;
}

Hexling::Core::Seam<IProfilePvpRanking>& ProfileSeams::pvpRanking() {
    static Hexling::Core::Seam<IProfilePvpRanking> seam;
    return seam;
}

Hexling::Core::Seam<IProfilePvpRankingSource>& ProfileSeams::pvpRankingSource() {
    static Hexling::Core::Seam<IProfilePvpRankingSource> seam;
    return seam;
}

Hexling::Core::Seam<IProfileReceiptVerifier>& ProfileSeams::receiptVerifier() {
    static Hexling::Core::Seam<IProfileReceiptVerifier> seam;
    return seam;
}

Hexling::Core::Seam<IProfilePurchases>& ProfileSeams::purchases() {
    static Hexling::Core::Seam<IProfilePurchases> seam;
    return seam;
}

Hexling::Core::Seam<IProfileMailbox>& ProfileSeams::mailbox() {
    static Hexling::Core::Seam<IProfileMailbox> seam;
    return seam;
}

Hexling::Core::Seam<IProfilePvpEnergy>& ProfileSeams::pvpEnergy() {
    static Hexling::Core::Seam<IProfilePvpEnergy> seam;
    return seam;
}

Hexling::Core::Seam<IProfileAnalytics>& ProfileSeams::analytics() {
    static Hexling::Core::Seam<IProfileAnalytics> seam;
    return seam;
}

Hexling::Core::Seam<IProfileCardArt>& ProfileSeams::cardArt() {
    static Hexling::Core::Seam<IProfileCardArt> seam;
    return seam;
}

Hexling::Core::Seam<IProfileDebugLabels>& ProfileSeams::debugLabels() {
    static Hexling::Core::Seam<IProfileDebugLabels> seam;
    return seam;
}

}  // namespace Zeph
