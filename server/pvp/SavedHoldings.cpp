// The player's holdings read from the cloud save, and the check of an attacking deck.
#include "server/pvp/SavedHoldings.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <limits>

#include "core/text/VuTextTools.h"

namespace Zeph::Server::Pvp {

namespace {

constexpr std::size_t kMaxSaveBytes = 16u * 1024u * 1024u;
// Caps the copies counted over the whole save, not per card, since each copy becomes its own
// vector entry.
constexpr std::size_t kMaxCopies = 100000;
constexpr std::size_t kMaxDeckStacks = 64;
constexpr int kMaxStackCount = 64;

// A stored value: the compact JSON text an object was saved as, or the value itself.
nlohmann::json ValueOf(const nlohmann::json& database, const char* key) {
    // A missing key and a stored null both come back as null, so callers need just one type test
    // before reading a section. Any string is parsed as JSON text, never handed back as a string.
    const auto it = database.find(key);
    if (it == database.end() || it->is_null()) return nullptr;
    if (!it->is_string()) return *it;
    return ParseBounded(it->get_ref<const std::string&>());
}

int NumberOf(const nlohmann::json& value, int fallback) {
    // An integer that does not fit an int takes the fallback instead of wrapping.
    if (value.is_number_integer()) return WholeNumber<int>(value).value_or(fallback);
    if (value.is_number()) {
        const double number = value.get<double>();
        // The negated test also catches NaN, which fails both comparisons. The range must be
        // checked before the cast, because converting an out-of-range double to int is undefined.
        // So 2.9 gives 2, while 3e9 gives the fallback.
        if (!(number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())) return fallback;
        return static_cast<int>(number);
    }
    return fallback;
}

}  // namespace

std::optional<SavedHoldings> HoldingsOfSave(const nlohmann::json& database) {
    if (!database.is_object()) return std::nullopt;
    // From here a missing or misshapen section leaves its map empty rather than failing the read;
    // a malformed card stack is skipped alone.
    SavedHoldings holdings;
    std::size_t copies = 0;
    const auto cards = ValueOf(database, "cardInventory");
    if (cards.is_array()) {
        for (const auto& stack : cards) {
            if (!stack.is_object()) continue;
            const auto card = stack.find("simplifiedCard");
            if (card == stack.end() || !card->is_object()) continue;
            const auto id = card->find("id");
            if (id == card->end() || !id->is_string()) continue;
            const int upgrade = NumberOf(card->value("upgrade", nlohmann::json(0)), 0);
            // A stack without a count is one copy. The clamp keeps the count within 0 to 1024:
            // 5000 becomes 1024 and -3 becomes 0.
            const int count = std::clamp(NumberOf(stack.value("count", nlohmann::json(1)), 1), 0, kMaxStackCount * 16);
            auto& levels = holdings.cardUpgrades[id->get<std::string>()];
            // Stacks of the same card at different upgrades add to one list. With 99,990 copies
            // already taken, a stack of 20 adds just 10.
            for (int i = 0; i < count && copies < kMaxCopies; ++i, ++copies) levels.push_back(upgrade);
        }
    }
    // Refusal compares these lists by index, so they must stay sorted highest first.
    for (auto& [id, levels] : holdings.cardUpgrades) std::sort(levels.begin(), levels.end(), std::greater<>());
    const auto paragons = ValueOf(database, "ownedParagons");
    // A level that is not a number is stored as 0, which counts as not owned.
    if (paragons.is_object())
        for (const auto& [id, level] : paragons.items()) holdings.paragonLevels[id] = NumberOf(level, 0);
    const auto skins = ValueOf(database, "paragonOwnedSkins");
    if (skins.is_object())
        for (const auto& [id, list] : skins.items())
            if (list.is_array())
                for (const auto& skin : list)
                    if (const auto number = WholeNumber<int>(skin)) holdings.paragonSkins[id].insert(*number);
    const auto wallet = ValueOf(database, "wallet-v2");
    // The end iterator stands in when the wallet is not an object, and the next condition tests
    // the type again before using it.
    const auto balances = wallet.is_object() ? wallet.find("__currencies") : wallet.end();
    if (wallet.is_object() && balances != wallet.end() && balances->is_object())
        for (const auto& [currency, amount] : balances->items())
            if (amount.is_number() && std::isfinite(amount.get<double>())) holdings.wallet[currency] = amount.get<double>();
    const auto purchases = ValueOf(database, "VuPurchaseManager:purchaseItemContexts");
    if (purchases.is_object())
        for (const auto& [id, context] : purchases.items())
            if (context.is_object()) holdings.timesPurchased[id] = std::max(0, NumberOf(context.value("timesPurchased", nlohmann::json(0)), 0));
    return holdings;
}

std::optional<SavedHoldings> ReadSavedHoldings(Database& db, const std::string& playerId) {
    const auto stored = ReadUserValue(db, playerId, DataKind::User, "save-data");
    if (!stored || stored->empty()) return std::nullopt;
    // An exception while unpacking or parsing ends as "no holdings", the same result as having no
    // save.
    try {
        const auto text = Hexling::Core::VuTextTools::Unzip(*stored, kMaxSaveBytes);
        return HoldingsOfSave(ParseBounded(text));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// An empty result means the deck is accepted; otherwise the text gives the first reason found.
std::optional<std::string> SavedHoldings::Refusal(const nlohmann::json& record) const {
    if (!record.is_object()) return "the deck is not a record";
    const auto paragonID = record.value("paragonID", std::string());
    const auto owned = paragonLevels.find(paragonID);
    if (owned == paragonLevels.end() || owned->second < 1) return "the paragon " + paragonID + " is not owned";
    const auto level = record.find("paragonLevel");
    if (level != record.end() && level->is_number() && NumberOf(*level, 0) > owned->second)
        return "the paragon " + paragonID + " is above its saved level";
    const auto deck = record.find("deck");
    if (deck == record.end() || !deck->is_object()) return "the record has no deck";
    const auto stacks = deck->find("cards");
    if (stacks == deck->end() || !stacks->is_array() || stacks->size() > kMaxDeckStacks) return "the deck's cards do not read";
    std::map<std::string, std::vector<int>> needed;
    for (const auto& stack : *stacks) {
        const auto card = stack.is_object() ? stack.find("simplifiedCard") : stack.end();
        if (!stack.is_object() || card == stack.end() || !card->is_object() || !card->contains("id") || !(*card)["id"].is_string())
            return "a card of the deck does not read";
        const int count = NumberOf(stack.value("count", nlohmann::json(1)), 1);
        if (count < 1 || count > kMaxStackCount) return "a card count of the deck is out of bounds";
        // Stacks of one card are pooled, so splitting copies over several stacks cannot get round
        // the owned count.
        auto& levels = needed[(*card)["id"].get<std::string>()];
        for (int i = 0; i < count; ++i) levels.push_back(NumberOf(card->value("upgrade", nlohmann::json(0)), 0));
    }
    // Highest needs against highest copies: each needed copy finds an owned one at least as
    // upgraded exactly when this pairing works.
    for (auto& [id, levels] : needed) {
        // Needs of 2 and 1 pass against owned 3 and 1. Needs of 3 and 1 fail against owned 2 and
        // 2, though the number of copies matches.
        std::sort(levels.begin(), levels.end(), std::greater<>());
        const auto have = cardUpgrades.find(id);
        const std::size_t ownedCopies = have == cardUpgrades.end() ? 0 : have->second.size();
        // This must precede the loop below: each needed list holds at least one copy, so a card
        // absent from the save returns here, before its end iterator would be dereferenced.
        if (levels.size() > ownedCopies) return "the card " + id + " is not owned that often";
        for (std::size_t i = 0; i < levels.size(); ++i)
            if (levels[i] > have->second[i]) return "the card " + id + " is above its saved upgrade";
    }
    return std::nullopt;
}

// Uses the same threshold as Refusal: paragons saved at level 0 are left out.
std::set<std::string> SavedHoldings::OwnedParagons() const {
    std::set<std::string> owned;
    for (const auto& [id, level] : paragonLevels)
        if (level >= 1) owned.insert(id);
    return owned;
}

}  // namespace Zeph::Server::Pvp
