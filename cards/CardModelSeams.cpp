/*
 * Answers the card model's questions about battle, profile and text by asking the matching
 * adapter, or gives a fixed fallback when there is none. The adapter is looked up at every call
 * and no answer is cached, so a change of adapter shows at the next question. Callers can use
 * these functions without testing for an adapter themselves.
 */
#include "cards/CardModelSeams.h"

#include "cards/CardInstance.h"
#include "cards/CardTuning.h"
#include "core/text/VuTextTools.h"
#include "core/localization/ILocalizer.h"

namespace Zeph {

namespace {
const ILiveBattleProbe* g_liveBattleProbe = nullptr;
const ICardBonusSource* g_bonusSource = nullptr;
const ICardModelProfile* g_profile = nullptr;
const ICardTextLocalizer* g_localizer = nullptr;
}  // namespace

void CardModelSeams::SetLiveBattleProbe(const ILiveBattleProbe* probe) { g_liveBattleProbe = probe; }
void CardModelSeams::SetBonusSource(const ICardBonusSource* source) { g_bonusSource = source; }
void CardModelSeams::SetProfile(const ICardModelProfile* profile) { g_profile = profile; }
void CardModelSeams::SetLocalizer(const ICardTextLocalizer* localizer) { g_localizer = localizer; }

const ILiveBattleProbe* CardModelSeams::liveBattleProbe() { return g_liveBattleProbe; }
const ICardBonusSource* CardModelSeams::bonusSource() { return g_bonusSource; }
const ICardModelProfile* CardModelSeams::profile() { return g_profile; }
const ICardTextLocalizer* CardModelSeams::localizer() { return g_localizer; }

bool CardModelSeams::IsBattleLive() { return g_liveBattleProbe && g_liveBattleProbe->IsBattleLive(); }

int CardModelSeams::PlayerLevel() { return g_profile ? g_profile->playerLevel() : 0; }

bool CardModelSeams::IsCardOwned(const std::string& cardID, int upgradeLevel) {
    return g_profile && g_profile->IsCardOwned(cardID, upgradeLevel);
}

std::vector<std::shared_ptr<CardInstance>> CardModelSeams::OwnedCards() {
    return g_profile ? g_profile->GetOwnedCards() : std::vector<std::shared_ptr<CardInstance>>{};
}

int CardModelSeams::TeamProficiencyExperience(const std::string& paragonID, CardTeam team) {
    return g_profile ? g_profile->GetTeamProficiencyExperience(paragonID, team) : 0;
}

int CardModelSeams::ParagonLevel(const std::string& paragonID) {
    return g_profile ? g_profile->GetParagonLevel(paragonID) : 1;
}

std::vector<int> CardModelSeams::ProficiencyExperienceCurve() {
    // An installed profile decides alone: even an empty curve from it is returned, without a look
    // at the tuning value.
    if (g_profile) return g_profile->proficiencyExperience();
    std::vector<int> curve;
    if (auto list = CardTuning::GetJson("proficiencyExperience"); list && list->is_array()) {
        for (const auto& entry : *list) {
            // Entries that are not whole numbers are skipped and later ones move up: 0, 100, 2.5,
            // 300 becomes 0, 100, 300. A missing or non-array value gives an empty curve.
            if (entry.is_number_integer()) curve.push_back(entry.get<int>());
        }
    }
    return curve;
}

std::string CardModelSeams::Translate(const std::string& key) {
    if (g_localizer) return g_localizer->Translate(key);
    if (const auto& localizer = Hexling::Core::VuTextTools::localizer) return localizer->Translate(key);
    return key;
}

int CardModelSeams::CompareText(std::string_view lhs, std::string_view rhs) {
    if (g_localizer) return g_localizer->Compare(lhs, rhs);
    // Ordinal order goes by character code, so "Zoe" sorts before "adam". The result is reduced to
    // -1, 0 or 1 here, but an adapter's result is passed on as it is, so callers should test only
    // the sign.
    const int c = lhs.compare(rhs);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace Zeph
