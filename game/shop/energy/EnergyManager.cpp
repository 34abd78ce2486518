/*
 * Owns one EnergyController for PvE and one for PvP and drives them: LoadModule hooks the manager
 * into the save system and starts a per-frame routine, Load builds the controllers from tuning
 * values and saved stamps, Update regenerates, and Save writes the stamps back. Until Load has run
 * there are no controllers, and the countdowns return zero spans. The PvP energy shown takes a
 * separate path, the server's count plus pendingEnergy, which is raised by grants and settled
 * against m_pendingBaseline.
 */
#include "shop/energy/EnergyManager.h"

#include <algorithm>
#include "shop/store/ModuleSelf.h"

#include "core/unity/UnityTimeMonitor.h"
#include "core/reflection/TypeRegistry.h"
#include "engine/frame/Routine.h"
#include "engine/frame/Runtime.h"
#include "persistence/save/VuLoadingContext.h"
#include "persistence/save/VuSaveSystem.h"
#include "persistence/save/VuSavingContext.h"
#include "profile/PlayerInfo.h"
#include "rules/tuning/VuStaticVariables.h"
#include "shop/ads/AdWatchControl.h"

using Hexling::Unity::Store::ModuleSelf;

using Hexling::Core::DateTime;
using Hexling::Core::TimeSpan;
using Zeph::CurrencyType;
using Zeph::EnergyController;

Zeph::EnergyController::TimeSource EnergyManager::TimeSource() const {
    // The controllers owned by this manager keep this function, so a strong pointer here would
    // form a cycle and the manager would never be freed. serverTime is read on each call, so it
    // can be set after the controllers are built.
    std::weak_ptr<const EnergyManager> self = std::weak_ptr(ModuleSelf(this));
    return [self]() -> std::optional<DateTime> {
        auto manager = self.lock();
        if (manager && manager->serverTime) return manager->serverTime();
        if (auto* monitor = Hexling::Unity::UnityTimeMonitor::Get()) return monitor->currentTime();
        return std::nullopt;
    };
}

ZEPH_REGISTER_TYPE(EnergyManager, "EnergyManager", Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::IDisposable>{});

namespace {
// Regenerates every frame while the manager lives.
Engine::Routine EveryFrame(std::weak_ptr<EnergyManager> manager) {
    while (true) {
        Engine::WaitForNextFrame next;
        co_yield next;
        auto alive = manager.lock();
        // Stops once the manager is gone or another instance has replaced it. The strong pointer
        // lives for one pass only, so the routine does not keep the manager alive between frames.
        if (!alive || EnergyManager::GetAsIs() != alive) co_return;
        alive->Update();
    }
}
} // namespace

Engine::Routine EnergyManager::LoadModule(Hexling::Core::LoadModuleContext& context) {
    auto self = ModuleSelf(this);
    if (auto saves = Hexling::Core::Serialization::VuSaveSystem::instance()) {
        if (!saves->IsSystemRegistered(this)) saves->RegisterSystem(std::static_pointer_cast<Hexling::Core::Serialization::ISavableSystem>(self));
        // A save loaded before this point is applied here from its stored context; otherwise the
        // controllers wait for a later Load.
        if (saves->lastLoadingContext()) Load(*saves->lastLoadingContext());
    }
    Engine::Runtime::Get().StartRoutine(EveryFrame(self), "energy");
    context.isSuccessful = true;
    co_return;
}

void EnergyManager::Build(const EnergyController::InitData& data, int startingBalance, int startingCapacity) {
    auto controller = std::make_unique<EnergyController>(data, TimeSource());
    // A maximum of 0 is read as a wallet not yet seeded, so the starting amounts are written; with
    // a non-zero maximum the player's balance is left as it is.
    if (controller->maxEnergy() == 0) {
        controller->setCurrentEnergy(startingBalance);
        controller->setMaxEnergy(startingCapacity);
    }
    // Loading again replaces the controller and frees the old one, so pointers from
    // GetEnergyController must not be kept across a Load.
    m_energyControllers[data.energyType] = std::move(controller);
}

void EnergyManager::Load(Hexling::Core::Serialization::VuLoadingContext& context) {
    auto tuning = Pemble::Core::VuStaticVariables::instance();
    auto Int = [&](const char* key) { return tuning ? tuning->GetInt(key) : 0; };
    auto Double = [&](const char* key) { return tuning ? tuning->GetDouble(key) : 0.0; };
    EnergyController::InitData pve;
    pve.useManagedTime = false;
    pve.absoluteMaxEnergy = Int("maxEnergy");
    pve.energyRechargeMinutes = Double("energyRechargeMinutes");
    pve.energyType = EnergyType::PVE;
    pve.energyCurrency = CurrencyType::Energy;
    pve.energyCapacityCurrency = CurrencyType::MaxEnergy;
    // A missing stamp becomes the zero date, which UpdateEnergy replaces with the current time, so
    // no energy is earned for the time before.
    pve.lastTimeEnergyEarned = context.LoadDateTime(LAST_TIME_EARNED_ENERGY, DateTime());
    Build(pve, Int("initialEnergy"), Int("initialMaxEnergy"));
    EnergyController::InitData pvp;
    pvp.useManagedTime = true;
    pvp.absoluteMaxEnergy = Int("initialPvpEnergy");
    pvp.energyRechargeMinutes = Double("energyRechargeMinutes");
    pvp.energyPurchaseDelaySeconds = Double("pvpEnergyPurchaseDelaySeconds");
    pvp.energyType = EnergyType::PVP;
    pvp.energyCurrency = CurrencyType::PVPEnergy;
    pvp.energyCapacityCurrency = CurrencyType::MaxPVPEnergy;
    pvp.lastTimeEnergyEarned = context.LoadDateTime(LAST_TIME_EARNED_PVP_ENERGY, DateTime());
    pvp.lastTimePurchasedPvpEnergy = context.LoadDateTime(LAST_TIME_PURCHASED_PVP_ENERGY, DateTime());
    Build(pvp, Int("initialPvpEnergy"), Int("initialPvpEnergy"));
}

