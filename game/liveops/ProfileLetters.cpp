/*
 * Turns the profile's letter requests into mailbox letters. Both public methods convert their
 * values to the localizer's types and go through one shared send step, which finds the mailbox,
 * localizes title and body with the same values and hands the letter over.
 */
#include "liveops/ProfileLetters.h"

#include <memory>

#include "core/base/VuLogger.h"
#include "core/localization/ILocalizer.h"
#include "core/text/VuTextTools.h"
#include "liveops/mail/BasicMailLetter.h"
#include "liveops/mail/VuMailMan.h"

namespace Zeph {

namespace {

using Hexling::Core::Localization::ILocalizer;

std::string Localize(const std::string& key, const ILocalizer::Replacements& texts, const ILocalizer::Numbers& numbers) {
    const auto& localizer = Hexling::Core::VuTextTools::localizer;
    // Without a localizer the key itself becomes the visible text, so a letter is still produced.
    if (!localizer) return key;
    return texts.empty() && numbers.empty() ? localizer->Translate(key) : localizer->Translate(key, texts, numbers);
}

// A new letter (a fresh GUID, sent now), deletable, kept with the save.
void Send(const std::string& titleKey, const std::string& bodyKey, const ILocalizer::Replacements& texts, const ILocalizer::Numbers& numbers) {
    auto* mailbox = Hexling::Unity::LiveOps::VuMailMan::Get();
    // Checked before any text is built. The request is not queued, so a mailbox that opens later
    // will not receive this letter.
    if (!mailbox) {
        Hexling::Core::VuLogger::LogWarningFormat("Mail", "[ProfileLetters] No mailbox is open; the letter \"{0}\" is not sent", titleKey);
        return;
    }
    auto letter = std::make_shared<Hexling::Unity::LiveOps::BasicMailLetter>();
    letter->setTitle(Localize(titleKey, texts, numbers));
    letter->setBody(Localize(bodyKey, texts, numbers));
    letter->setIsDeletable(true);
    mailbox->AddPersistentLetter(std::move(letter));
}

}  // namespace

void ProfileLetters::AddPersistentLetter(const std::string& titleKey, const std::string& bodyKey,
                                         const std::map<std::string, double>& numbers) {
    // Only numbers are filled in here; the empty text set still selects the formatting translation
    // unless the numbers are empty too.
    Send(titleKey, bodyKey, {}, ILocalizer::Numbers(numbers.begin(), numbers.end()));
}

void ProfileLetters::AddPersistentLetterWithTexts(const std::string& titleKey, const std::string& bodyKey,
                                                  const std::map<std::string, std::string>& texts) {
    Send(titleKey, bodyKey, ILocalizer::Replacements(texts.begin(), texts.end()), {});
}

}  // namespace Zeph
