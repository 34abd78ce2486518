// What the analytics manager asks of the running game (is the menu quiet, does a tutorial
// sequence hold the screen, the energies, the language) answered from the front end, the
// sequence manager and the shop's energy; installed for the whole run.
#include "analytics/AnalyticsSeams.h"
#include "core/localization/ILocalizer.h"
#include "core/text/VuTextTools.h"
#include "frontend/mainscene/MainScene.h"
#include "frontend/sequences/VuSequenceManager.h"
#include "shop/energy/EnergyManager.h"

namespace Zeph {

namespace {

using Pemble::Unity::Experimental::VuSequenceManager;

class FrontendAnalyticsGame final : public IAnalyticsGame {
public:
    bool IsMainSceneOpenWithoutDistractions() const override { return MainScene::isMainSceneOpenWithoutDistractions(); }
    bool IsSequenceInOrReadyForForeground() const override {
        auto sequences = VuSequenceManager::Get();
        return sequences && sequences->isControllerInOrReadyForForeground();
    }
    bool SequenceExists() const override { return VuSequenceManager::Get() != nullptr; }
    bool GetControllerPersistentFlagValue(const std::string& sequenceID, const std::string& flag) const override {
        auto sequences = VuSequenceManager::Get();
        return sequences && sequences->GetControllerPersistentFlagValue(Hexling::Core::HashedString(sequenceID), Hexling::Core::HashedString(flag));
    }
    double CurrentEnergy() const override {
        auto energy = EnergyManager::Get();
        return energy ? energy->currentEnergy() : 0.0;
    }
    double CurrentPVPEnergy() const override {
        auto energy = EnergyManager::Get();
        return energy ? energy->currentPVPEnergy() : 0.0;
    }
    std::optional<std::string> CurrentLanguageISO() const override {
        if (!Hexling::Core::VuTextTools::localizer) return std::nullopt;
        return Hexling::Core::VuTextTools::localizer->currentLanguageISO639_1();
    }
    bool IsCurrentBattlePvp() const override { return false; }          // battles report their own kind when they start
    BattlePlace CurrentBattlePlace() const override { return {}; }
    bool DidPlayerHaveDistractionsAfterCombat() const override { return MainScene::didPlayerHaveDistractionsAfterCombat; }
};

const FrontendAnalyticsGame kGame;
const Engine::Subscription kInstalled = AnalyticsSeams::game().Install(kGame);

} // namespace

} // namespace Zeph
