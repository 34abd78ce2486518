// The store area of the local backend: the signing endpoint of the simulated purchase
// service and the verification of purchase receipts.
//
// A receipt is the purchase data (order id, store product id, purchase time) with an
// HMAC-SHA256 signature under a key only the server holds (made at the first start, never
// sent). "ValidateStoreReceipt" accepts a receipt only when the signature is the server's,
// the store product belongs to the catalogue item the client names, and the order was not
// redeemed before; it then grants the catalogue item into the player's inventory, from
// which the game's restore grants the purchase. The same order sent again by the same
// player (the store delivers unconfirmed purchases again after a restart) grants nothing
// more and answers that it was already redeemed; by another player it is refused.
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <optional>

#include "server/ServerContext.h"
#include "server/ServerExtensions.h"

namespace Zeph::Server {
namespace {

constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS store_signing_key(id INTEGER PRIMARY KEY CHECK(id = 1), key TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS store_receipts(order_id TEXT PRIMARY KEY, player_id TEXT NOT NULL, product_id TEXT NOT NULL,
  item_id TEXT NOT NULL, instance_id TEXT NOT NULL, redeemed INTEGER NOT NULL);
)";

constexpr std::size_t kMaxReceiptBytes = 4096;

std::string SigningKey(Database& db) {
    auto s = db.Prepare("SELECT key FROM store_signing_key WHERE id = 1");
    if (!s.Step()) throw CloudScriptError("The store has no signing key");
    return s.Text(0);
}

std::string Sign(const std::string& key, const std::string& data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest,
         &length);
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out.push_back(digits[digest[i] >> 4]);
        out.push_back(digits[digest[i] & 15]);
    }
    return out;
}

bool SameText(const std::string& lhs, const std::string& rhs) {
    return lhs.size() == rhs.size() && CRYPTO_memcmp(lhs.data(), rhs.data(), lhs.size()) == 0;
}

void SeedSigningKey(Database& db, const ServerOptions&, std::int64_t) {
    auto s = db.Prepare("INSERT OR IGNORE INTO store_signing_key(id, key) VALUES(1, ?)");
    s.Bind(1, RandomHex(32)).Run();
}

std::string BoundedText(const nlohmann::json& parameter, const char* key) {
    const auto text = TextOf(parameter, key);
    if (text.empty() || text.size() > kMaxReceiptBytes) throw CloudScriptError(std::string("A ") + key + " of 1 to 4096 characters is needed");
    return text;
}

// The simulated purchase service's signature of an approved purchase. It stands in for the
// platform store's own signing, so only a server started with its simulated store enabled
// (the game's embedded backend) signs; any other refuses.
nlohmann::json SignSimulatedStoreReceipt(CallContext& c, const nlohmann::json& parameter) {
    if (c.options.simulatedStore != SimulatedStore::Enabled) throw CloudScriptError("SimulatedStoreDisabled");
    const auto data = BoundedText(parameter, "ReceiptJson");
    const auto receipt = ParseBounded(data);
    if (!receipt.is_object() || !receipt.contains("orderId") || !receipt["orderId"].is_string() || !receipt.contains("productId") ||
        !receipt["productId"].is_string())
        throw CloudScriptError("The receipt data needs an orderId and a productId");
    return {{"Signature", Sign(SigningKey(c.db), data)}};
}

// The store product ids a catalogue item is sold under: its "StoreIds" list, and its own id.
bool SoldUnder(const nlohmann::json& item, const std::string& itemId, const std::string& productId) {
    if (productId == itemId) return true;
    if (!item.is_object() || !item.contains("StoreIds") || !item["StoreIds"].is_array()) return false;
    for (const auto& id : item["StoreIds"])
        if (id.is_string() && id.get<std::string>() == productId) return true;
    return false;
}

