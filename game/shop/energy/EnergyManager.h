#pragma once
// EnergyManager: the regeneration clocks of campaign energy (PvE) and PvP energy, their
// saved time stamps ("lastTimeEarnedEnergy", "lastTimeEarnedPVPEnergy",
// "lastTimePurchasedPVPEnergy"), the countdowns, and where the displayed PvP energy comes
// from: the server's count (the advert-watch control's status) plus `pendingEnergy`, PvP
// energy granted on this device that the server has not shown yet. The pending amount is
// kept until a server count reflects it; a refill's share goes when the server answers that refill.
// Both kinds run on server time when it is known. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "core/loader/VuNonBehaviourSingletonModule.h"
#include "persistence/save/ISavableSystem.h"
#include "shop/energy/EnergyController.h"

class EnergyManager : public Hexling::Core::VuNonBehaviourSingletonModule<EnergyManager>,
                      public Hexling::Core::Serialization::ISavableSystem,
                      public std::enable_shared_from_this<EnergyManager> {
public:
    using EnergyType = Zeph::EnergyType;
    static constexpr const char* LAST_TIME_EARNED_ENERGY = "lastTimeEarnedEnergy";
    static constexpr const char* LAST_TIME_EARNED_PVP_ENERGY = "lastTimeEarnedPVPEnergy";
    static constexpr const char* LAST_TIME_PURCHASED_PVP_ENERGY = "lastTimePurchasedPVPEnergy";

    // Server time; by default the engine's time monitor when it knows the time.
    Zeph::EnergyController::TimeSource serverTime;

    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;
    void Save(Hexling::Core::Serialization::VuSavingContext& context) override;
    void Load(Hexling::Core::Serialization::VuLoadingContext& context) override;
    void Update();   // every frame: regenerates both kinds, PVE first

    int currentEnergy() const;
    int currentPVPEnergy() const;
    int maxEnergy() const;
    int maxPVPEnergy() const;
    Hexling::Core::TimeSpan timeUntilEnergyRefilled() const;
    Hexling::Core::TimeSpan timeUntilPVPEnergyRefilled() const;
    Hexling::Core::TimeSpan timeUntilNextEnergy() const;
    Hexling::Core::TimeSpan timeUntilNextPVPEnergy() const;
    Hexling::Core::TimeSpan timeUntilNextDiamondPVPEnergyPurchase() const;
    Zeph::EnergyController* GetEnergyController(EnergyType type);
    const Zeph::EnergyController* GetEnergyController(EnergyType type) const;

    int pendingEnergy = 0;
    void AddPendingEnergy(int amount);          // PvP energy granted here, not yet on the server
    void OnServerPvpEnergy(int serverCount);    // a server count arrived
    enum class RefillOutcome { Spent, NotSpent };
    // A refill that carried `carried` pending energy ended: spent, the server's count holds that
    // energy now; not spent, it is dropped. Other pending energy stays.
    void OnServerRefillAnswered(int carried, RefillOutcome outcome);
    // The PvP energy prompt a battle's end queues on the profile's popup queue; each change of
    // the PvP energy above drops it from the queue once the player has PvP energy again.
    static constexpr const char* PVP_ENERGY_PROMPT = "ui_pvp_ad_popup";

private:
    void DropPvpPromptsWhenNotShort() const;
    void Build(const Zeph::EnergyController::InitData& data, int startingBalance, int startingCapacity);
    Zeph::EnergyController::TimeSource TimeSource() const;
    std::map<EnergyType, std::unique_ptr<Zeph::EnergyController>> m_energyControllers;
    int m_pendingBaseline = 0;   // the server count when the pending energy was first added
};
