#include "cards/CardModelSeams.h"

#include <memory>

#include "cards/CardInstance.h"
#include "cards/CardTuning.h"
#include "core/text/VuTextTools.h"
#include "core/localization/ILocalizer.h"
#include "rules/tuning/VuStaticVariables.h"

namespace Zeph {

using Hexling::Core::Seam;


Seam<const ILiveBattleProbe>& CardModelSeams::liveBattleProbe() {
    static Seam<const ILiveBattleProbe> seam;
    return seam;
}

Seam<const ICardBonusSource>& CardModelSeams::bonusSource() {
    static Seam<const ICardBonusSource> seam;
    return seam;
}

Seam<const ICardModelProfile>& CardModelSeams::profile() {
    static Seam<const ICardModelProfile> seam;
    return seam;
}

Seam<const ICardTextLocalizer>& CardModelSeams::localizer() {
    static Seam<const ICardTextLocalizer> seam;
    return seam;
}

Seam<IPvpOpponentBackend>& CardModelSeams::pvpOpponents() {
    static Seam<IPvpOpponentBackend> seam;
    return seam;
}

bool CardModelSeams::IsBattleLive() {
    const ILiveBattleProbe* probe = liveBattleProbe().get();
    return probe && probe->IsBattleLive();
}

int CardModelSeams::PlayerLevel() {
    const ICardModelProfile* own = profile().get();
    return own ? own->playerLevel() : 0;
}

bool CardModelSeams::IsCardOwned(const std::string& cardID, int upgradeLevel) {
    const ICardModelProfile* own = profile().get();
    return own && own->IsCardOwned(cardID, upgradeLevel);
}

std::vector<std::shared_ptr<CardInstance>> CardModelSeams::OwnedCards() {
    const ICardModelProfile* own = profile().get();
    return own ? own->GetOwnedCards() : std::vector<std::shared_ptr<CardInstance>>{};
}

std::vector<std::string> CardModelSeams::DeckInUseCardIDs() {
    const ICardModelProfile* own = profile().get();
    return own ? own->DeckInUseCardIDs() : std::vector<std::string>{};
}

void CardModelSeams::MarkHQDialogSeen() {
    if (const ICardModelProfile* own = profile().get()) own->MarkHQDialogSeen();
}

int CardModelSeams::TeamProficiencyExperience(const std::string& paragonID, CardTeam team) {
    const ICardModelProfile* own = profile().get();
    return own ? own->GetTeamProficiencyExperience(paragonID, team) : 0;
}

int CardModelSeams::ParagonLevel(const std::string& paragonID) {
    const ICardModelProfile* own = profile().get();
    return own ? own->GetParagonLevel(paragonID) : 1;
}

Seam<const std::vector<int>>& CardModelSeams::battleExperienceCurve() {
    static Seam<const std::vector<int>> seam;
    return seam;
}

std::vector<int> CardModelSeams::ProficiencyExperienceCurve() {
    // An installed but empty curve is none (the battles' shared curve between battles).
    if (const std::vector<int>* curve = battleExperienceCurve().get(); curve && !curve->empty()) return *curve;
    return ReadProficiencyExperienceCurve();
}

namespace {

// The curve read from the tuning value, kept for the tuning table it was read from: a table
// never rewrites a value it holds (the first pair of a name wins), and a reload or reset
// replaces the table itself, which a new read notices by the table's identity. Only a curve
// read from a present, readable value is kept; a missing or broken value is read (and
// logged) at every use as before.
struct TuningCurveCache {
    std::weak_ptr<Pemble::Core::VuStaticVariables> table;
    std::vector<int> curve;
    bool valid = false;

    bool Holds(const std::shared_ptr<Pemble::Core::VuStaticVariables>& current) const {
        return valid && current && !table.owner_before(current) && !current.owner_before(table);
    }
};

// The curve into `into` (its room reused when the kept curve is copied).
void TuningExperienceCurve(std::vector<int>& into) {
    static TuningCurveCache cache;
    const auto current = Pemble::Core::VuStaticVariables::instance();
    if (cache.Holds(current)) {
        into = cache.curve;
        return;
    }
    std::vector<int> curve;
    auto list = CardTuning::GetJson("proficiencyExperience");
    if (list && list->is_array()) {
        for (const auto& entry : *list) {
            if (entry.is_number_integer()) curve.push_back(entry.get<int>());
        }
        if (current) cache = TuningCurveCache{current, curve, true};
    }
    into = std::move(curve);
}

}  // namespace

std::vector<int> CardModelSeams::ReadProficiencyExperienceCurve() {
    std::vector<int> curve;
    ReadProficiencyExperienceCurve(curve);
    return curve;
}

void CardModelSeams::ReadProficiencyExperienceCurve(std::vector<int>& into) {
    if (const ICardModelProfile* own = profile().get()) {
        into = own->proficiencyExperience();
        return;
    }
    TuningExperienceCurve(into);
}

std::string CardModelSeams::Translate(const std::string& key) {
    if (const ICardTextLocalizer* own = localizer().get()) return own->Translate(key);
    if (const auto& localizer = Hexling::Core::VuTextTools::localizer) return localizer->Translate(key);
    return key;
}

int CardModelSeams::CompareText(std::string_view lhs, std::string_view rhs) {
    if (const ICardTextLocalizer* own = localizer().get()) return own->Compare(lhs, rhs);
    const int c = lhs.compare(rhs);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace Zeph
