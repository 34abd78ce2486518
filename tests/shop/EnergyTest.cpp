/*
 * Checks how energy refills over time, how its countdowns and saved time stamps work, and how
 * advert counters come back. Each test sets a balance and a period start, moves a clock, calls
 * Update and reads the balance again. Campaign energy follows the device clock until a server time
 * is supplied, while PvP energy waits for server time.
 */
#include "engine/frame/WallClock.h"
#include "shop/energy/EnergyManager.h"
#include "tests/profile/ProfileTestSupport.h"

namespace {

using Hexling::Core::DateTime;
using Hexling::Core::TimeSpan;
using Zeph::EnergyType;

// The shipped tuning: 30 campaign energy at most, one unit per 6 minutes, 5 PvP energy.
class Energy : public ProfileTests::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        StartProfile();
        energy = std::make_shared<EnergyManager>();
        EnergyManager::Adopt(energy);
        // Loading from an empty save puts the manager in the state of a new profile.
        Hexling::Core::Serialization::VuLoadingContext empty(std::make_shared<Hexling::Core::Serialization::VuSaveDatabase>());
        energy->Load(empty);
    }
    void TearDown() override {
        // The adopted instance is dropped while the profile still exists; the base tear-down comes
        // last.
        EnergyManager::Dump();
        energy.reset();
        ProfileTest::TearDown();
    }
    Zeph::EnergyController& pve() { return *energy->GetEnergyController(EnergyType::PVE); }
    std::shared_ptr<EnergyManager> energy;
};

TEST_F(Energy, ANewProfileStartsFullAndAFullBalanceFollowsTheClock) {
    EXPECT_EQ(energy->currentEnergy(), 30);
    EXPECT_EQ(energy->maxEnergy(), 30);
    EXPECT_EQ(profile->SecureWallet->Get(Zeph::CurrencyType::PVPEnergy), 5);
    energy->Update();
    AdvanceWallClock(3600);
    energy->Update();
    EXPECT_EQ(energy->currentEnergy(), 30);
    // If the period start stayed behind, the hour spent at full would turn into free units as soon
    // as energy was used.
    EXPECT_EQ(pve().lastTimeEarnedEnergy.Ticks(), DateTime::Now().Ticks()) << "while full the period start follows the clock";
}

struct RefillCase {
    const char* name;
    int balance;
    double minutesElapsed;   // since the period start; negative: the clock went back
    int expected;
    double startAdvancedMinutes;
};

class EnergyRefill : public Energy, public ::testing::WithParamInterface<RefillCase> {};

// Units earned are the whole periods elapsed, capped by what is missing, and the period start
// moves by six minutes for each unit earned. From 25 with 15 minutes elapsed, two periods fit: the
// balance becomes 27, the start moves 12 minutes and 3 minutes carry over. From 29 with 60
// minutes, one unit is missing, so the start moves just 6.
TEST_P(EnergyRefill, EarnsWholePeriodsAndCarriesTheRest) {
    const auto& c = GetParam();
    profile->SetEnergy(c.balance);
    const DateTime start = DateTime::Now().AddMinutes(-c.minutesElapsed);
    pve().lastTimeEarnedEnergy = start;
    energy->Update();
    EXPECT_EQ(energy->currentEnergy(), c.expected);
    EXPECT_NEAR((pve().lastTimeEarnedEnergy - start).TotalMinutes(), c.startAdvancedMinutes, 1e-6);
}

// A clock set back gives a negative span, which neither takes energy nor moves the start. The last
// case spans some 1,900 years and still gives 30 units and a move of 30 times 6 minutes.
INSTANTIATE_TEST_SUITE_P(Shop, EnergyRefill,
                         ::testing::Values(RefillCase{"twoAndAHalfPeriods", 25, 15, 27, 12}, RefillCase{"deficitOneTenPeriods", 29, 60, 30, 6},
                                           RefillCase{"lessThanAPeriod", 20, 5.9, 20, 0}, RefillCase{"clockSetBack", 20, -60, 20, 0},
                                           RefillCase{"periodStartCenturiesAgo", 0, 1.0e9, 30, 180}),
                         [](const auto& info) { return std::string(info.param.name); });