nlohmann::json ValidateStoreReceipt(CallContext& c, const nlohmann::json& parameter) {
    const auto data = BoundedText(parameter, "ReceiptJson");
    const auto signature = BoundedText(parameter, "Signature");
    const auto itemId = TextOf(parameter, "CatalogItemId");
    const auto catalog = TextOf(parameter, "CatalogVersion", "Main");
    if (!SameText(Sign(SigningKey(c.db), data), signature)) throw CloudScriptError("ReceiptSignatureInvalid");
    const auto receipt = ParseBounded(data);
    if (!receipt.is_object() || !receipt.contains("orderId") || !receipt["orderId"].is_string() || !receipt.contains("productId") ||
        !receipt["productId"].is_string())
        throw CloudScriptError("ReceiptMalformed");
    const std::string orderId = receipt["orderId"];
    const std::string productId = receipt["productId"];

    auto find = c.db.Prepare("SELECT item FROM catalog_items WHERE catalog = ? AND item_id = ?");
    find.Bind(1, catalog).Bind(2, itemId);
    if (itemId.empty() || !find.Step()) throw CloudScriptError("ReceiptProductUnknown");
    const auto item = ParseBounded(find.Text(0));
    if (!SoldUnder(item, itemId, productId)) throw CloudScriptError("ReceiptProductMismatch");

    auto used = c.db.Prepare("SELECT player_id, item_id, instance_id FROM store_receipts WHERE order_id = ?");
    used.Bind(1, orderId);
    if (used.Step()) {
        if (used.Text(0) != c.playerId) throw CloudScriptError("ReceiptAlreadyUsed");
        return {{"ItemId", used.Text(1)}, {"ItemInstanceId", used.Text(2)}, {"AlreadyRedeemed", true}};
    }

    std::optional<int> uses;
    if (item.is_object() && item.contains("Consumable") && item["Consumable"].is_object() && item["Consumable"].contains("UsageCount"))
        uses = WholeNumber<int>(item["Consumable"]["UsageCount"]);
    const auto instance = RandomHex(8);
    auto insert = c.db.Prepare(
        "INSERT INTO inventory(instance_id, player_id, item_id, catalog, item_class, purchase_date, remaining_uses) VALUES(?, ?, ?, ?, ?, ?, ?)");
    insert.Bind(1, instance).Bind(2, c.playerId).Bind(3, itemId).Bind(4, catalog).Bind(5, item.is_object() ? item.value("ItemClass", "") : "").Bind(6, c.nowMs);
    if (uses) insert.Bind(7, *uses);
    else insert.BindNull(7);
    insert.Run();
    auto record = c.db.Prepare(
        "INSERT INTO store_receipts(order_id, player_id, product_id, item_id, instance_id, redeemed) VALUES(?, ?, ?, ?, ?, ?)");
    record.Bind(1, orderId).Bind(2, c.playerId).Bind(3, productId).Bind(4, itemId).Bind(5, instance).Bind(6, c.nowMs).Run();
    return {{"ItemId", itemId}, {"ItemInstanceId", instance}, {"AlreadyRedeemed", false}};
}

// Whether the item instance came from a receipt this server verified for the player.
nlohmann::json IsVerifiedPurchase(CallContext& c, const nlohmann::json& parameter) {
    auto s = c.db.Prepare("SELECT 1 FROM store_receipts WHERE player_id = ? AND item_id = ? AND instance_id = ?");
    s.Bind(1, c.playerId).Bind(2, TextOf(parameter, "ItemId")).Bind(3, TextOf(parameter, "ItemInstanceId"));
    return {{"Verified", s.Step()}};
}

const bool registered = RegisterExtension({.name = "store",
                                           .schema = kSchema,
                                           .cloudFunctions = {{"SignSimulatedStoreReceipt", SignSimulatedStoreReceipt},
                                                              {"ValidateStoreReceipt", ValidateStoreReceipt},
                                                              {"IsVerifiedPurchase", IsVerifiedPurchase}},
                                           .seed = SeedSigningKey});

} // namespace
} // namespace Zeph::Server
