// The wallet display.
//   Refresh              balances less what reveals hold back, and the currency icons
//   GetBestBonus         the strongest running bonus of a currency, cached
//   each frame           the boosted icon and the bonus countdown
//   earned currency      the announcement to the main screen's wallet
#include "shop/ui/WalletWidget.h"

#include <algorithm>
#include <cmath>

#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/json/JsonCodec.h"
#include "profile/PlayerInfo.h"
#include "rewards/bonuses/BonusData.h"
#include "rewards/bonuses/BonusInstance.h"
#include "rewards/bonuses/ModifierManager.h"
#include "rewards/ui/UiTools.h"
#include "shop/ui/ShopScreen.h"

namespace UT = Zeph::UiTools;
using Zeph::CurrencyType;

namespace {

// Gives an empty string for a value without an enum name; GetBestBonus relies on this to match no
// bonus.
std::string NameOf(CurrencyType currency) { return std::string(Hexling::Core::Json::EnumName(currency).value_or("")); }

}  // namespace

// The listeners keep the balances and the bonus cache current, and the closing Refresh fills the
// labels without waiting for a first event. An added bonus has to clear the cache, since a cached
// result, even "no bonus", would otherwise hide it.
void WalletWidget::Start() {
    VuBaseMonoBehaviour::Start();
    Hexling::Core::VuEvents::RegisterEventListener("currencyUpdated", *this, [this] { Refresh(); });
    Hexling::Core::VuEvents::RegisterEventListener("LanguageChanged", *this, [this] { Refresh(); });
    Hexling::Core::VuEvents::RegisterEventListener(Zeph::ModifierManager::EVENT_BONUS_ADDED, *this, [this] { ClearBestBonusesCache(); });
    Refresh();
}

void WalletWidget::Refresh() {
    auto profile = Zeph::PlayerInfo::GetAsIs();
    if (!profile) return;
    for (auto& entry : walletEntries) {
        // A profile without a wallet shows as a balance of 0.
        const double held = profile->SecureWallet ? profile->SecureWallet->Get(entry.currency) : 0.0;
        const double back = profile->delayedCurrenciesForWalletWidget.Get(entry.currency);
        // With 500 held and 120 still to be revealed, the label shows 380. The clamp keeps it at 0
        // when more is held back than the wallet contains.
        UT::SetText(entry.label, UT::FormatN0(std::max(held - back, 0.0)));
        const auto& meta = GetCurrencyMetaData(entry.currency);
        if (!meta.singleIconSprite.empty()) UT::SetSprite(entry.currencyIcon, UT::LoadSprite(meta.singleIconSprite));
    }
}

// Looks the settings up once per currency and keeps the result for the widget's lifetime, so
// Update can ask for it each frame without a new lookup.
const Hexling::Core::VuCurrencyMetaData& WalletWidget::GetCurrencyMetaData(CurrencyType currency) {
    const int key = static_cast<int>(currency);
    auto it = m_currencyMetaData.find(key);
    if (it == m_currencyMetaData.end()) it = m_currencyMetaData.emplace(key, Hexling::Core::GetCurrencyMetaDataFromSettings(NameOf(currency))).first;
    return it->second;
}

// Applies the bonus's modifier to a flat 1, which gives a plain multiplier that can be compared
// with other bonuses and with the thresholds in WalletBoostUI. Without a definition the result is
// the neutral strength.
double WalletWidget::BonusStrength(const Zeph::BonusInstance& bonus) {
    const auto* definition = bonus.definition();
    if (definition == nullptr) return Pemble::Core::VuModifier::Identity().result();
    return (Pemble::Core::VuModifier::FromFlat(1) * definition->modifier).result();
}

// Scans the active bonuses on a cache miss and stores the outcome, including null, so a currency
// without a bonus is not scanned again each frame. The cache is emptied when a bonus is added and
// when Update finds a cached one inactive.
std::shared_ptr<Zeph::BonusInstance> WalletWidget::GetBestBonus(CurrencyType currency) {
    const int key = static_cast<int>(currency);
    if (auto it = m_bestBonusPerCurrency.find(key); it != m_bestBonusPerCurrency.end()) return it->second;
    auto* bonuses = Zeph::ModifierManager::GetAsIs();
    // Returns before anything is cached, so the next call tries again once the manager exists.
    if (bonuses == nullptr) return nullptr;
    const std::string name = NameOf(currency);
    std::shared_ptr<Zeph::BonusInstance> best;
    // Starting from the neutral strength means a bonus that does not raise the currency is never
    // picked.
    double strength = Pemble::Core::VuModifier::Identity().result();
    for (const auto& bonus : bonuses->activeBonuses()) {
        const auto* definition = bonus ? bonus->definition() : nullptr;
        // A bonus belongs to a currency when its modifierID contains the currency's name, case
        // included. The empty name is ruled out first because find would report a match in every
        // id.
        if (definition == nullptr || name.empty() || definition->modifierID.find(name) == std::string::npos) continue;
        const double s = BonusStrength(*bonus);
        if (s > strength) {   // ties keep the earlier bonus
            best = bonus;
            strength = s;
        }
    }
    m_bestBonusPerCurrency[key] = best;
    return best;
}

void WalletWidget::ClearBestBonusesCache() { m_bestBonusPerCurrency.clear(); }

