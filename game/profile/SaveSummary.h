#pragma once
// SaveSummary: what a save tells of itself before it is loaded, for the question which of two
// saves to keep: the player level, the save number and the paragon in use with its equipped
// skin. Reading never throws: a value that is missing or does not parse takes its default.
// The paragon of a save: for formats above 35 the paragon of its equipped deck when the card
// catalogue knows it, otherwise the one named by "currentParagon"; none when the catalogue
// does not know that one either. Main thread only (it reads the card catalogue).
#include <optional>
#include <string>

namespace Hexling::Core::Serialization {
class VuLoadingContext;
}

namespace Zeph {

struct SaveSummary {
    int playerLevel = 1;
    int saveNumber = 0;
    std::optional<std::string> paragonID;
    int paragonSkinID = 0;

    static SaveSummary Of(const Hexling::Core::Serialization::VuLoadingContext& save);
    static std::optional<std::string> GetCurrentParagon(const Hexling::Core::Serialization::VuLoadingContext& save);
    static int GetEquippedParagonSkinID(const Hexling::Core::Serialization::VuLoadingContext& save, const std::string& paragonID);
};

}  // namespace Zeph
