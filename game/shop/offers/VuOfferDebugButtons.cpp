/*
 * Registers three developer buttons that act on the live offer manager: two give a chosen offer,
 * with or without override flags, and one logs the active offers. Add runs from
 * VuOfferManager::LoadModule and copies the offer ids at that moment, so the definitions must be
 * loaded before it. The callbacks hold a weak pointer and do nothing once the manager is gone.
 */
#include "shop/offers/VuOfferDebugButtons.h"

#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "shop/offers/VuOfferManager.h"

namespace Hexling::Unity::Store {

namespace {
constexpr const char* kCategory = "Shop";

std::vector<std::string> OfferIDs(const VuOfferManager& manager) {
    std::vector<std::string> ids;
    for (const auto& [id, definition] : manager.offerDefinitions()) ids.push_back(id);
    return ids;
}
} // namespace

void VuOfferDebugButtons::Add(VuOfferManager& manager) {
    auto* debugger = IDebugButtons::seam().get();
    if (!debugger || Hexling::Core::HexlingConstants::isProductionBuild) return;
    std::weak_ptr<VuOfferManager> weak = VuOfferManager::GetAsIs();
    if (weak.expired()) return;
    auto choose = [weak](bool force) {
        return [weak, force](const std::string& id) {
            if (auto live = weak.lock()) AddOffer(*live, id, force);
        };
    };
    debugger->AddMultiSelectButton(kCategory, "Add Offer", OfferIDs(manager), choose(false), true);
    debugger->AddMultiSelectButton(kCategory, "Force Add Offer", OfferIDs(manager), choose(true), true);
    debugger->AddGeneralButton(kCategory, "Print Active Offers", [weak] {
        if (auto live = weak.lock()) Hexling::Core::VuLogger::Log(DescribeActiveOffers(*live));
    });
}

bool VuOfferDebugButtons::AddOffer(VuOfferManager& manager, const std::string& offerID, bool force) {
    nlohmann::json payload = nlohmann::json::object();
    // The flags lift only shop visibility and the two cooldowns; an expired, used-up or sold-out
    // offer, or a non-refreshable one that is already held, is still refused.
    if (force)
        payload = {{VuOfferManager::PAYLOAD_KEY_IGNORE_SHOP_ITEM_VISIBILITY, true},
                   {VuOfferManager::PAYLOAD_KEY_IGNORE_GLOBAL_OFFER_COOLDOWN, true},
                   {VuOfferManager::PAYLOAD_KEY_IGNORE_SPECIFIC_OFFER_COOLDOWN, true}};
    const auto definition = manager.GetOfferDefinition(offerID);
    // InstantiateOffer repeats this check; doing it here lets the log name the offer id.
    if (!definition || !manager.CanUseOfferIncludingFilters(definition.get(), payload)) {
        Hexling::Core::VuLogger::LogErrorFormat(kCategory, "Could not instantiate the offer \"{0}\" because it is not usable", offerID);
        return false;
    }
    return manager.InstantiateOffer(definition, "DebugButton", payload) != nullptr;
}

std::string VuOfferDebugButtons::DescribeActiveOffers(VuOfferManager& manager) {
    std::string text = "Active Offers:\n\n";
    // GetActiveOfferStates also erases states that are no longer usable, so printing can change
    // the manager's list.
    for (const auto& state : manager.GetActiveOfferStates())
        text += state->offerID + "\n-- Uses Remaining: " + std::to_string(state->usesRemaining) +
                "\n-- Expiration Date: " + state->expirationString.value_or("") + "\n\n";
    return text;
}

}  // namespace Hexling::Unity::Store
