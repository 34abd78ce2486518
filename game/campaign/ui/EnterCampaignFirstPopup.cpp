// The new map introduction popup.
//   BeginInitialize   map and team, the map marked seen, the team's cards counted, texts, icon
//   ShowSkillList     the team skills at full strength
//   DelayedStart      the team's cards dealt one after another
#include "campaign/ui/EnterCampaignFirstPopup.h"

#include <algorithm>
#include <set>

#include "campaign/CampaignData.h"
#include "campaign/CampaignManager.h"
#include "campaign/ui/CampaignScreen.h"
#include "cards/CardInstance.h"
#include "cards/CharacterManager.h"
#include "cards/SkillData.h"
#include "cards/ui/SkillWidget.h"
#include "cards/ui/TeamSkillCardEntry.h"
#include "core/base/VuLogger.h"
#include "core/json/JsonCodec.h"
#include "profile/PlayerInfo.h"
#include "rewards/ui/UiTools.h"

namespace Zeph {

namespace UT = UiTools;

// BeginInitialize only raises the flag for a popup without a map; the Despawn waits for this later
// step, after the base class has done its own late set-up.
void EnterCampaignFirstPopup::LateInitialize() {
    VuUIEntityInstance::LateInitialize();
    if (m_closeWhenShown) Despawn();
}

void EnterCampaignFirstPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    // The team comes from its own argument and is not derived from the map, so the caller has to
    // pass the two as a matching pair. Without the argument the popup shows Strays.
    team = arguments.GetParameter<CardTeam>(ARG_TEAM, CardTeam::Strays);
    mapData = arguments.GetParameter<std::shared_ptr<const MapData>>(ARG_MAP, nullptr);
    const std::string mapID = arguments.GetParameter(ARG_MAP_ID, "");
    auto manager = CampaignManager::Get();
    if (!mapID.empty() && manager) {
        // A known map ID wins over a map object passed alongside it. An unknown ID leaves the
        // passed object in place.
        if (auto it = manager->mapDatas.find(mapID); it != manager->mapDatas.end()) mapData = it->second;
    }
    if (!mapData) {
        Hexling::Core::VuLogger::LogWarning("Campaign", "[EnterCampaignFirstPopup] Opened without a known map (\"" + mapID + "\"); it closes");
        m_closeWhenShown = true;
        // Leaving here keeps the profile untouched, so a popup that could not open does not count
        // as a seen map.
        return;
    }
    UT::SetSprite(backgroundImage, UT::LoadSprite(std::string(CampaignScreen::BACKGROUND_FOLDER) + mapData->background));
    if (auto profile = PlayerInfo::Get()) {
        auto& seen = profile->mapsSeenWithPopup;
        // The search keeps the list free of duplicates when the popup is opened again for the same
        // map.
        if (std::find(seen.begin(), seen.end(), mapData->id) == seen.end()) seen.push_back(mapData->id);
    }

    common = rare = epic = legendary = 0;
    cardDatas.clear();
    std::vector<std::shared_ptr<CardInstance>> cards;
    auto catalogue = CharacterManager::Get();
    if (catalogue) {
        std::set<std::string> bases;
        for (const auto& id : catalogue->cardIDs()) {
            const std::string base = CharacterManager::GetCardBaseID(id);
            // Several card IDs can share one base ID, and the team is counted by base. The base is
            // recorded only after the team and hidden checks below, so a hidden variant does not
            // block a visible one that comes later in the list.
            if (bases.contains(base)) continue;
            auto card = catalogue->GetCardData(id);
            if (!card || card->team != team || card->isHidden) continue;
            bases.insert(base);
            cardDatas.push_back(card);
            cards.push_back(std::make_shared<CardInstance>(card, PlayerTeam::HomeTeam, 0));
            // Other rarities are still dealt as cards but enter none of the four counts, so the
            // counts can add up to less than the number of cards.
            switch (card->rarity) {
                case Rarity::common: ++common; break;
                case Rarity::rare: ++rare; break;
                case Rarity::epic: ++epic; break;
                case Rarity::legendary: ++legendary; break;
                default: break;
            }
        }
    }
    const TeamData* record = catalogue ? catalogue->GetTeamData(team) : nullptr;
    const std::string teamName = record ? UT::Translate(record->team_loc) : std::string();
    UT::SetText(teamTitleText, teamName);
    UT::SetText(teamNameText, UT::Translate("card_detail_team", {{"teamName", teamName}}));
    InitializeWithCards(cards);
    const auto skills = catalogue ? catalogue->GetTeamSkill(FULL_REPRESENTATION, team) : std::vector<TeamSkill>{};
    if (record) UT::SetSprite(teamIcon, UT::LoadSprite(record->teamIconPathHighQuality));
    UT::SetText(cardAmountText, UT::Translate("campaign_team_card_amount", {},
                                              {{"common", common}, {"rare", rare}, {"epic", epic}, {"legendary", legendary}}));
    if (record) UT::SetText(teamStoryText, UT::Translate(record->team_story_loc));
    if (!skills.empty()) ShowSkillList(skills);
}

