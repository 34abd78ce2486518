/*
 * Keeps the splash tips in a fixed table compiled into the program and hands them out by
 * zero-based number.
 */
#include "frontend/launch/LoadingTips.h"

#include <array>

namespace Zeph::LoadingTips {

namespace {

// The size is part of the type: a 29th string would not compile, while removing one without
// lowering 28 leaves an empty tip at the end that Tip still returns.
constexpr std::array<std::string_view, 28> kTips = {
    "Fluffing Fur",
    "Coughing Hairballs",
    "Cleaning Claws",
    "Contemplating Red Dot",
    "Cleaning Litterbox",
    "Dirtying Litterbox",
    "Finding Yarn",
    "Destroying Yarn",
    "Nyan",
    "Scaring Dogs",
    "Meowing Immensely",
    "Knocking Things Over",
    "Shredding Curtains",
    "For Cat'halla!",
    "FOR CAT'HULLU!",
    "Doing Catestetics",
    "Coming Back The Very Next Day",
    "Thought The Cats Were a Goner",
    "The Cat Came Back",
    "A Cat In The Hand Is Worth Two In The Bush",
    "Distracted By That Box Over There",
    "Warming Up Bongos",
    "Fits-ing and sits-ing",
    "Staring into the void",
    "Biting the hand that rubs the tummy",
    "Scheming",
    "Stalking Dogs",
    "Oh my nyan! CATNIP!",
};

}  // namespace

// Numbers 0 to 27 give a tip; -1 and 28 give none.
std::optional<std::string_view> Tip(int number) {
    if (number < 0 || number >= static_cast<int>(kTips.size())) return std::nullopt;
    return kTips[static_cast<std::size_t>(number)];
}

}  // namespace Zeph::LoadingTips
