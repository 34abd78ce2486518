#pragma once
// VuWallet: currency balances as doubles, one per key, each kept between a
// minimum and a maximum (by default the whole finite double range).
//
// A change beyond the bound in its direction stores the bound instead and
// reports the delta actually applied. A value that is not a finite number is
// refused: it is logged and the balance stays as it was, so no currency is
// created or destroyed by a bad computation. With dispatchesEvents on, every
// stored change dispatches "currencyUpdated" (wallet, key, delta). Imposed
// additions accept one sign only and dispatch "currencyChangeImposeFailed"
// for the other. Balances keep their insertion order. After Dispose every
// operation throws ObjectDisposedException. Main thread only.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/events/VuEvents.h"
#include "core/json/JsonCodec.h"
#include "persistence/PersistenceLog.h"
#include "persistence/serialization/SaveValueText.h"
#include "persistence/store/IWallet.h"

namespace Hexling::Core::Store {

class ObjectDisposedException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// What every wallet shares, whatever its key type.
struct VuWalletConstants {
    static constexpr const char* CURRENCY_UPDATED = "currencyUpdated";
    static constexpr const char* CURRENCY_CHANGE_IMPOSE_FAILED = "currencyChangeImposeFailed";
    static constexpr double kDefaultMinimum = std::numeric_limits<double>::lowest();
    static constexpr double kDefaultMaximum = std::numeric_limits<double>::max();
};

namespace detail {
template <typename K>
std::string WalletKeyText(const K& key) {
    if constexpr (requires { key.AsString(); }) return std::string(key.AsString());
    else if constexpr (std::is_convertible_v<K, std::string>) return std::string(key);
    else return Hexling::Core::Json::KeyText(key);
}
} // namespace detail

template <typename TLookup>
class VuWallet : public IWallet<TLookup>, public VuWalletConstants {
public:
    using KeyType = TLookup;
    using Entry = std::pair<TLookup, double>;
    using CurrencyUpdatedCallback = std::function<void(const TLookup& key, double newValue, double originalValue)>;

    VuWallet() = default;
    // A copy: events off while filling, dispatchesEvents copied, every pair written
    // through Set so this wallet's (default) bounds apply; the bounds are not copied.
    explicit VuWallet(const VuWallet& other) {
        m_canSendEvents = false;
        dispatchesEvents = other.dispatchesEvents;
        for (const auto& [key, amount] : other.Entries()) Set(key, amount);
        m_canSendEvents = true;
    }
    VuWallet& operator=(const VuWallet&) = delete;
    ~VuWallet() override = default;

    bool dispatchesEvents = false;                              // a change dispatches "currencyUpdated"
    std::vector<CurrencyUpdatedCallback> onCurrencyUpdated;     // per-wallet (key, new amount, original amount)

    double minimumValue() const override { return m_minimumValue; }
    void setMinimumValue(double value) override { m_minimumValue = value; }
    double maximumValue() const override { return m_maximumValue; }
    void setMaximumValue(double value) override { m_maximumValue = value; }

    double Get(const TLookup& key) const override {
        const Entry* entry = Find(key);
        return entry ? entry->second : 0.0;
    }
    void Set(const TLookup& key, double value) override { Write(key, value); }
    bool ContainsCurrency(const TLookup& key) const override { return Find(key) != nullptr; }

    bool ImposeAddPositiveCurrency(const TLookup& key, double amount) override {
        if (!(amount >= 0)) {
            ImposeFailed(amount, "Can not add negative currency during impose event");
            return false;
        }
        return Write(key, ClampedSum(Get(key), amount));
    }
    bool ImposeAddNegativeCurrency(const TLookup& key, double amount) override {
        if (!(amount <= 0)) {
            ImposeFailed(amount, "Can not add positive currency during a negative impose event");
            return false;
        }
        return Write(key, ClampedSum(Get(key), amount));
    }

    // The (key, amount) pairs in insertion order.
    const std::vector<Entry>& Entries() const {
        CheckAlive();
        return *m_currencies;
    }
    // The same pairs as a copy, so the wallet may change while the caller walks them;
    // throws ObjectDisposedException after Dispose.
    std::vector<Entry> GetEnumerator() const { return Entries(); }
    void Dispose() {
        m_currencies.reset();
        onCurrencyUpdated.clear();
        m_canSendEvents = false;
    }
    bool isDisposed() const { return !m_currencies.has_value(); }

