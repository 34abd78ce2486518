// CharacterManager formulas: upgrade prices, the cost of raising a card, retire values, deck
// power (cards plus the team skills the deck's paragon would earn) and the standard order of
// card lists. All arithmetic is 32-bit integer arithmetic.

#include <algorithm>
#include <climits>
#include <set>
#include <string>

#include "cards/CardInstance.h"
#include "cards/CardModelSeams.h"
#include "cards/CardTuning.h"
#include "cards/CharacterManager.h"
#include "cards/ParagonInstance.h"
#include "core/base/VuLogger.h"

namespace Zeph {

using Hexling::Core::VuLogger;

namespace {
constexpr const char* kCategory = "Character";

// Keeps the low 32 bits and reads them as signed, so 2147483647 + 1 gives -2147483648. Sums are
// formed in long long first, because overflow in a signed int addition would be undefined.
int Wrap(long long value) { return static_cast<int>(static_cast<unsigned>(value & 0xffffffffLL)); }
}  // namespace

// The price table is flat, with `stride` entries for each fusion level and fusion levels counted
// from 1. With a stride of 10, upgrade 3 at fusion 2 reads entry 3 + 10 * (2 - 1) = 13. A missing
// table or entry is logged and priced 0, which a caller cannot tell from a real price of 0.
int CharacterManager::GetUpgradeValue(Rarity rarity, int upgradeLevel, int fuseLevel) const {
    auto it = m_upgradeDatas.find(rarity);
    if (it == m_upgradeDatas.end()) {
        VuLogger::LogErrorFormat(kCategory, "[CharacterManager] GetUpgradeValue: no upgrade table for rarity {0}",
                                 EnumName(rarity));
        return 0;
    }
    const long long index = static_cast<long long>(upgradeLevel) +
                            static_cast<long long>(it->second.stride) * (static_cast<long long>(fuseLevel) - 1);
    if (index < 0 || index >= static_cast<long long>(it->second.upgradeCosts.size())) {
        VuLogger::LogErrorFormat(kCategory,
                                 "[CharacterManager] GetUpgradeValue: the {0} upgrade table has no price for ({1}, {2})",
                                 EnumName(rarity), upgradeLevel, fuseLevel);
        return 0;
    }
    return it->second.upgradeCosts[static_cast<std::size_t>(index)];
}

// Walks from the card's present level to the target one step at a time and adds the price of each
// upgrade step; moving to the next fusion level adds nothing and restarts the upgrades at 0. With
// a maximum upgrade of 10, going from upgrade 8 at fusion 1 to upgrade 1 at fusion 2 pays for (8,
// 1), (9, 1) and (0, 2).
int CharacterManager::GetCostToUpgrade(const CardInstance* card, int desiredUpgrade, int desiredFusion) {
    if (!card || !card->data()) {
        VuLogger::LogError(kCategory, "[CharacterManager] GetCostToUpgrade: A null card instanced was passed in");
        return 0;
    }
    CardDataPtr definition = card->data();
    int fusion = definition->fusionLevel;
    int upgrade = card->upgradeLevel;
    // A target equal to the start is answered before the walk, which tests for arrival only after
    // a step and would report the card as past its target.
    if (fusion == desiredFusion && upgrade == desiredUpgrade) return 0;
    int sum = 0;
    for (;;) {
        // Tested at the top of each pass, so it catches a target below the start as well as one
        // walked past. An upgrade target of 12 where the maximum is 10 moves on to the next fusion
        // level and ends here with 0, not with the partial sum.
        if (fusion > desiredFusion || (fusion == desiredFusion && upgrade > desiredUpgrade)) {
            VuLogger::LogErrorFormat(
                kCategory,
                "[CharacterManager] GetCostToUpgrade: The desired fusion/upgrade level ({0}, {1}) is lower then the current ({2}, {3})",
                desiredFusion, desiredUpgrade, card->data()->fusionLevel, card->upgradeLevel);
            return 0;
        }
        if (upgrade >= definition->maxUpgradeLevel()) {
            auto next = GetNextCardData(definition);
            // A next level that does not climb (malformed data) ends the walk like a missing one.
            if (next && next->fusionLevel > fusion) {
                definition = next;
                fusion = next->fusionLevel;
            } else {
                fusion = INT_MAX;
            }
            upgrade = 0;
            // A target of upgrade 0 is reached by the fusion step itself; going on would pay for
            // one more upgrade and overshoot.
            if (fusion == desiredFusion && desiredUpgrade == 0) return sum;
        } else {
            // The price is read before the increment: the step from 3 to 4 costs entry 3.
            sum = Wrap(static_cast<long long>(sum) + GetUpgradeValue(definition->rarity, upgrade, fusion));
            ++upgrade;
            if (fusion == desiredFusion && upgrade == desiredUpgrade) return sum;
        }
    }
}

int CharacterManager::GetDisenchantValue(const CardInstance& card) const {
    if (!card.data()) return 0;
    return GetDisenchantValue(card.data()->rarity, card.upgradeLevel, card.data()->fusionLevel);
}

// Uses the same flat layout as the upgrade prices, but a missing table or entry gives 0 without a
// log.
int CharacterManager::GetDisenchantValue(Rarity rarity, int upgradeLevel, int fuseLevel) const {
    auto it = m_retirementData.find(rarity);
    if (it == m_retirementData.end()) return 0;
    const long long index = static_cast<long long>(upgradeLevel) +
                            static_cast<long long>(it->second.stride) * (static_cast<long long>(fuseLevel) - 1);
    if (index < 0 || index >= static_cast<long long>(it->second.retireCurrencyAmounts.size())) return 0;
    return it->second.retireCurrencyAmounts[static_cast<std::size_t>(index)];
}

int CharacterManager::GetDeckPowerLevel(const ParagonInstance* paragon, const std::vector<std::shared_ptr<CardInstance>>& cards) {
    std::vector<SimplifiedCardInfo> references;
    references.reserve(cards.size());
    for (const auto& card : cards) {
        if (card) references.push_back(card->Simplify());
    }
    return GetDeckPowerLevel(paragon, references);
}

int CharacterManager::GetDeckPowerLevel(const ParagonInstance* paragon, const std::vector<SimplifiedCardInfo>& cards) {
    return Wrap(static_cast<long long>(GetDeckPowerLevel(cards)) + GetDeckPowerFromParagon(paragon, cards));
}

int CharacterManager::GetDeckPowerLevel(const std::vector<std::shared_ptr<CardInstance>>& cards) const {
    long long sum = 0;
    for (const auto& card : cards) {
        if (card) sum = Wrap(sum + card->estimatedPowerLevel());
    }
    return static_cast<int>(sum);
}

int CharacterManager::GetDeckPowerLevel(const std::vector<SimplifiedCardInfo>& cards) const {
    long long sum = 0;
    for (const auto& reference : cards) sum = Wrap(sum + reference.CalculatePowerLevel(CardPowerAlgorithm::default_));
    return static_cast<int>(sum);
}

// References that share a base id count once, so three copies of one card add 1 to its team. An id
// without card data adds nothing, and a team with no counted card has no entry in the map.
std::map<CardTeam, int> CharacterManager::CountUniqueCardsForEachTeam(const std::vector<SimplifiedCardInfo>& cards) {
    std::map<CardTeam, int> counts;
    std::set<std::string> seen;
    for (const auto& reference : cards) {
        auto base = GetCardBaseID(reference.id);
        if (!seen.insert(base).second) continue;
        if (auto definition = GetCardData(base)) ++counts[definition->team];
    }
    return counts;
}

// If 6 cards are required, a team with 8 unique cards has 2 extra; at paragon team level 2 the
// range runs from 2 + 2 + 1 = 5 to 5 + 2 = 7, so the skills of levels 5, 6 and 7 are added.
// Exactly 6 cards give the single level after the paragon's team level, and a null paragon counts
// as level 0.
int CharacterManager::GetDeckPowerFromParagon(const ParagonInstance* paragon, const std::vector<SimplifiedCardInfo>& cards) {
    const int required = CardTuning::GetInt("teamCardsRequired");
    long long sum = 0;
    for (const auto& [team, count] : CountUniqueCardsForEachTeam(cards)) {
        if (count < required) continue;
        const int extra = count - required;
        const int teamLevel = paragon ? paragon->GetTeamLevel(team) : 0;
        const int minimumLevel = extra + teamLevel + 1;
        const int maximumLevel = minimumLevel + extra;
        sum = Wrap(sum + GetDeckPowerFromTeamSkill(team, minimumLevel, maximumLevel));
    }
    return static_cast<int>(sum);
}

int CharacterManager::GetDeckPowerFromTeamSkill(CardTeam team, int minimumLevel, int maximumLevel) const {
    if (maximumLevel < minimumLevel) return 0;
    long long sum = 0;
    for (int level = minimumLevel; level <= maximumLevel; ++level) {
        for (const auto& teamSkill : GetTeamSkillsAtLevel(level, team)) {
            auto definition = GetSkillData(teamSkill.skillID);
            if (!definition) continue;
            int raw = 0;
            definition->CalculateTeamSkillPowerContribution(teamSkill.intensity, 0, 0, 0, raw);
            sum = Wrap(sum + raw);
        }
        // Incrementing past INT_MAX would overflow, and the loop condition could not turn false
        // there.
        if (level == INT_MAX) break;
    }
    return static_cast<int>(sum);
}

// The first difference decides, in this order: translated team name, rarity, translated card name,
// fusion level, upgrade level. Missing card data compares as empty text or 0.
int CharacterManager::PerformStandardSortingToCards(const CardInstance& lhs, const CardInstance& rhs) const {
    const auto teamName = [this](const CardInstance& card) {
        const auto* team = card.data() ? GetTeamData(card.data()->team) : nullptr;
        return team ? CardModelSeams::Translate(team->team_loc) : std::string();
    };
    if (int c = CardModelSeams::CompareText(teamName(lhs), teamName(rhs)); c != 0) return c;
    const int lr = lhs.data() ? static_cast<int>(lhs.data()->rarity) : 0;
    const int rr = rhs.data() ? static_cast<int>(rhs.data()->rarity) : 0;
    if (lr != rr) return lr < rr ? -1 : 1;
    const auto cardName = [](const CardInstance& card) {
        return card.data() ? CardModelSeams::Translate(card.data()->nameLocalizationKey) : std::string();
    };
    if (int c = CardModelSeams::CompareText(cardName(lhs), cardName(rhs)); c != 0) return c;
    const int lf = lhs.data() ? lhs.data()->fusionLevel : 0;
    const int rf = rhs.data() ? rhs.data()->fusionLevel : 0;
    if (lf != rf) return lf < rf ? -1 : 1;
    if (lhs.upgradeLevel != rhs.upgradeLevel) return lhs.upgradeLevel < rhs.upgradeLevel ? -1 : 1;
    return 0;
}

std::vector<std::shared_ptr<CardInstance>> CharacterManager::PerformStandardSortingToCards(
    const std::vector<std::shared_ptr<CardInstance>>& cards) const {
    std::vector<std::shared_ptr<CardInstance>> sorted;
    for (const auto& card : cards) {
        if (card) sorted.push_back(card);
    }
    // The comparison dereferences both pointers, so nulls are left out beforehand. The stable sort
    // keeps cards that compare equal in their input order.
    std::stable_sort(sorted.begin(), sorted.end(), [this](const auto& a, const auto& b) {
        return PerformStandardSortingToCards(*a, *b) < 0;
    });
    return sorted;
}

}  // namespace Zeph
