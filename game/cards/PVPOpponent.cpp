/*
 * Decides whether another player's uploaded deck record may be fought. CheckOpponentRecord bounds
 * the deck first, then corrects the skin, and ends in CanVerseOpponent, which judges the paragon
 * and looks up each card again. Both refuse when there is no card catalogue, and deck sizes and
 * the starting paragon's id come from the tuning variables.
 */
#include "cards/PVPOpponent.h"

#include "cards/CardData.h"
#include "cards/CharacterManager.h"
#include "cards/ParagonData.h"
#include "core/base/HexlingConstants.h"
#include "rules/tuning/VuStaticVariables.h"

namespace Zeph::Server {

namespace {

constexpr std::size_t kMaxStacks = 64;
constexpr int kMaxStackCount = 64;

std::string TuningString(const char* key) {
    const auto tuning = Pemble::Core::VuStaticVariables::instance();
    return tuning ? tuning->GetString(key).value_or("") : std::string();
}

int TuningInt(const char* key, int fallback) {
    const auto tuning = Pemble::Core::VuStaticVariables::instance();
    std::int32_t value = 0;
    // The fallback covers both absent tuning and a failed read.
    return tuning && tuning->TryGetInt(key, value, fallback) ? value : fallback;
}

}  // namespace

bool PVPOpponent::CanVerseOpponent() const {
    const auto catalogue = CharacterManager::Get();
    if (!catalogue) return false;
    const auto paragon = catalogue->GetParagonData(paragonID);
    if (!paragon || !paragon->isPlayerUsable || paragon->skins().empty()) return false;
    // One cost entry stands for one level, so with 5 entries level 5 passes and level 6 is
    // refused.
    if (paragonLevel < 1 || static_cast<int>(paragon->cost().size()) < paragonLevel) return false;
    if (paragonID == TuningString("startParagon")) return false;
    for (const auto& stack : deck.cards) {
        const auto card = catalogue->GetCardData(stack.simplifiedCard.id);
        if (!card || !card->isPlayerUsable) return false;
    }
    return true;
}

bool CheckOpponentRecord(PVPOpponent& opponent) {
    const auto catalogue = CharacterManager::Get();
    if (!catalogue || opponent.paragonLevel < 1) return false;
    if (opponent.deck.cards.size() > kMaxStacks) return false;
    int count = 0;
    for (const auto& stack : opponent.deck.cards) {
        // With at most 64 stacks of at most 64 copies, the sum stays within 4096 and cannot
        // overflow.
        if (stack.count < 1 || stack.count > kMaxStackCount) return false;
        if (!catalogue->IsCardUsableInPVP(stack.simplifiedCard)) return false;
        count += stack.count;
    }
    if (count < TuningInt("minimumCardsInDeck", 1) || count > TuningInt("hardMaximumCardsInDeck", 60)) return false;
    const auto paragon = catalogue->GetParagonData(opponent.paragonID);
    if (!paragon) return false;
    // Runs before the last check, so the caller's record may be changed even when the answer is
    // false.
    if (opponent.paragonSkinID < 0 || opponent.paragonSkinID >= static_cast<int>(paragon->skins().size())) opponent.paragonSkinID = 0;
    return opponent.CanVerseOpponent();
}

std::string ClientVersionText() { return Hexling::Core::HexlingConstants::gameVersion().ToString("x.y.z"); }

}  // namespace Zeph::Server
