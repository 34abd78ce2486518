#pragma once
// MassCustomOfferCompensator: an operator's tool component, built only into operator tools.
// It reads a file of requests, each naming one player and what that player should receive
// (a purchase item's contents, an amount of the upgrade currency, cards), shows how many
// players are affected, and turns a request into a compensation with a ready-made mail
// payload in nine languages. Send and revoke are inert: sending goes through the backend's
// operator call. The conversion switches the localizer through every language and
// restores the language it found when it is done. Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/base/Seam.h"
#include "core/json/JsonRecord.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "core/text/AnyText.h"
#include "engine/frame/Routine.h"
#include "persistence/liveops/LiveOpsRecords.h"

namespace Zeph {

// The purchase items the requests name: their rewards, none for an unknown id.
class ICompensatorPurchaseItems {
public:
    virtual ~ICompensatorPurchaseItems() = default;
    virtual std::optional<std::vector<Hexling::Core::VuReward>> GetPurchaseItemRewards(const std::string& purchaseItemID) const = 0;
};

class MassCustomOfferCompensator : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    static constexpr const char* REQUEST_FILE = "./MassCompensations/MassCustomCompensations.txt";

    struct CompRequest {
        std::string playFabID;
        std::string purchaseItemID;
        double tuna = 0.0;
        std::vector<std::string> cardIDs;

        std::vector<Hexling::Core::VuReward> ToRewards() const;
        Hexling::Core::LiveOps::VuCompensation ToCompensation() const;
    };

    // Authored.
    Hexling::Unity::AnyText affectedUsersLabel;
    std::string requestFile = REQUEST_FILE;

    std::vector<CompRequest> compensationRequests;

    static Hexling::Core::Seam<const ICompensatorPurchaseItems>& purchaseItems();

    bool BuildRequests();                          // false (logged) when the file is missing or unreadable
    void SendCompensations();                      // inert
    void RevokeCompensations();                    // inert

protected:
    void Start() override;

private:
    Engine::Routine StartTask();
};

ZEPH_JSON_RECORD(MassCustomOfferCompensator::CompRequest, playFabID, purchaseItemID, tuna, cardIDs)

}  // namespace Zeph
