/*
 * Expands compact card, stack and deck references into card instances, and estimates a card's
 * power. A deck expands its stacks in order, and each stack expands its card reference once per
 * copy. References that do not resolve are logged and left out, so a deck can come out smaller
 * than its counts say. The power estimate either asks the catalogue for a disenchant value or
 * builds a temporary card and weighs its stats and skills.
 */
#include "cards/SimplifiedCardInfo.h"

#include <exception>

#include "cards/CardInstance.h"
#include "cards/CardTuning.h"
#include "cards/CharacterManager.h"
#include "cards/DeckInstance.h"
#include "core/base/VuLogger.h"

namespace Zeph {

using Hexling::Core::VuLogger;

std::shared_ptr<CardInstance> SimplifiedCardInfo::Deserialize(PlayerTeam side) const {
    auto catalogue = CharacterManager::GetAsIs();
    CardDataPtr definition = catalogue ? catalogue->GetCardData(id) : nullptr;
    if (!definition) {
        VuLogger::LogErrorFormat(VuLogger::Uncategorized, "Unable to deserialize card \"{0}\" because no CardData was found", id);
        return nullptr;
    }
    // The health table has one entry per upgrade, so its last index is the highest upgrade. An
    // empty table gives -1, which refuses every upgrade.
    const int highest = static_cast<int>(definition->health.size()) - 1;
    if (upgrade < 0 || upgrade > highest) {
        VuLogger::LogErrorFormat(VuLogger::Uncategorized,
                                 "Unable to deserialize card {0} (Upgrade {1}) because the card's data only goes up to {2}",
                                 id, upgrade, highest);
        return nullptr;
    }
    return std::make_shared<CardInstance>(definition, side, upgrade);
}

int SimplifiedCardInfo::CalculatePowerLevel(CardPowerAlgorithm algorithm) const {
    auto catalogue = CharacterManager::GetAsIs();
    CardDataPtr definition = catalogue ? catalogue->GetCardData(id) : nullptr;

    // default_ means that tuning chooses. Text that names no algorithm leaves default_ in place,
    // which ends in the switch's default branch with a warning and the disenchant value.
    if (algorithm == CardPowerAlgorithm::default_) {
        const auto text = CardTuning::GetString("powerAlgorithm");
        algorithm = ParseEnum<CardPowerAlgorithm>(text).value_or(CardPowerAlgorithm::default_);
    }

    auto retireValue = [&]() {
        if (!definition || !catalogue) return 0;
        // Same upgrade range as Deserialize, but answered with 0 and no log entry.
        if (upgrade < 0 || upgrade > static_cast<int>(definition->health.size()) - 1) return 0;
        return catalogue->GetDisenchantValue(definition->rarity, upgrade, definition->fusionLevel);
    };

    switch (algorithm) {
        case CardPowerAlgorithm::disenchantCost:
            return retireValue();
        case CardPowerAlgorithm::vitalityAndSkills:
            // Leaves the switch for the stat-based estimate below.
            break;
        default:
            VuLogger::LogWarningFormat(VuLogger::Uncategorized, "Unknown card power algorithm \"{0}\"", EnumName(algorithm));
            return retireValue();
    }

    // Returns before Deserialize would log an error for the unknown card.
    if (!definition) return 0;
    try {
        auto card = Deserialize(PlayerTeam::NotApplicable);
        // The catch below turns this into an error log and a power of 0, as it does for any
        // standard exception thrown while the card is measured.
        if (!card) throw std::runtime_error("the card reference does not resolve into a card");
        const int h = card->health();
        const int a = card->attack();
        const int s = card->baseSummoningSickness();
        const int H = CardTuning::GetInt("deckPowerBaseHealth");
        const int A = CardTuning::GetInt("deckPowerBaseAttack");
        const int T = CardTuning::GetInt("deckPowerBaseTurns");
        int skills = 0;
        for (int i = 0; i < card->skillCount(); ++i) {
            int raw = 0;
            card->GetCardSkill(i).CalculateSkillPowerContribution(raw, s, a);
            // Added as unsigned because signed overflow is undefined, while unsigned sums wrap.
            skills = static_cast<int>(static_cast<unsigned>(skills) + static_cast<unsigned>(raw));
        }
        // 32-bit wrapping arithmetic, as the estimate has always been computed.
        const unsigned total = static_cast<unsigned>(H) * static_cast<unsigned>(h) +
                               static_cast<unsigned>(A) * static_cast<unsigned>(a) *
                                   (static_cast<unsigned>(T) - static_cast<unsigned>(s)) +
                               static_cast<unsigned>(skills);
        // Converted to int before dividing, because a summoning sickness above the base turns can
        // make the total negative, and an unsigned division would yield a huge number. With H 2, h
        // 10, A 3, a 4, T 5, s 2 and skills 7, the total is 20 + 36 + 7 = 63 and the power 6.
        return static_cast<int>(total) / 10;
    } catch (const std::exception& failure) {
        VuLogger::LogErrorFormat(VuLogger::Uncategorized,
                                 "Error calculating card power for card \"{0}\", the card's data is probably invalid", id);
        VuLogger::LogException(failure);
        return 0;
    }
}

// Makes a separate instance for each copy, so copies share no battle state through their pointer.
// A count of 0 or less gives an empty list.
std::vector<std::shared_ptr<CardInstance>> SerializedCardsInfo::Deserialize(PlayerTeam side) const {
    std::vector<std::shared_ptr<CardInstance>> cards;
    for (int i = 0; i < count; ++i) {
        if (auto card = simplifiedCard.Deserialize(side)) cards.push_back(std::move(card));
    }
    return cards;
}

DeckInstance SerializedDeckInfo::Deserialize(PlayerTeam side) const {
    DeckInstance deck;
    deck.id = id;
    deck.paragonID = paragonID;
    deck.deckIndex = deckIndex;
    for (const auto& stack : cards) {
        auto stackCards = stack.Deserialize(side);
        // Copies of one stack stay next to each other, in the order of the stacks.
        deck.cards.insert(deck.cards.end(), stackCards.begin(), stackCards.end());
    }
    return deck;
}

// Compares the stack lists only, whatever their order: {A, B} matches {B, A}. The decks' ids,
// paragons and indexes play no part.
bool SerializedDeckInfo::HaveSameCards(const SerializedDeckInfo& lhs, const SerializedDeckInfo& rhs) {
    if (lhs.cards.size() != rhs.cards.size()) return false;
    for (const auto& stack : lhs.cards) {
        bool found = false;
        for (const auto& other : rhs.cards) {
            if (stack == other) {
                found = true;
                break;
            }
        }
        if (!found) return false;
    }
    return true;
}

}  // namespace Zeph