    // Sets a balance as stored data, without bounds or events (the JSON reader's path).
    void RestoreBalance(const TLookup& key, double amount) {
        CheckAlive();
        if (Entry* entry = Find(key)) entry->second = amount;
        else m_currencies->emplace_back(key, amount);
    }

protected:
    // Returns false when the value was refused (not a finite number).
    bool Write(const TLookup& key, double value) {
        CheckAlive();
        const double originalValue = Get(key);
        if (!std::isfinite(value)) {
            Hexling::Core::Serialization::Log::Error(
                "[VuWallet] Refused to set the currency `" + detail::WalletKeyText(key) + "` to " +
                Hexling::Core::Serialization::SaveValueText::FormatDouble(value) + ": not a finite number");
            return false;
        }
        double delta = value - originalValue;
        const bool withinBounds = delta == 0 || (delta > 0 && value <= m_maximumValue) || (delta < 0 && value >= m_minimumValue);
        if (!withinBounds) {
            if (delta > 0) value = m_maximumValue;
            else value = m_minimumValue;
            delta = value - originalValue;
        }
        if (Entry* entry = Find(key)) entry->second = value;
        else m_currencies->emplace_back(key, value);

        if (!m_canSendEvents) return true;
        if (dispatchesEvents) {
            Hexling::Core::VuEvents::DispatchEvent(CURRENCY_UPDATED, static_cast<IWallet<TLookup>*>(this), key, delta);
        }
        if (m_canSendEvents) {
            const auto callbacks = onCurrencyUpdated;
            for (const auto& callback : callbacks) {
                if (callback) callback(key, value, originalValue);
            }
        }
        return true;
    }

    const Entry* Find(const TLookup& key) const {
        CheckAlive();
        for (const Entry& entry : *m_currencies) {
            if (entry.first == key) return &entry;
        }
        return nullptr;
    }
    Entry* Find(const TLookup& key) { return const_cast<Entry*>(std::as_const(*this).Find(key)); }

    void CheckAlive() const {
        if (!m_currencies) throw ObjectDisposedException("The wallet has already been disposed");
    }

private:
    // A finite amount whose sum overflows the double range lands on the bound it ran into.
    double ClampedSum(double balance, double amount) const {
        const double sum = balance + amount;
        if (std::isfinite(sum) || !std::isfinite(amount) || !std::isfinite(balance)) return sum;
        return sum > 0 ? m_maximumValue : m_minimumValue;
    }

    void ImposeFailed(double amount, const char* reason) {
        CheckAlive();
        Hexling::Core::VuEvents::DispatchEvent(CURRENCY_CHANGE_IMPOSE_FAILED, amount, std::string(reason));
    }

    std::optional<std::vector<Entry>> m_currencies{std::in_place};
    double m_minimumValue = kDefaultMinimum;
    double m_maximumValue = kDefaultMaximum;
    bool m_canSendEvents = true;
};

template <typename W>
concept WalletType = requires { typename W::KeyType; } && std::is_base_of_v<VuWallet<typename W::KeyType>, W>;

} // namespace Hexling::Core::Store

namespace Hexling::Core::Json {

// The wallet's JSON form: exactly "__currencies" (one member per currency,
// named by the key's text), "dispatchesEvents", "minimumValue" and
// "maximumValue". Reading sets the balances as written: no bounds, no events.
template <typename W>
struct Codec<W, std::enable_if_t<Hexling::Core::Store::WalletType<W>>> {
    using Base = Hexling::Core::Store::VuWallet<typename W::KeyType>;

    static void Write(JsonWriter& w, const W& wallet) {
        const Base& base = wallet;
        w.BeginObject();
        w.Key("__currencies");
        w.BeginObject();
        for (const auto& [key, amount] : base.Entries()) {
            w.Key(KeyText(key));
            w.Double(amount);
        }
        w.EndObject();
        w.Key("dispatchesEvents");
        w.Bool(base.dispatchesEvents);
        w.Key("minimumValue");
        w.Double(base.minimumValue());
        w.Key("maximumValue");
        w.Double(base.maximumValue());
        w.EndObject();
    }

    template <class J>
    static void Read(const J& node, W& wallet) {
        Base& base = wallet;
        if (!node.is_object()) throw JsonException(std::string("Expected a wallet object, found ") + TokenKind(node));
        auto member = [&node](std::string_view name) -> const J* {
            for (auto it = node.begin(); it != node.end(); ++it) {
                if (it.key() == name) return &it.value();
            }
            for (auto it = node.begin(); it != node.end(); ++it) {
                if (EqualsIgnoreCase(it.key(), name)) return &it.value();
            }
            return nullptr;
        };
        if (const J* currencies = member("__currencies"); currencies && !currencies->is_null()) {
            if (!currencies->is_object()) throw JsonException("Expected an object of currencies", "__currencies");
            for (auto it = currencies->begin(); it != currencies->end(); ++it) {
                double amount = 0;
                Json::Read(it.value(), amount);
                if (!std::isfinite(amount)) {   // "NaN"/"Infinity" texts in a save would poison later writes
                    Hexling::Core::Serialization::Log::Error("[VuWallet] Skipped the saved currency `" + it.key() +
                                                             "`: not a finite number");
                    continue;
                }
                base.RestoreBalance(KeyFromText<typename W::KeyType>(it.key()), amount);
            }
        }
        if (const J* flag = member("dispatchesEvents")) Json::Read(*flag, base.dispatchesEvents);
        if (const J* minimum = member("minimumValue")) {
            double value = base.minimumValue();
            Json::Read(*minimum, value);
            base.setMinimumValue(value);
        }
        if (const J* maximum = member("maximumValue")) {
            double value = base.maximumValue();
            Json::Read(*maximum, value);
            base.setMaximumValue(value);
        }
    }
};

} // namespace Hexling::Core::Json