void EnergyManager::Save(Hexling::Core::Serialization::VuSavingContext& context) {
    if (auto* pve = GetEnergyController(EnergyType::PVE)) context.SaveDateTime(LAST_TIME_EARNED_ENERGY, pve->lastTimeEarnedEnergy);
    if (auto* pvp = GetEnergyController(EnergyType::PVP)) {
        context.SaveDateTime(LAST_TIME_EARNED_PVP_ENERGY, pvp->lastTimeEarnedEnergy);
        context.SaveDateTime(LAST_TIME_PURCHASED_PVP_ENERGY, pvp->lastTimePurchasedPvpEnergy);
    }
}

void EnergyManager::Update() {
    // Without a profile, balance and maximum both read 0, which UpdateEnergy would take for full
    // energy and move the stamp to now, losing the time already accrued.
    if (!Zeph::PlayerInfo::GetAsIs()) return;
    for (auto& [type, controller] : m_energyControllers) controller->UpdateEnergy();
}

Zeph::EnergyController* EnergyManager::GetEnergyController(EnergyType type) {
    auto it = m_energyControllers.find(type);
    return it == m_energyControllers.end() ? nullptr : it->second.get();
}
const Zeph::EnergyController* EnergyManager::GetEnergyController(EnergyType type) const {
    auto it = m_energyControllers.find(type);
    return it == m_energyControllers.end() ? nullptr : it->second.get();
}

namespace {
int WalletInt(CurrencyType currency) {
    auto profile = Zeph::PlayerInfo::GetAsIs();
    return profile && profile->SecureWallet ? static_cast<int>(profile->SecureWallet->Get(currency)) : 0;
}
} // namespace

int EnergyManager::currentEnergy() const { return WalletInt(CurrencyType::Energy); }
int EnergyManager::currentPVPEnergy() const { return AdWatchControl::Shared()->lastStatus.PVPEnergy.Count + pendingEnergy; }
// The wallet's raw capacity, not cut to absoluteMaxEnergy as the controller's own maxEnergy is.
int EnergyManager::maxEnergy() const { return WalletInt(CurrencyType::MaxEnergy); }
int EnergyManager::maxPVPEnergy() const { return WalletInt(CurrencyType::MaxPVPEnergy); }

TimeSpan EnergyManager::timeUntilEnergyRefilled() const {
    auto* c = GetEnergyController(EnergyType::PVE);
    return c ? c->GetTimeUntilEnergyRefilled() : TimeSpan();
}
TimeSpan EnergyManager::timeUntilPVPEnergyRefilled() const {
    auto* c = GetEnergyController(EnergyType::PVP);
    return c ? c->GetTimeUntilEnergyRefilled() : TimeSpan();
}
TimeSpan EnergyManager::timeUntilNextEnergy() const {
    auto* c = GetEnergyController(EnergyType::PVE);
    return c ? c->GetTimeUntilNextEnergy() : TimeSpan();
}
TimeSpan EnergyManager::timeUntilNextPVPEnergy() const {
    auto* c = GetEnergyController(EnergyType::PVP);
    return c ? c->GetTimeUntilNextPVPEnergy(AdWatchControl::Shared()->lastStatus.PVPEnergy.NextAdd) : TimeSpan();
}
TimeSpan EnergyManager::timeUntilNextDiamondPVPEnergyPurchase() const {
    auto* c = GetEnergyController(EnergyType::PVP);
    return c ? c->GetTimeUntilNextAvailablePvpEnergyPurchase() : TimeSpan();
}

void EnergyManager::AddPendingEnergy(int amount) {
    // The baseline is taken only when nothing is pending, so later grants are measured from the
    // same count: with a server count of 2, grants of 1 and 2 give pending 3 and wait for a count
    // of 5.
    if (pendingEnergy == 0) m_pendingBaseline = AdWatchControl::Shared()->lastStatus.PVPEnergy.Count;
    pendingEnergy += amount;
    DropPvpPromptsWhenNotShort();
}

void EnergyManager::OnServerPvpEnergy(int serverCount) {
    if (pendingEnergy > 0 && serverCount >= m_pendingBaseline + pendingEnergy) pendingEnergy = 0;
    DropPvpPromptsWhenNotShort();
}

void EnergyManager::OnServerRefillAnswered(int carried, RefillOutcome outcome) {
    // A server count may have cleared the pending amount before this answer, so the share is cut
    // to what is left. With baseline 2, pending 3 and carried 2, Spent leaves pending 1 and
    // baseline 4, waiting for a count of 5; NotSpent leaves pending 1 and baseline 2, waiting for
    // 3.
    const int share = std::clamp(carried, 0, pendingEnergy);
    pendingEnergy -= share;
    // A spent refill is in the server's count now, so the rest waits for a count above it.
    if (outcome == RefillOutcome::Spent) m_pendingBaseline += share;
    DropPvpPromptsWhenNotShort();
}

// A battle's end queues the PvP energy prompt by the count it knew then; the count that
// arrives later (the result's answer, a status) decides whether it still has a reason to open.
void EnergyManager::DropPvpPromptsWhenNotShort() const {
    if (currentPVPEnergy() < 1) return;
    if (const auto profile = Zeph::PlayerInfo::GetAsIs()) profile->RemoveEnqueuedPopupsByPrototype(PVP_ENERGY_PROMPT);
}
