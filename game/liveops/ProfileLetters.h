#pragma once
// ProfileLetters: the mailbox side of the profile's letters (a cleared save, the compensation
// of a cleared beta save, a change to bought bundles). Each letter is localized when it is made, deletable, and kept with
// the save. Installed into the profile's mailbox seam by the live-ops services for the run; a
// letter that arrives while no mailbox exists is logged and not sent. Main thread only.
#include <map>
#include <string>

#include "profile/ProfileSeams.h"

namespace Zeph {

class ProfileLetters : public IProfileMailbox {
public:
    void AddPersistentLetter(const std::string& titleKey, const std::string& bodyKey, const std::map<std::string, double>& numbers) override;
    void AddPersistentLetterWithTexts(const std::string& titleKey, const std::string& bodyKey,
                                      const std::map<std::string, std::string>& texts) override;
};

}  // namespace Zeph