void EnterCampaignFirstPopup::ShowSkillList(const std::vector<TeamSkill>& cardSkills) {
    // Widgets are switched off first and back on one by one as skills fill them, so spare ones
    // stay hidden. The text below still names the skills that found no widget: five skills with
    // three widgets give three widgets and five names.
    for (const auto& widget : skillWidgets) UT::SetActive(widget, false);
    auto catalogue = CharacterManager::Get();
    std::string list;
    for (std::size_t i = 0; i < cardSkills.size(); ++i) {
        const auto skill = catalogue ? catalogue->GetSkillData(cardSkills[i].skillID) : nullptr;
        const std::string name = skill ? UT::Translate(skill->nameLocalizationKey) : std::string();
        list += (i == 0 ? "" : ", ") + name;
        if (i >= skillWidgets.size()) continue;
        auto* object = skillWidgets[i].Get();
        if (object == nullptr) continue;
        // The skill at the team skill's strength, for the team it names, as a team attack.
        if (auto* widget = object->GetComponent<SkillWidget>())
            widget->Initialize(CardSkill{cardSkills[i].skillID, cardSkills[i].myTeam, cardSkills[i].intensity, 0}, true);
        object->SetActive(true);
    }
    UT::SetText(skillListText, UT::Translate("team_skills_list", {{"skills", list}}));
}

void EnterCampaignFirstPopup::InitializeWithCards(const std::vector<std::shared_ptr<CardInstance>>& cards) {
    StartCoroutine(DelayedStart(cards), "EnterCampaignFirstPopup.DelayedStart");
}

// The cards are taken by value because the routine runs on after BeginInitialize has returned and
// its local vector is gone.
Engine::Routine EnterCampaignFirstPopup::DelayedStart(std::vector<std::shared_ptr<CardInstance>> cards) {
    // Entries that will get a card become active at once, before they are filled. With eight
    // entries and five cards, the last three are hidden.
    for (std::size_t i = 0; i < cardEntries.size(); ++i) UT::SetActive(cardEntries[i], i < cards.size());
    // Each entry waits 0.1 seconds before its card, so five cards take about half a second. Cards
    // beyond the number of entries are not dealt.
    for (std::size_t i = 0; i < cardEntries.size() && i < cards.size(); ++i) {
        auto wait = Engine::WaitForSeconds(0.1f);
        co_yield wait;
        // The reference is resolved after the wait, since the entry may have been destroyed in the
        // meantime.
        auto* object = cardEntries[i].Get();
        auto* entry = object ? object->GetComponent<TeamSkillCardEntry>() : nullptr;
        if (entry == nullptr) continue;
        entry->Initialize(cards[i], i % 2 == 0, i + 1 == cards.size());
        ++m_dealtCards;
    }
}

// Counts active entries whether or not they hold their card yet. Midway through the dealing this
// can be 5 while dealtCards is 2.
int EnterCampaignFirstPopup::shownCardEntries() const {
    return static_cast<int>(std::count_if(cardEntries.begin(), cardEntries.end(), [](const Engine::Ref<Engine::SceneObject>& entry) {
        auto* object = entry.Get();
        return object && object->activeSelf();
    }));
}

}  // namespace Zeph
