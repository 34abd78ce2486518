/*
 * Extracts a short description of a save from its loading context without loading the profile. Of
 * gathers the values one after the other and looks up the skin last, since that needs the paragon
 * found before it. Paragon names count only if the card catalogue knows them, so the catalogue
 * must exist before a summary can name one.
 */
#include "profile/SaveSummary.h"

#include <exception>
#include <map>
#include <vector>

#include "cards/CharacterManager.h"
#include "cards/SimplifiedCardInfo.h"
#include "persistence/save/VuLoadingContext.h"

namespace Zeph {

namespace {

using Hexling::Core::Serialization::VuLoadingContext;

// Decks carry their own paragon from this format on.
constexpr std::uint32_t kFirstFormatWithDeckParagons = 36;

bool IsKnownParagon(const std::string& id) {
    auto catalogue = CharacterManager::Get();
    return catalogue && !id.empty() && catalogue->GetParagonData(id) != nullptr;
}

}  // namespace

std::optional<std::string> SaveSummary::GetCurrentParagon(const VuLoadingContext& save) {
    try {
        if (save.saveFormatVersion() >= kFirstFormatWithDeckParagons) {
            const auto equipped = save.LoadString("currentlyEquippedDeckID", std::string()).value_or(std::string());
            const auto decks = save.LoadObject<std::vector<SerializedDeckInfo>>("decks", {});
            // A deck that matches but names an unknown paragon does not end the search; the older
            // entry below is still tried. A save of format 35 goes straight to that entry.
            for (const auto& deck : decks)
                if (deck.id == equipped && IsKnownParagon(deck.paragonID)) return deck.paragonID;
        }
        const auto named = save.LoadObject<std::string>("currentParagon", std::string());
        if (IsKnownParagon(named)) return named;
    } catch (const std::exception&) {
        // An unreadable entry names no paragon.
    }
    return std::nullopt;
}

int SaveSummary::GetEquippedParagonSkinID(const VuLoadingContext& save, const std::string& paragonID) {
    const auto skins = save.LoadObject<std::map<std::string, int>>("paragonEquippedSkins", {});
    const auto found = skins.find(paragonID);
    // A paragon without an entry wears skin 0.
    return found == skins.end() ? 0 : found->second;
}

SaveSummary SaveSummary::Of(const VuLoadingContext& save) {
    SaveSummary summary;
    // Level and save number have separate try blocks, so an unreadable level does not cost the
    // save number.
    try {
        summary.playerLevel = save.LoadInt("playerLevel", 1);
    } catch (const std::exception&) {
        summary.playerLevel = 1;
    }
    try {
        summary.saveNumber = save.saveNumber();
    } catch (const std::exception&) {
        summary.saveNumber = 0;
    }
    summary.paragonID = GetCurrentParagon(save);
    // Without a paragon there is nothing to look up, and the skin keeps its default of 0.
    if (summary.paragonID) summary.paragonSkinID = GetEquippedParagonSkinID(save, *summary.paragonID);
    return summary;
}

}  // namespace Zeph
