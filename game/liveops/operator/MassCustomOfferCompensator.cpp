/*
 * Turns a file of requests into ready compensations, each with rewards and a localized letter. On
 * start the component reads the requests, waits until the loader is idle and shows their number.
 * Converting a request is a separate step: ToCompensation calls ToRewards for the contents, then
 * loads one language after another to translate the title and body. Purchase items come through
 * the purchaseItems seam, which has to be filled before a conversion for the item's rewards to be
 * found.
 */
#include "liveops/operator/MassCustomOfferCompensator.h"

#include <limits>
#include <unordered_set>

#include "cards/CharacterManager.h"
#include "core/base/VuLogger.h"
#include "core/json/IJsonSerializer.h"
#include "core/loader/HexlingLoader.h"
#include "core/math/VuRandomizer.h"
#include "core/text/VuTextTools.h"
#include "engine/platform/FileUtil.h"
#include "liveops/mail/BasicMailLetterBuilder.h"
#include "ui/localization/VuLocalizationManager.h"

namespace Zeph {

using Hexling::Core::VuLogger;
using Hexling::Core::VuReward;
using Hexling::Core::Localization::VuLocalizedValue;

Hexling::Core::Seam<const ICompensatorPurchaseItems>& MassCustomOfferCompensator::purchaseItems() {
    // Created on first use and shared by all callers, so whoever fills it does not depend on the
    // order in which static objects are built.
    static Hexling::Core::Seam<const ICompensatorPurchaseItems> seam;
    return seam;
}

std::vector<VuReward> MassCustomOfferCompensator::CompRequest::ToRewards() const {
    std::vector<VuReward> rewards;
    const auto* items = purchaseItems().get();
    auto listed = items ? items->GetPurchaseItemRewards(purchaseItemID) : std::nullopt;
    // An unknown item, or an empty seam, is logged but does not end the conversion: currency and
    // cards of the same request are still granted.
    if (!listed) {
        VuLogger::LogError("Unable to find purchase item " + purchaseItemID);
    } else {
        // Rewards marked isCustom are left out; a reward without that mark counts as not custom
        // and is copied.
        for (const auto& reward : *listed)
            if (!reward.template GetMetaData<bool>("isCustom", false)) rewards.push_back(reward);
    }
    // The reward is built with the value "0" and gets its real amount from SetQuantity. Zero or a
    // negative amount adds no reward.
    if (tuna > 0) {
        VuReward upgrade("Currency", "Upgrade", "0");
        upgrade.SetQuantity(tuna);
        rewards.push_back(upgrade);
    }
    for (const auto& id : cardIDs) {
        // A card is granted only if the card data knows its ID. Without a character manager each
        // card ends in the error branch.
        if (CharacterManager::Exists() && CharacterManager::Get()->GetCardData(id)) rewards.emplace_back("Card", id, "0");
        else VuLogger::LogError("Unable to find card data " + id);
    }
    return rewards;
}

Hexling::Core::LiveOps::VuCompensation MassCustomOfferCompensator::CompRequest::ToCompensation() const {
    Hexling::Core::LiveOps::VuCompensation compensation;
    // Drawn from the non-negative 32-bit range, so the cast to unsigned never changes the value.
    compensation.guid = static_cast<std::uint32_t>(Hexling::Core::Math::VuRandomizer::Range(std::int32_t{0}, std::numeric_limits<std::int32_t>::max()));
    compensation.rewards = ToRewards();
    compensation.notes = "Automatic compensation";

    Hexling::Unity::LiveOps::BasicMailLetterBuilder builder;
    builder.setMinimumApplicationVersion(Hexling::Core::Version("0.5.0"));
    std::unordered_set<std::string> macros;
    // The first match wins: an ID holding both "custom_maxed" and "daily" gets only cardBooster,
    // and an ID holding neither gets no macro.
    if (purchaseItemID.find("custom_maxed") != std::string::npos) macros.insert("cardBooster");
    else if (purchaseItemID.find("daily") != std::string::npos) macros.insert("dailyBundle");

    auto* manager = Pemble::Unity::VuLocalizationManager::Exists() ? Pemble::Unity::VuLocalizationManager::Get().get() : nullptr;
    auto localizer = Pemble::Unity::VuLocalizationManager::localizer();
    // Remembered before the loop, because each LoadLanguage call changes the language of the whole
    // tool.
    const std::string found = localizer ? localizer->currentLanguage() : std::string();
    std::vector<VuLocalizedValue> titles, bodies;
    for (const char* language : {"en", "fr", "es", "de", "ru", "it", "tr", "ar", "pt-BR"}) {
        if (!manager) break;
        manager->LoadLanguage(language);
        // The localizer is fetched again after each load, so the texts come from the language just
        // loaded; if there is none, that language is skipped.
        auto current = Pemble::Unity::VuLocalizationManager::localizer();
        if (!current) continue;
        // Built anew for each language, because the card name itself is translated too.
        Hexling::Core::Localization::ILocalizer::Replacements replacements;
        for (const auto& id : cardIDs)
            if (auto card = CharacterManager::Exists() ? CharacterManager::Get()->GetCardData(id) : nullptr)
                replacements["catName"] = current->Translate(card->nameLocalizationKey);
        const std::vector<std::string> code{current->currentLanguageISO639_1()};
        titles.push_back({code, current->Translate("0.5.0 Update Manual Compensation - Title", replacements, {}, macros)});
        bodies.push_back({code, current->Translate("0.5.0 Update Manual Compensation - Body", replacements, {}, macros)});
    }
    if (manager && !found.empty()) manager->LoadLanguage(found);   // the operator's language again
    builder.setTitleLocalization(titles);
    builder.setBodyLocalization(bodies);
    compensation.payload = builder.payload;
    return compensation;
}

bool MassCustomOfferCompensator::BuildRequests() {
    // Reads at most 16 * 1024 * 1024 = 16,777,216 bytes.
    auto text = Engine::FileUtil::ReadFile(requestFile, 16u * 1024u * 1024u);
    if (!text) {
        VuLogger::LogError("[MassCustomOfferCompensator] Cannot read " + requestFile);
        return false;
    }
    try {
        // If parsing throws, the assignment does not happen, so the earlier requests stay as they
        // were.
        compensationRequests = Hexling::Core::VuTextTools::jsonSerializer->Deserialize<std::vector<CompRequest>>(*text);
    } catch (const std::exception& e) {
        VuLogger::LogException(e);
        return false;
    }
    return true;
}

void MassCustomOfferCompensator::SendCompensations() {}
void MassCustomOfferCompensator::RevokeCompensations() {}

void MassCustomOfferCompensator::Start() {
    VuBaseMonoBehaviour::Start();
    StartCoroutine(StartTask(), "MassCustomOfferCompensator.Start");
}

Engine::Routine MassCustomOfferCompensator::StartTask() {
    // After a failed read the label keeps its text and the routine ends.
    if (!BuildRequests()) co_return;
    auto frame = Engine::WaitForNextFrame();
    co_yield frame;
    // Without a loader the condition is false at once, so the tool also runs in a scene that has
    // none.
    auto idle = Engine::WaitWhile([] { return Hexling::Unity::HexlingLoader::Get() && Hexling::Unity::HexlingLoader::Get()->isLoading(); });
    co_yield idle;
    affectedUsersLabel.setText("Affected Users: " + std::to_string(compensationRequests.size()));
}

}  // namespace Zeph
