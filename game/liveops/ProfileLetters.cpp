#include "liveops/ProfileLetters.h"

#include <memory>

#include "core/base/VuLogger.h"
#include "core/localization/ILocalizer.h"
#include "core/text/VuTextTools.h"
#include "liveops/mail/BasicMailLetter.h"
#include "liveops/mail/VuMailMan.h"

namespace Zeph {

namespace {

std::string Localize(const std::string& key, const Hexling::Core::Localization::ILocalizer::Numbers& numbers) {
    const auto& localizer = Hexling::Core::VuTextTools::localizer;
    if (!localizer) return key;
    return numbers.empty() ? localizer->Translate(key) : localizer->Translate(key, {}, numbers);
}

}  // namespace

void ProfileLetters::AddPersistentLetter(const std::string& titleKey, const std::string& bodyKey,
                                         const std::map<std::string, double>& numbers) {
    auto* mailbox = Hexling::Unity::LiveOps::VuMailMan::Get();
    if (!mailbox) {
        Hexling::Core::VuLogger::LogWarningFormat("Mail", "[ProfileLetters] No mailbox is open; the letter \"{0}\" is not sent", titleKey);
        return;
    }
    const Hexling::Core::Localization::ILocalizer::Numbers values(numbers.begin(), numbers.end());
    auto letter = std::make_shared<Hexling::Unity::LiveOps::BasicMailLetter>();
    letter->setTitle(Localize(titleKey, values));
    letter->setBody(Localize(bodyKey, values));
    letter->setIsDeletable(true);
    mailbox->AddPersistentLetter(std::move(letter));
}

}  // namespace Zeph
