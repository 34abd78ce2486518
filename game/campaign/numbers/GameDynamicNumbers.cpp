/*
 * Counts facts about the deck, the paragons and the missions as condition numbers that refresh on
 * events. Registration gives the number registry a factory for the five types. Initialize in the
 * shared base then parses the target into the type's own field, counts once and subscribes to that
 * type's events. From there an event leads to UpdateValue, which calls Count and stores the
 * result. Count reads the profile and the managers afresh and yields 0 when they are absent.
 */
#include "campaign/numbers/GameDynamicNumbers.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "campaign/CampaignManager.h"
#include "cards/CardInstance.h"
#include "cards/CharacterManager.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/json/JsonCodec.h"
#include "profile/PlayerInfo.h"

namespace Zeph {

using Hexling::Core::VuLogger;

namespace {

// Accepts leading spaces and one plus sign, and then the digits must run to the end of the text. "
// +12" gives 12, while "12 ", an empty text and a value beyond 32 bits give 0.
std::int32_t ParseInt(const std::string& text) {
    std::int32_t value = 0;
    const auto* first = text.data();
    const auto* last = text.data() + text.size();
    while (first != last && *first == ' ') ++first;
    if (first != last && *first == '+') ++first;
    const auto result = std::from_chars(first, last, value);
    return result.ec == std::errc() && result.ptr == last ? value : 0;
}

// The cards of the profile's deck in use; empty without a profile or a deck.
std::vector<std::shared_ptr<CardInstance>> DeckCards() {
    const auto profile = PlayerInfo::Get();
    if (!profile) return {};
    const auto* deck = profile->GetCurrentDeck();
    return deck ? deck->cards : std::vector<std::shared_ptr<CardInstance>>{};
}

template <class Predicate>
double CountDeck(Predicate keep) {
    // Empty card slots are skipped before the predicate runs, so predicates can take a reference.
    const auto cards = DeckCards();
    return static_cast<double>(std::count_if(cards.begin(), cards.end(), [&](const auto& card) { return card && keep(*card); }));
}

template <class T>
void Register(std::int32_t id, const char* name) {
    Pemble::Core::VuDynamicNumber::RegisterNumberType(id, name, [] { return std::make_unique<T>(); });
}

}  // namespace

void RegisterGameDynamicNumbers() {
    Register<RarityInDeckDynamicNumber>(RarityInDeckDynamicNumber::RARITY_IN_DECK_NUMBER_TYPE, "Zeph.RarityInDeckDynamicNumber");
    Register<UpgradeLevelInDeckDynamicNumber>(UpgradeLevelInDeckDynamicNumber::UPGRADE_LEVEL_IN_DECK_NUMBER_TYPE,
                                              "Zeph.UpgradeLevelInDeckDynamicNumber");
    Register<FusionLevelInDeckDynamicNumber>(FusionLevelInDeckDynamicNumber::FUSION_LEVEL_IN_DECK_NUMBER_TYPE,
                                             "Zeph.FusionLevelInDeckDynamicNumber");
    Register<ParagonsAtleastAtLevelDynamicNumber>(ParagonsAtleastAtLevelDynamicNumber::NUMBER_TYPE, "Zeph.ParagonsAtleastAtLevelDynamicNumber");
    Register<MissionCompletedDynamicNumber>(MissionCompletedDynamicNumber::NUMBER_TYPE, "Zeph.MissionCompletedDynamicNumber");
}

// ---- the shared shape ----

std::vector<const char*> GameCountDynamicNumber::DeckEvents() {
    return {"deckEditedOrCreated", "cardUpgraded", "cardDetailsCardFused", "cardsFused"};
}

void GameCountDynamicNumber::Initialize(const std::string& target) {
    VuDynamicNumber::Initialize(target);
    // Must come before the first count, because Count compares against the field that ParseTarget
    // fills.
    ParseTarget(target);
    UpdateValue();
    for (const char* name : RecountEvents()) {
        Hexling::Core::VuEvents::RegisterEventListener(name, *this, Hexling::Core::EventWithoutMessage([this] { UpdateValue(); }));
    }
}

void GameCountDynamicNumber::UpdateValue() {
    // A disposed number keeps its last value, even if an event still reaches it.
    if (isDisposed()) return;
    SetValue(Count());
}

// ---- the five types ----

void RarityInDeckDynamicNumber::ParseTarget(const std::string& target) {
    if (auto byName = Hexling::Core::Json::EnumFromName<Rarity>(target)) {
        rarity = *byName;
        return;
    }
    const std::int32_t number = ParseInt(target);
    // ParseInt also returns 0 for unreadable text, so a zero is believed only when the target is
    // exactly "0". A target such as "abc" falls through to the error below, and so does a number
    // above legendary.
    if ((number != 0 || target == "0") && number >= 0 && number <= static_cast<int>(Rarity::legendary)) {
        rarity = static_cast<Rarity>(number);
        return;
    }
    VuLogger::LogErrorFormat(VuLogger::Uncategorized, "[RarityInDeckDynamicNumber] \"{0}\" names no rarity; counting rarity none", target);
    rarity = Rarity::none;
}

double RarityInDeckDynamicNumber::Count() const {
    return CountDeck([this](const CardInstance& card) { return card.data() && card.data()->rarity == rarity; });
}

void UpgradeLevelInDeckDynamicNumber::ParseTarget(const std::string& target) { upgradeLevel = ParseInt(target); }

double UpgradeLevelInDeckDynamicNumber::Count() const {
    // The target counts levels from 1 and the card from 0: target "3" counts cards whose stored
    // level is 2 or more.
    return CountDeck([this](const CardInstance& card) { return card.upgradeLevel >= upgradeLevel - 1; });
}

// Unreadable text becomes 0, a threshold that any card with a fusion level of 0 or more meets.
void FusionLevelInDeckDynamicNumber::ParseTarget(const std::string& target) { fusionLevel = ParseInt(target); }

double FusionLevelInDeckDynamicNumber::Count() const {
    return CountDeck([this](const CardInstance& card) { return card.data() && card.data()->fusionLevel >= fusionLevel; });
}

void ParagonsAtleastAtLevelDynamicNumber::ParseTarget(const std::string& target) { minimumLevel = ParseInt(target); }

double ParagonsAtleastAtLevelDynamicNumber::Count() const {
    const auto profile = PlayerInfo::Get();
    if (!profile) return 0;
    const auto catalogue = CharacterManager::GetAsIs();
    double count = 0;
    for (const auto& [id, level] : profile->paragonsOwned) {
        if (level < minimumLevel) continue;
        // Without a catalogue nothing is counted, and an owned id that the catalogue does not know
        // is left out.
        if (catalogue && catalogue->GetParagonData(id)) ++count;
    }
    return count;
}

double MissionCompletedDynamicNumber::Count() const {
    const auto manager = CampaignManager::Get();
    if (!manager) return 0;
    // The target text is itself the mission id, which is why this type parses nothing. An unknown
    // mission counts as 0.
    const auto* mission = manager->GetMissionData(target());
    return mission && mission->isComplete() ? 1 : 0;
}

}  // namespace Zeph