// Undoes what Update shows for a boost: the currency's normal icon returns in place of the
// override and the countdown is emptied.
void WalletWidget::ResetEntry(WalletEntry& entry) {
    const auto& meta = GetCurrencyMetaData(entry.currency);
    if (!meta.singleIconSprite.empty()) UT::SetSprite(entry.currencyIcon, UT::LoadSprite(meta.singleIconSprite));
    UT::SetText(entry.boostCountdownLabel, "");
}

void WalletWidget::Update() {
    if (!Zeph::PlayerInfo::GetAsIs()) return;
    for (auto& entry : walletEntries) {
        // Entries without a countdown label take no part in boosts, and their icon stays as
        // Refresh set it.
        if (!entry.boostCountdownLabel.Get()) continue;
        const auto bonus = GetBestBonus(entry.currency);
        if (!bonus) {
            ResetEntry(entry);
            continue;
        }
        if (!bonus->IsActive()) {
            // This empties the cache for every currency, and this entry keeps its last icon and
            // text until the next frame.
            ClearBestBonusesCache();   // the next frame shows the next strongest, or none
            continue;
        }
        const double s = BonusStrength(*bonus);
        // The first threshold reached wins, so the list has to run from the highest multiplier to
        // the lowest. With 2 before 1.5, a strength of 1.7 picks 1.5 and a strength of 3 picks 2;
        // in the reverse order 3 would also pick 1.5.
        const auto boost = std::find_if(entry.bonus.begin(), entry.bonus.end(), [s](const WalletBoostUI& ui) { return s >= ui.multiplier; });
        if (boost == entry.bonus.end()) {
            ResetEntry(entry);
            continue;
        }
        UT::SetSprite(entry.currencyIcon, boost->iconOverride);
        const double total = std::max(bonus->timeRemaining().TotalSeconds(), 0.0);
        // For 93784 seconds the parts below come to 4 seconds, 3 minutes, 2 hours and 1 day, while
        // the total values keep the whole span as fractions.
        const auto whole = static_cast<long long>(total);
        m_numbers["seconds"] = static_cast<double>(whole % 60);
        m_numbers["minutes"] = static_cast<double>((whole / 60) % 60);
        m_numbers["hours"] = static_cast<double>((whole / 3600) % 24);
        m_numbers["days"] = static_cast<double>(whole / 86400);
        m_numbers["totalSeconds"] = total;
        m_numbers["totalMinutes"] = total / 60;
        m_numbers["totalHours"] = total / 3600;
        m_numbers["totalDays"] = total / 86400;
        m_numbers["battlesRemaining"] = bonus->battlesRemaining;
        // A bonus counted in battles ignores the time left. Otherwise the largest unit exceeded
        // decides: 90000 seconds is about 1.04 days and uses countdown_days, 5400 seconds is 1.5
        // hours and uses countdown_hours.
        const char* key = bonus->validityType == Zeph::BonusValidityType::battlesPlayed ? "bonus_label_battles_remaining"
                          : m_numbers["totalDays"] > 1                                  ? "countdown_days"
                          : m_numbers["totalHours"] > 1                                 ? "countdown_hours"
                                                                                        : "countdown_minutes";
        UT::SetText(entry.boostCountdownLabel, UT::Translate(key, {}, UT::Numbers(m_numbers.begin(), m_numbers.end())));
    }
}

void WalletWidget::OpenShopCategory(const std::string& category) { Zeph::ShopScreen::OpenShopAtCategory(category); }

void WalletWidget::CreatedCurrencyEarnedAnimation(CurrencyType currency, int particles, const Engine::Vector3&) {
    // Sent before the destination is looked up, so the event goes out for currencies without a
    // destination too.
    Hexling::Core::VuEvents::DispatchEventWithNamedParameters("showPreferredWalletCurrency", "currency", currency);
    // The destination serves only the check and the log line below.
    const char* destination = currency == CurrencyType::Upgrade     ? "UpgradeWidgetIcon"
                              : currency == CurrencyType::PVPEnergy ? "PvpEnergyWidgetIcon"
                              : currency == CurrencyType::Energy    ? "EnergyWidgetIcon"
                                                                    : nullptr;
    if (destination == nullptr) {
        Hexling::Core::VuLogger::LogErrorFormat("Shop", "Unable to find destination for currency animation type \"{0}\"", NameOf(currency));
        return;
    }
    // The game draws no UI particles: the wallet of the currency is shown and nothing flies.
    Hexling::Core::VuLogger::Debug("Shop", "[WalletWidget] " + std::to_string(particles) + " " + NameOf(currency) + " earned towards " + destination);
}

namespace Zeph {

void CurrencyParticleListener::Start() {
    VuBaseMonoBehaviour::Start();
    Hexling::Core::VuEvents::RegisterEventListener(EVENT_SHOW_CURRENCY_PARTICLES, *this,
                                                   Hexling::Core::EventWithMessage([this](Hexling::Core::EventParamsInfo info) { ShowCurrencyParticles(info); }));
}

// An event without parameters counts as Soft with 0 particles, and without a start object the zero
// vector is passed on. CreatedCurrencyEarnedAnimation does not use the position.
void CurrencyParticleListener::ShowCurrencyParticles(const Hexling::Core::EventParamsInfo& info) {
    const auto currency = info.GetParameter<CurrencyType>(PARAM_CURRENCY_ID, CurrencyType::Soft);
    const int count = info.GetParameter<int>(PARAM_PARTICLE_COUNT, 0);
    const auto* start = startPosition.Get();
    WalletWidget::CreatedCurrencyEarnedAnimation(currency, count, start ? start->position() : Engine::Vector3{});
}

}  // namespace Zeph
