#pragma once
// The offer manager's developer buttons (category "Shop"): add an offer, force-add one past
// its cooldowns and visibility, print the active offers. Added only in development builds
// and only where a debugger is installed into `IDebugButtons::seam()`.
#include <functional>
#include <string>
#include <vector>

#include "core/base/Seam.h"

namespace Hexling::Unity::Store {

class VuOfferManager;

// The debug console's side: the developer tools install one; without one no button exists.
class IDebugButtons {
public:
    virtual ~IDebugButtons() = default;
    virtual void AddGeneralButton(const std::string& category, const std::string& label, std::function<void()> action) = 0;
    virtual void AddMultiSelectButton(const std::string& category, const std::string& label, std::vector<std::string> options,
                                      std::function<void(const std::string& chosen)> callback, bool closeOnSelection) = 0;
    static Hexling::Core::Seam<IDebugButtons>& seam() {
        static Hexling::Core::Seam<IDebugButtons> instance;
        return instance;
    }
};

struct VuOfferDebugButtons {
    static void Add(VuOfferManager& manager);                              // no effect in production or without a debugger
    static bool AddOffer(VuOfferManager& manager, const std::string& offerID, bool force);   // false (logged) when not usable
    static std::string DescribeActiveOffers(VuOfferManager& manager);      // the text "Print Active Offers" logs
};

}  // namespace Hexling::Unity::Store
