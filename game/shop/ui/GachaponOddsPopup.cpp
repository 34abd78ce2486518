// The odds disclosure.
//   BeginInitialize          one group per listed pack (visible, tagged, not sold out, once per purchase item)
//   InitializeWithShopItem   the pack's name and one section list per existing pool
//   SumOptionWeight          the weight the chances are fractions of
#include "shop/ui/GachaponOddsPopup.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <typeinfo>
#include <set>

#include "cards/CardData.h"
#include "cards/CharacterManager.h"
#include "cards/ui/StatusIcon.h"
#include "rewards/gachapon/GachaRules.h"
#include "core/json/JsonCodec.h"
#include "persistence/store/VuPurchaseItem.h"
#include "rewards/RewardManager.h"
#include "rewards/ui/RewardBundles.h"
#include "persistence/serialization/SaveValueText.h"
#include "core/base/VuLogger.h"
#include "rules/gachapon/VuGachaponSystem.h"
#include "shop/PurchaseManager.h"
#include "shop/ShopPurchasePipeline.h"
#include "shop/catalogue/ShopItemData.h"
#include "shop/ui/ShopItemEntry.h"

namespace Zeph {

namespace UT = UiTools;
using Pemble::Unity::Gachapon::VuGachaponSystem;

namespace {

// Gives the card only if it is known and not hidden. The total weight and the rarity, team and
// card sums share this test, so the fractions and their total agree on which cards count. Null
// also means "not a card", so a caller that counts other rewards must check the category itself,
// as SumOptionWeight does.
CardDataPtr CountableCard(const Hexling::Core::VuReward& reward) {
    if (reward.Category != "Card") return nullptr;
    auto catalogue = CharacterManager::Get();
    auto card = catalogue ? catalogue->GetCardData(reward.Item) : nullptr;
    return card && !card->isHidden ? card : nullptr;
}

// The names are indexed by the rarity's number, so their order must follow the enum. The name
// becomes a text key with "_rarity" added: 3 gives "rare_rarity". A number outside the table reads
// as "none".
std::string RarityName(Rarity rarity) {
    static const char* names[] = {"none", "common", "uncommon", "rare", "epic", "legendary"};
    const int i = static_cast<int>(rarity);
    return i >= 0 && i < 6 ? names[i] : "none";
}

}  // namespace

void GachaponChanceItemEntry::Initialize(const std::string& name, const std::string& chance, bool isEven) {
    UT::SetText(itemNameLabel, name);
    UT::SetText(itemChanceLabel, chance);
    // The stripe shows on rows passed as not even; a spacer passes true and so stays plain.
    UT::SetActive(oddRowImage, !isEven);
}

GachaponChanceGroupEntry::Options GachaponChanceGroupEntry::NextPullOptions(const std::shared_ptr<const Pemble::Unity::Gachapon::VuGachaponPool>& pool) {
    auto system = VuGachaponSystem::GetAsIs();
    // An empty list has a total weight of 0, so the group then lists no section for the pool.
    if (!system || !pool) return {};
    return system->PredictGachaponOptions(pool, std::numeric_limits<double>::max(), RewardManager::ConstructNextPullRules(pool));
}

// An option with several rewards adds its weight once per reward. Other rewards than cards count
// too, although no section lists them: an option of weight 3 with two visible common cards and one
// of weight 1 with a currency give 3 + 3 + 1 = 7, so common shows 6/7 and the listed chances stay
// below 1.
double GachaponChanceGroupEntry::SumOptionWeight(const Options& options) {
    double total = 0;
    for (const auto& option : options)
        for (const auto& reward : option.GetRewards())
            if (reward.Category != "Card" || CountableCard(reward)) total += option.randomWeight;
    return total;
}

std::map<Rarity, double> GachaponChanceGroupEntry::RarityChances(const Options& options) {
    std::map<Rarity, double> sums;
    const double total = SumOptionWeight(options);
    // Guards the division below; written this way it also turns away a total that is not a number.
    if (!(total > 0)) return sums;
    for (const auto& option : options)
        for (const auto& reward : option.GetRewards())
            if (auto card = CountableCard(reward)) sums[card->rarity] += option.randomWeight;
    for (auto it = sums.begin(); it != sums.end();) {
        if (it->second > 0) {
            it->second /= total;
            ++it;
        } else {
            // erase returns the next element, so the iterator must not be advanced again here.
            it = sums.erase(it);
        }
    }
    return sums;
}

// Divides each weight as it is added, which is why the total is checked first. A card whose
// options all weigh 0 keeps an entry of 0 here, while RarityChances drops such entries.
std::map<std::string, double> GachaponChanceGroupEntry::CardChances(const Options& options) {
    std::map<std::string, double> sums;
    const double total = SumOptionWeight(options);
    if (!(total > 0)) return sums;
    for (const auto& option : options)
        for (const auto& reward : option.GetRewards())
            if (auto card = CountableCard(reward)) sums[CharacterManager::GetCardBaseID(card->id)] += option.randomWeight / total;
    return sums;
}

// Picks by the rarity's number, not by weight: rare (3) and epic (4) cards give rare, however
// often each is drawn. Hidden cards take part here, unlike in the sums. Without a known card the
// result stays 0.
Rarity GachaponChanceGroupEntry::FindMostCommonRarityInGachaponOdds(const Options& options) {
    int result = 0;
    auto catalogue = CharacterManager::Get();
    for (const auto& option : options)
        for (const auto& reward : option.GetRewards()) {
            if (reward.Category != "Card" || !catalogue) continue;
            auto card = catalogue->GetCardData(reward.Item);
            if (!card) continue;
            const int r = static_cast<int>(card->rarity);
            if (result == 0 || r < result) result = r;
        }
    return static_cast<Rarity>(result);
}

void GachaponChanceGroupEntry::InitializeChanceItemEntry(GachaponChanceItemEntry& row, const UT::Replacements& replacements,
                                                         const UT::Numbers& numbers) {
    // The stripe follows the row's place among all children of its container, so spacers and
    // streak headers shift it as well. Index 0 is passed as not even and gets the stripe, index 1
    // does not. A row without a parent counts as index 0.
    int position = 0;
    if (auto* t = row.transform(); t && t->parent()) {
        for (int i = 0; i < t->parent()->childCount(); ++i)
            if (t->parent()->GetChild(i) == t) position = i;
    }
    row.Initialize(UT::Translate("gacha_odds_chance_for_name", replacements, numbers), UT::Translate("gacha_odds_chance_for_percent", replacements, numbers),
                   position % 2 != 0);
}

// Null when the container, the prefab or its row component is missing, and the section loops stop
// at that. The row count grows only for a usable row, spacers included.
GachaponChanceItemEntry* GachaponChanceGroupEntry::AddRow() {
    auto* container = chanceItemContainer.Get();
    auto* made = container ? UT::Instantiate(chanceItemPrefab, container->sceneObject(), "GachaponChanceGroupEntry") : nullptr;
    auto* row = made ? made->GetComponent<GachaponChanceItemEntry>() : nullptr;
    if (row) ++m_rows;
    return row;
}

void GachaponChanceGroupEntry::SpawnSpacer() {
    if (auto* row = AddRow()) row->Initialize("", "", true);
}

// The map sorts by the rarity's number, so rows run from the lowest rarity up. The total comes
// from the caller and must be the SumOptionWeight of these same options, above 0: a sum of 6 out
// of 7 is shown as about 0.857.
void GachaponChanceGroupEntry::SetupCardRarities(const Options& options, double totalOptionsWeight) {
    std::map<Rarity, double> sums;
    for (const auto& option : options)
        for (const auto& reward : option.GetRewards())
            if (auto card = CountableCard(reward)) sums[card->rarity] += option.randomWeight;
    for (const auto& [rarity, sum] : sums) {
        if (!(sum > 0)) continue;
        auto* row = AddRow();
        if (!row) return;
        InitializeChanceItemEntry(*row, {{"item", UT::Translate(RarityName(rarity) + "_rarity")}}, {{"chance", sum / totalOptionsWeight}});
    }
}

void GachaponChanceGroupEntry::SetupCardTeams(const Options& options, double totalOptionsWeight) {
    // Teams in the alphabetical order of their names, without regard to case.
    std::map<std::string, std::pair<double, CardTeam>> sums;
    for (const auto& option : options)
        for (const auto& reward : option.GetRewards())
            if (auto card = CountableCard(reward)) {
                std::string name(Hexling::Core::Json::EnumName(card->team).value_or(""));
                // tolower needs a value in the unsigned char range; a plain negative char would be
                // undefined behaviour.
                std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                // The lower-case name is the key and gives the sort order; the team is stored
                // beside the weight because its data is looked up by the enum later. A team
                // without a name falls under the empty key.
                auto& slot = sums[name];
                slot.first += option.randomWeight;
                slot.second = card->team;
            }
    auto catalogue = CharacterManager::Get();
    for (const auto& [name, entry] : sums) {
        if (!(entry.first > 0)) continue;
        const TeamData* team = catalogue ? catalogue->GetTeamData(entry.second) : nullptr;
        auto* row = AddRow();
        if (!row) return;
        // When the team has no data, its lower-case name is shown untranslated.
        InitializeChanceItemEntry(*row, {{"item", team ? UT::Translate(team->team_loc) : name}}, {{"chance", entry.first / totalOptionsWeight}});
    }
}

// Cards with the same base id share one row and their weights add up: weights 2 and 1 of a total
// 12 give 0.25. Rows follow the order of the base ids.
void GachaponChanceGroupEntry::SetupCardIDs(const Options& options, double totalOptionsWeight) {
    std::map<std::string, std::pair<double, std::string>> sums;
    for (const auto& option : options)
        for (const auto& reward : option.GetRewards())
            if (auto card = CountableCard(reward)) {
                auto& slot = sums[CharacterManager::GetCardBaseID(card->id)];
                slot.first += option.randomWeight;
                // The first card with a text key names the row; if none has one, the base id
                // itself is used as the key.
                if (slot.second.empty()) slot.second = card->nameLocalizationKey;
            }
    for (const auto& [id, entry] : sums) {
        if (!(entry.first > 0)) continue;
        auto* row = AddRow();
        if (!row) return;
        InitializeChanceItemEntry(*row, {{"item", UT::Translate(entry.second.empty() ? id : entry.second)}}, {{"chance", entry.first / totalOptionsWeight}});
    }
}

// Called once for the ordinary pull and, for a pack with streak rules, again with the streak's
// options. Options without weight add nothing, not even a spacer.
void GachaponChanceGroupEntry::SetupGachaponPoolWithOptions(const Pemble::Unity::Gachapon::VuGachaponPool& pool, const Options& options) {
    const double total = SumOptionWeight(options);
    if (!(total > 0)) return;
    // The sections are bits of one number, so a pool can ask for several at once; the casts allow
    // the bit tests below.
    constexpr auto flag = [](GachaponOddsVisibility v) { return static_cast<int>(v); };
    // The pool says what it discloses; a pool that does not say shows no section.
    int visibility = flag(GachaponOddsVisibility::None);
    if (auto it = pool.metadata.find("OddsVisibility"); it != pool.metadata.end()) {
        if (it->is_number_integer()) {
            visibility = it->get<int>();
        } else if (it->is_string()) {
            // Text that is not a whole number counts as 0 and lists nothing. A value of another
            // JSON type leaves None in place as well, without the warning.
            visibility = Hexling::Core::Serialization::SaveValueText::TryParseInvariantInt(it->get<std::string>()).value_or(0);
        }
    } else {
        Hexling::Core::VuLogger::LogWarningFormat("Gachapon", "[GachaponOddsPopup] The pool `{0}` has no \"OddsVisibility\"; its odds are not listed",
                                                  pool.id);
    }
    // Set once a section has been asked for, so that a spacer comes between two sections but never
    // before the first or after the last.
    bool written = false;
    if (visibility & flag(GachaponOddsVisibility::CardsByRarity)) {
        SetupCardRarities(options, total);
        written = true;
    }
    if (visibility & flag(GachaponOddsVisibility::CardsByTeam)) {
        if (written) SpawnSpacer();
        SetupCardTeams(options, total);
        written = true;
    }
    if (visibility & flag(GachaponOddsVisibility::CardsByID)) {
        if (written) SpawnSpacer();
        SetupCardIDs(options, total);
    }
}

// A non-consecutive rule with stride 10 gives 10; three rules whose stride rule has a minimum of 8
// give 8 + 3 - 1 = 10. The largest result wins. The number of rules includes null entries and
// rules of other kinds.
int GachaponChanceGroupEntry::FindLongestStreakForGachaponRules(const Rules& streakRules) {
    int result = 0;
    const int count = static_cast<int>(streakRules.size());
    for (const auto& rule : streakRules) {
        if (!rule) continue;
        const auto& kind = *rule;
        if (auto* nonConsecutive = dynamic_cast<const GachaRuleNonConsequetiveVariant*>(rule.get()))
            result = std::max(result, static_cast<int>(nonConsecutive->stride));
        else if (typeid(kind) == typeid(Pemble::Unity::Gachapon::VuGachaRulePoolVariantForStride))
            result = std::max(result, static_cast<int>(static_cast<const Pemble::Unity::Gachapon::VuGachaRulePoolVariantForStride&>(*rule).minimumStride) + count - 1);
    }
    return result;
}

void GachaponConsequetivePullHeader::Initialize(const std::string& headerText, Rarity emblemRarity) {
    // The text is set before the emblem checks, so a header without an emblem container or prefab
    // still has its heading.
    UT::SetText(headerLabel, headerText);
    auto* container = emblemContainer.Get();
    if (container == nullptr || emblemPrefab.empty()) return;
    auto* made = UT::Instantiate(emblemPrefab, container->sceneObject(), "GachaponConsequetivePullHeader");
    if (auto* emblem = made ? made->GetComponent<EmblemWidget>() : nullptr)
        emblem->Initialize(emblemRarity, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max());
}

void GachaponChanceGroupEntry::InitializeWithShopItem(const std::shared_ptr<ShopItemData>& shopItem) {
    if (!shopItem) return;
    UT::Replacements replacements;
    UT::Numbers numbers;
    UT::Macros macros;
    ShopItemEntry::ConstructLocalizationReplacementsForShopItem(shopItem.get(), false, replacements, numbers, macros);
    // The name comes before the checks below, so a group that can list no odds still shows which
    // pack it is.
    UT::SetText(groupNameLabel, UT::Translate(shopItem->titleLocalizationKey.value_or(shopItem->id()), replacements, numbers));
    auto system = VuGachaponSystem::GetAsIs();
    const auto item = shopItem->purchaseItem();
    if (!system || !item || !item->Rewards) return;
    bool pictureAsked = false;
    for (const auto& reward : *item->Rewards) {
        if (reward.Category != "GachaponPull") continue;
        auto pool = system->GetGachaponPool(Hexling::Core::HashedString(reward.Item));
        if (!pool) continue;
        if (!pictureAsked && groupImage.Get()) {
            // The first pool's box picture; the template's picture stays until one arrives, or when none does.
            pictureAsked = true;
            const std::string sprite = GachaponExtensions::GetBoxSprite(*pool).value_or(std::string());
            if (!sprite.empty()) {
                // The picture may arrive after the group has gone, so the callback holds a Ref and
                // looks the group and its image up again instead of keeping raw pointers.
                const Engine::Ref<GachaponChanceGroupEntry> self(this);
                RewardBundles::LoadSprite(BOX_BUNDLE, sprite, [self](std::shared_ptr<Engine::Sprite> art) {
                    auto* group = self.Get();
                    auto* image = group ? group->groupImage.Get() : nullptr;
                    if (image && art) image->setSprite(std::move(art));
                });
            }
        }
        // The ordinary odds come first; the streak's header and rows are added below them in the
        // same container, so this order is the order on screen.
        SetupGachaponPoolWithOptions(*pool, NextPullOptions(pool));
        // A pack with a guaranteed streak also discloses the streak pull's odds, under its header.
        const auto streakRules = RewardManager::ConstructGachaponRulesForConsequetivePulls(pool, false);
        if (streakRules.empty()) continue;
        // Same prediction as for the next pull, but with the streak rules handed to the rule
        // builder, so the weights are those of the streak's pull.
        const auto streakOptions = system->PredictGachaponOptions(pool, std::numeric_limits<double>::max(),
                                                                  RewardManager::ConstructGachaponRules(pool, false, &streakRules));
        auto* container = chanceItemContainer.Get();
        auto* made = container && !nthPullHeaderPrefab.empty() ? UT::Instantiate(nthPullHeaderPrefab, container->sceneObject(), "GachaponChanceGroupEntry") : nullptr;
        // Without a header prefab or component the streak's sections are still listed, just
        // without a heading. A header counts as a row.
        if (auto* header = made ? made->GetComponent<GachaponConsequetivePullHeader>() : nullptr) {
            const UT::Numbers streakNumbers{{"ruleCount", static_cast<double>(streakRules.size())},
                                            {"streakLength", static_cast<double>(FindLongestStreakForGachaponRules(streakRules))}};
            header->Initialize(UT::Translate("gachapon_streak_bonus", {}, streakNumbers), FindMostCommonRarityInGachaponOdds(streakOptions));
            ++m_rows;
        }
        SetupGachaponPoolWithOptions(*pool, streakOptions);
    }
}

void GachaponOddsPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    std::vector<std::shared_ptr<ShopItemData>> items = arguments.GetParameter<std::vector<std::shared_ptr<ShopItemData>>>(ARG_SHOP_ITEMS, {});
    const bool ignoreTags = arguments.GetParameter<bool>(ARG_IGNORE_TAGS, false);
    // An empty or absent list means the whole shop, in the manager's order.
    if (items.empty())
        if (auto manager = PurchaseManager::Get()) items = manager->orderedShopItems();
    std::set<std::string> listed;
    auto* container = groupEntryContainer.Get();
    for (const auto& item : items) {
        if (!item) continue;
        // Ignoring tags also skips the visibility test, so a pack handed over by a purchase
        // confirmation is listed even if the shop would not show it. The sold-out and duplicate
        // tests below still apply.
        if (!ignoreTags && !item->IsVisibleInShop(false, true)) continue;
        const auto purchase = item->purchaseItem();
        if (!purchase) continue;
        if (!ignoreTags && std::find(purchase->Tags.begin(), purchase->Tags.end(), "ShowOdds") == purchase->Tags.end()) continue;
        // Items without a purchase item id share the empty id, so just the first of them gets a
        // group.
        const std::string id = item->purchaseItemID.value_or("");
        if (listed.count(id) || ShopPurchasePipeline::IsItemSoldOut(*item)) continue;
        // Marked before the group is made, so a later item with the same id is not tried again if
        // the prefab fails.
        listed.insert(id);
        auto* made = container ? UT::Instantiate(groupEntryPrefab, container->sceneObject(), "GachaponOddsPopup") : nullptr;
        auto* group = made ? made->GetComponent<GachaponChanceGroupEntry>() : nullptr;
        if (!group) continue;
        ++m_groups;
        group->InitializeWithShopItem(item);
    }
}

}  // namespace Zeph
