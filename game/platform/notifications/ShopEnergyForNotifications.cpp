// The energy the notifications announce ("energy full" and the like) is the shop's energy
// manager's; before it has loaded, every amount reads as zero and nothing is scheduled for it.
#include "platform/notifications/NotificationTools.h"
#include "shop/energy/EnergyManager.h"

namespace Zeph {

namespace {

class ShopEnergy final : public INotificationEnergy {
public:
    int currentEnergy() const override { return With([](const EnergyManager& m) { return m.currentEnergy(); }); }
    int maxEnergy() const override { return With([](const EnergyManager& m) { return m.maxEnergy(); }); }
    int currentPVPEnergy() const override { return With([](const EnergyManager& m) { return m.currentPVPEnergy(); }); }
    int maxPVPEnergy() const override { return With([](const EnergyManager& m) { return m.maxPVPEnergy(); }); }
    Hexling::Core::TimeSpan timeUntilEnergyRefilled() const override {
        auto manager = EnergyManager::Get();
        return manager ? manager->timeUntilEnergyRefilled() : Hexling::Core::TimeSpan{};
    }
    Hexling::Core::TimeSpan timeUntilPVPEnergyRefilled() const override {
        auto manager = EnergyManager::Get();
        return manager ? manager->timeUntilPVPEnergyRefilled() : Hexling::Core::TimeSpan{};
    }

private:
    template <class Read>
    static int With(Read read) {
        auto manager = EnergyManager::Get();
        return manager ? read(*manager) : 0;
    }
};

// Installed for the whole run; the seam keeps the newest installation.
const ShopEnergy kShopEnergy;
const Engine::Subscription kInstalled = NotificationTools::energy().Install(kShopEnergy);

} // namespace

} // namespace Zeph
