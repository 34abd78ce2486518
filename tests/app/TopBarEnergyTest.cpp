// The composed game's top bar shows the energies of the energy manager: PvP energy is the
// backend's count (with what is pending on this device) once an answer gave one, not the
// wallet's mirror of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/Composition.h"
#include "app/LaunchScene.h"
#include "core/events/VuEvents.h"
#include "core/loader/HexlingLoader.h"
#include "core/loader/VuSingletonUtility.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "fixtures/ShippedData.h"
#include "frontend/FrontendSeams.h"
#include "frontend/mainscene/MainBaseScreen.h"
#include "profile/PlayerInfo.h"
#include "shop/ads/AdWatchControl.h"
#include "shop/energy/EnergyManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/LocalBackend.h"
#include "ui/debug/VuDebugger.h"
#include "ui/manager/VuUIManager.h"

namespace {

class TopBarEnergy : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TestSupport::LocalBackendOptions options;
        options.seedFolder = std::filesystem::path(Fixtures::ResourcesFolder()).parent_path() / "Server";
        options.databasePath = env().root() / "backend" / "server.db";
        options.timeoutSeconds = 5.0;
        ASSERT_TRUE(backend.Start(env().root(), options));
        Zeph::ComposeServices({});
        Zeph::RegisterLaunchScene();
        events.Watch({"bootstrapCompleted"});
        Engine::SceneManager::LoadScene(Zeph::kLaunchSceneName);
        ASSERT_TRUE(WaitFor([&] { return events.Count("bootstrapCompleted") == 1; }, 30.0));
    }
    void TearDown() override {
        Pemble::Unity::VuDebugger::Clear();
        Zeph::ReleaseServices();
        backend.Stop();
        Hexling::Core::VuEvents::Shutdown();
        Hexling::Core::VuSingletonUtility::Purge();
        Hexling::Unity::HexlingLoader::hooks() = {};
        EngineTest::TearDown();
    }
    Zeph::MainBaseScreen* TopBar() {
        auto ui = Pemble::Unity::UI::VuUIManager::Get();
        auto handle = ui ? ui->GetHandleForID("ui_main_base_screen") : nullptr;
        return handle && handle->isAlive() ? dynamic_cast<Zeph::MainBaseScreen*>(handle->entity()) : nullptr;
    }

    TestSupport::LocalBackend backend;
    TestSupport::EventRecorder events;
};

TEST_F(TopBarEnergy, ThePvpGaugeShowsTheBackendsCountOnceAnAnswerGaveOneNotTheWallet) {
    ASSERT_NE(Zeph::FrontendSeams::energy().get(), nullptr) << "the composition installs the top bar's energies";
    ASSERT_TRUE(WaitFor([&] { return TopBar() != nullptr && EnergyManager::GetAsIs() != nullptr; }, 30.0));
    auto profile = Zeph::PlayerInfo::Get();
    ASSERT_TRUE(profile && profile->SecureWallet);
    const auto energy = EnergyManager::GetAsIs();
    const auto* seam = Zeph::FrontendSeams::energy().get();
    // Before any backend answer has given a count, the wallet's stands (the menu mirrors the
    // shown count into the wallet, which must not empty it).
    AdWatchControl::ResetShared();
    profile->SecureWallet->Set(Zeph::CurrencyType::PVPEnergy, 4);
    ASSERT_FALSE(AdWatchControl::Shared()->HasPvpEnergyCount());
    EXPECT_EQ(seam->currentPvpEnergy(), 4.0 + energy->pendingEnergy);
    // The backend's count and the wallet's mirror disagree: the count is what the player has.
    AdWatchControl::Shared()->UpdateStatus(2, 0);
    Hexling::Core::VuEvents::DispatchEvent("currencyUpdated");
    EXPECT_EQ(seam->currentPvpEnergy(), 2.0 + energy->pendingEnergy);
    EXPECT_EQ(seam->maxPvpEnergy(), energy->maxPVPEnergy());
    EXPECT_EQ(seam->currentEnergy(), energy->currentEnergy());
    auto* text = TopBar()->pvpEnergyText.Get();
    ASSERT_NE(text, nullptr);
    const std::string shown = text->text();
    EXPECT_EQ(shown.rfind(std::to_string(2 + energy->pendingEnergy) + "/", 0), 0u) << shown;
}

}  // namespace
