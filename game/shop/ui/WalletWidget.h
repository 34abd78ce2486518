#pragma once
// WalletWidget: the player's balances in a top bar or inside a purchase confirmation. Each entry
// shows one currency's balance less what a running reveal still holds back, never below 0, and,
// while a bonus raises that currency's income, a boosted icon and the bonus's countdown. The
// strongest bonus per currency is cached until a bonus is added or the cached one ends. Its
// buttons open the shop at a page. `CreatedCurrencyEarnedAnimation` announces earned currency to
// the main screen's wallet. Zeph::CurrencyParticleListener starts that announcement from an
// event ("showCurrencyParticles"). Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/events/EventParamsInfo.h"
#include "core/events/IEventListener.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "core/settings/VuProjectSettings.h"
#include "engine/object/Ref.h"
#include "engine/scene/Math.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/CurrencyType.h"

namespace Zeph {
class BonusInstance;
}

class WalletWidget : public Hexling::Unity::VuBaseMonoBehaviour, public Hexling::Core::IEventListener {
public:
    // A boosted icon: shown for a bonus of at least `multiplier` (tried in order).
    struct WalletBoostUI {
        double multiplier = 1;
        std::shared_ptr<Engine::Sprite> iconOverride;
    };
    struct WalletEntry {
        Zeph::CurrencyType currency = Zeph::CurrencyType::Soft;
        Engine::Ref<Engine::UI::Text> label;
        Engine::Ref<Engine::UI::Image> currencyIcon;
        Engine::Ref<Engine::UI::Text> boostCountdownLabel;   // the bonus display runs only with one
        std::vector<WalletBoostUI> bonus;
    };

    std::vector<WalletEntry> walletEntries;

    void Refresh();                                                   // every balance and icon
    std::shared_ptr<Zeph::BonusInstance> GetBestBonus(Zeph::CurrencyType currency);   // none included, cached
    void ClearBestBonusesCache();
    const Hexling::Core::VuCurrencyMetaData& GetCurrencyMetaData(Zeph::CurrencyType currency);
    static void OpenShopCategory(const std::string& category);       // the wallet's buttons
    // Announces earned currency: the main screen shows that currency's wallet; a currency
    // without a wallet icon to fly to logs an error.
    static void CreatedCurrencyEarnedAnimation(Zeph::CurrencyType currency, int particles, const Engine::Vector3& start);
    static double BonusStrength(const Zeph::BonusInstance& bonus);   // what one unit of income becomes

    const std::map<std::string, double>& numbers() const { return m_numbers; }

protected:
    void Start() override;
    void Update() override;

private:
    void ResetEntry(WalletEntry& entry);
    std::map<int, Hexling::Core::VuCurrencyMetaData> m_currencyMetaData;
    std::map<int, std::shared_ptr<Zeph::BonusInstance>> m_bestBonusPerCurrency;
    std::map<std::string, double> m_numbers;
};

namespace Zeph {

class CurrencyParticleListener : public Hexling::Unity::VuBaseMonoBehaviour, public Hexling::Core::IEventListener {
public:
    static constexpr const char* EVENT_SHOW_CURRENCY_PARTICLES = "showCurrencyParticles";
    static constexpr const char* PARAM_CURRENCY_ID = "currencyID";
    static constexpr const char* PARAM_PARTICLE_COUNT = "particleCount";

    Engine::Ref<Engine::Transform> startPosition;
    void ShowCurrencyParticles(const Hexling::Core::EventParamsInfo& info);

protected:
    void Start() override;
};

}  // namespace Zeph
