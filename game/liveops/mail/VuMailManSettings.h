#pragma once
// VuMailManSettings: the base of an authored settings asset that a game may derive to hold
// ready-made letter texts (headers and bodies per language), image addresses and screen
// addresses, filled on demand by PopulateData. The mailbox itself never reads it; nothing in
// this game derives it. Main thread only.
#include <map>
#include <string>
#include <vector>

namespace Hexling::Unity::LiveOps {

class VuMailManSettings {
public:
    using LocalizedTexts = std::map<std::string, std::map<std::string, std::string>>;   // key -> language -> text

    virtual ~VuMailManSettings() = default;

    LocalizedTexts localizedHeaders;
    LocalizedTexts localizedBodies;
    std::map<std::string, std::string> imageList;
    std::vector<std::string> screenAdresses;

    bool IsPopulated() const { return m_isPopulated; }
    void SetIsPopulated(bool populated) { m_isPopulated = populated; }

    // Fills the fields; clearCache drops what an earlier fill kept, forceRepopulate fills again
    // even when already populated.
    virtual void PopulateData(bool clearCache, bool forceRepopulate) = 0;

private:
    bool m_isPopulated = false;
};

} // namespace Hexling::Unity::LiveOps