// The cap limits what is earned and does not cut a balance that is already higher.
TEST_F(Energy, ABalanceAboveTheMaximumIsKept) {
    profile->SetEnergy(45);
    pve().lastTimeEarnedEnergy = DateTime::Now().AddMinutes(-60);
    energy->Update();
    EXPECT_EQ(energy->currentEnergy(), 45);
}

TEST_F(Energy, CountdownsCountToTheNextUnitAndToFull) {
    profile->SetEnergy(28);
    pve().lastTimeEarnedEnergy = DateTime::Now().AddMinutes(-4);
    // Four of the six minutes have passed, so 2 remain; the second missing unit adds a full
    // period, which makes 8.
    EXPECT_NEAR(energy->timeUntilNextEnergy().TotalMinutes(), 2, 1e-6);
    EXPECT_NEAR(energy->timeUntilEnergyRefilled().TotalMinutes(), 8, 1e-6);
}

TEST_F(Energy, WithServerTimeKnownMovingTheDeviceClockForwardGainsNothing) {
    DateTime server = DateTime::Now();
    // The lambda captures by reference, so later changes to the local variable are seen by the
    // manager.
    energy->serverTime = [&server]() -> std::optional<DateTime> { return server; };
    profile->SetEnergy(10);
    energy->Update();   // the period starts at server now
    // On the device clock a day would be 240 periods, enough to fill the balance.
    AdvanceWallClock(24 * 3600);
    energy->Update();
    EXPECT_EQ(energy->currentEnergy(), 10);
    server = server.AddMinutes(13);
    energy->Update();
    // 13 minutes of server time hold two whole periods.
    EXPECT_EQ(energy->currentEnergy(), 12);
}

// No server time is set here, so an hour on the device clock earns nothing and the countdown reads
// zero.
TEST_F(Energy, PvpEnergyWaitsForServerTime) {
    profile->SecureWallet->Set(Zeph::CurrencyType::PVPEnergy, 1);
    auto& pvp = *energy->GetEnergyController(EnergyType::PVP);
    pvp.lastTimeEarnedEnergy = DateTime::Now().AddMinutes(-60);
    energy->Update();
    EXPECT_EQ(profile->SecureWallet->Get(Zeph::CurrencyType::PVPEnergy), 1);
    EXPECT_EQ(energy->timeUntilPVPEnergyRefilled().Ticks(), 0);
}

TEST_F(Energy, TheTimeStampsAreSavedAsInvariantTicks) {
    pve().lastTimeEarnedEnergy = DateTime(638000000000000000LL);
    auto database = std::make_shared<Hexling::Core::Serialization::VuSaveDatabase>();
    Hexling::Core::Serialization::VuSavingContext saving(database);
    energy->Save(saving);
    // The stamp is stored as a string of plain digits, which does not depend on a locale or time
    // zone.
    EXPECT_EQ(database->Entries()["lastTimeEarnedEnergy"], "638000000000000000");
    Hexling::Core::Serialization::VuLoadingContext loading(database);
    energy->Load(loading);
    EXPECT_EQ(pve().lastTimeEarnedEnergy.Ticks(), 638000000000000000LL);
}

} // namespace

#include "shop/ads/AdRefillClock.h"

namespace {

TEST_F(Energy, AdvertCountersComeBackOneAdvertPerSixHourBlock) {
    Engine::WallClock::SetUtcNow(DateTime(2026, 3, 10, 17, 45, 0).Ticks());
    AdRefillClock::SetLastTimeReceivedAdRefill();
    // Blocks start at 0, 6, 12 and 18 hours, so 17:45 is rounded down to 12:00.
    EXPECT_EQ(profile->lastTimeReceivedAd.Ticks(), DateTime(2026, 3, 10, 12, 0, 0).Ticks());
    profile->energyAdsWatchedToday = 3;
    profile->pvpAdsWatchedToday = 1;
    AdvanceWallClock(7 * 3600 + 15 * 60);   // 01:00, 13 hours after the block start
    AdRefillClock::GiveRefilledAds();
    // The 13 hours since 12:00 hold two whole blocks, so 3 watched become 1, and 1 watched stops
    // at 0.
    EXPECT_EQ(profile->energyAdsWatchedToday, 1);
    EXPECT_EQ(profile->pvpAdsWatchedToday, 0) << "never below zero";
    EXPECT_EQ(profile->lastTimeReceivedAd.Ticks(), DateTime(2026, 3, 11, 0, 0, 0).Ticks());
}

} // namespace
