// The team screen and its rows.
//   Rows                  TeamInfoEntry, TeamSkillInfoEntry, TeamRepEntry, TeamSelectEntry
//   Opening and closing   BeginInitialize, DelaySpawning, Despawn, BeginTerminate, LateTerminate
//   Selecting a team      ChangeTeam, RefreshScreen
//   The team's cards      LoadTeamCardsRolodex, SetUpRarityText, EmptyRolodex
//   The team's skills     LoadTeamInfo, LoadPowerList
//   Tabs                  OpenCategory
#include "collection/TeamInfoScreen.h"

#include <algorithm>
#include <set>

#include "cards/CharacterManager.h"
#include "cards/ui/CardPointerBehaviour.h"
#include "cards/ui/CardUI.h"
#include "collection/CollectionTools.h"
#include "profile/PlayerInfo.h"
#include "rewards/ui/UiTools.h"
#include "ui/manager/VuUIManager.h"

namespace Zeph {

namespace CT = CollectionTools;
namespace UT = UiTools;

namespace {

constexpr int kHighestTeam = static_cast<int>(CardTeam::FantasyFelines);
const Engine::Color kGreen{0.42f, 1.0f, 0.36f, 1.0f};

}  // namespace

// level counts from 1 and the table from 0: with requirements 1, 2, 3, 4, 6, level 5 reads index 4
// and gives 6. Without a table, outside its range or at a step with no value, the level itself
// comes back, so callers can always pass the result on to GetTeamSkill.
int StepReputation(const CharacterManager& catalogue, CardTeam team, int level) {
    const auto* table = catalogue.GetTeamSkillData(team);
    if (table == nullptr || level < 1 || level > static_cast<int>(table->levelRequired.size())) return level;
    const auto& required = table->levelRequired[static_cast<std::size_t>(level - 1)];
    return required.HasValue() ? required.value : level;
}

// ---- rows ----

void TeamInfoEntry::Initialize(CardTeam team, TeamInfoScreen& owner) {
    m_cardTeam = team;
    screen = Engine::Ref<Pemble::Unity::UI::VuUIEntityInstance>(&owner);
    auto catalogue = CharacterManager::Get();
    const auto* record = catalogue ? catalogue->GetTeamData(team) : nullptr;
    if (record && teamIcon.Get()) UT::SetSprite(teamIcon, UT::LoadSprite(record->teamIconPathHighQuality));
    if (auto* b = button.Get()) {
        // The click handler holds a Ref instead of a bare this and looks the entry up at each
        // click, so a click that arrives after the entry is gone does nothing.
        const Engine::Ref<TeamInfoEntry> self(this);
        m_click = b->onClick.Connect([self] {
            if (auto* entry = self.Get()) entry->SelectTeam();
        });
    }
}

void TeamInfoEntry::SelectTeam() {
    // screen is held as the base screen type, so the cast finds ChangeTeam again; an empty
    // reference or another kind of screen makes the click do nothing.
    if (auto* owner = dynamic_cast<TeamInfoScreen*>(screen.Get())) owner->ChangeTeam(m_cardTeam);
}

// Pairs skills and widgets by index up to the shorter list: three skills on two widgets show the
// first two. Widgets beyond the skills are not touched and stay as the template has them.
void TeamSkillInfoEntry::Initialize(const std::vector<TeamSkill>& teamSkills, int level, float alpha, bool showBg) {
    for (std::size_t k = 0; k < teamSkills.size() && k < skills.size(); ++k)
        if (auto* widget = skills[k].Get()) {
            widget->Initialize(CardSkill{teamSkills[k].skillID, std::nullopt, teamSkills[k].intensity, 0}, true);
            widget->sceneObject()->SetActive(true);
        }
    if (auto* image = bg.Get()) {
        image->sceneObject()->SetActive(showBg);
        // The colour is read, changed in its alpha alone and written back, which keeps the tint
        // set in the template.
        auto colour = image->color();
        colour.a = alpha;
        image->setColor(colour);
    }
    UT::SetText(levelText, std::to_string(level));
}

void TeamSkillInfoEntry::ChangeTextColor() {
    if (auto* text = levelText.Get()) text->setColor(kGreen);
}

void TeamRepEntry::SelectReputatableTeam() {
    UT::SetActive(highLight, true);
    if (auto* bar = barImage.Get()) bar->setColor(selectedColor);
    if (auto* t = transform()) t->localScale = Engine::Vector3{1.2f, 1.2f, 1.0f};
}

void TeamRepEntry::SetTeamRep(const ParagonData*, CardTeam, ParagonBattlePopup*) {}

void TeamSelectEntry::SetEntry(CardTeam team, TeamInfoScreen*) { myTeam = team; }

// ---- opening and closing ----

void TeamInfoScreen::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    categories.clear();
    for (std::size_t i = 0; i < categoryPanels.size(); ++i) {
        auto* panel = categoryPanels[i].Get();
        // An empty panel makes no tab, but i still advances, so later panels keep the button and
        // canvas group of their own index. categories can therefore be shorter than
        // categoryPanels.
        if (panel == nullptr) continue;
        Category category;
        category.name = panel->name();
        if (i < categoryTabGroups.size()) category.tabCanvasGroup = categoryTabGroups[i];
        category.objects.push_back(categoryPanels[i]);
        categories.push_back(category);
        if (i < categoryButtons.size())
            if (auto* b = categoryButtons[i].Get()) {
                const Engine::Ref<TeamInfoScreen> self(this);
                // The name is captured by value because category ends with this pass of the loop.
                // Tabs are matched by name, so two panels of the same name would open together.
                m_subscriptions.push_back(b->onClick.Connect([self, name = category.name] {
                    if (auto* screen = self.Get()) screen->OpenCategory(name);
                }));
            }
    }
    // Opened after the loop, since OpenCategory shows or hides the panels of every category
    // gathered so far; called earlier it would miss the later ones.
    if (!categories.empty()) OpenCategory(categories.front().name);
    StartCoroutine(DelaySpawning());
}

Engine::Routine TeamInfoScreen::DelaySpawning() {
    auto wait = Engine::WaitForSeconds(SPAWN_DELAY);
    co_yield wait;
    auto catalogue = CharacterManager::Get();
    teams.clear();
    std::vector<std::pair<int, CardTeam>> ordered;
    for (int value = 1; value <= kHighestTeam; ++value) {
        const auto team = static_cast<CardTeam>(value);
        const auto* record = catalogue ? catalogue->GetTeamData(team) : nullptr;
        if (record && !record->isHidden) ordered.emplace_back(record->order, team);
    }
    // Stable, so teams of equal order stay in number order: orders 2, 1, 2 for teams 1, 2, 3 give
    // 2, 1, 3.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [order, team] : ordered) teams.push_back(team);
    for (const auto team : teams) {
        auto* entry = CT::Instantiate<TeamInfoEntry>(teamObj, content.Get());
        // All buttons come from the same template, so one without a team entry ends the loop
        // instead of logging the same error for every team.
        if (entry == nullptr) {
            Hexling::Core::VuLogger::LogError("[TeamInfoScreen] The team button template has no team entry");
            break;
        }
        entry->Initialize(team, *this);
        teamSelectionEntries.emplace_back(entry);
    }
    m_opened = true;
    if (!teams.empty()) ChangeTeam(teams.front());
}

void TeamInfoScreen::Despawn() {
    CT::ReturnToHub();
    VuUIEntityInstance::Despawn();
}

// A screen that closes while a team loads stops loading before it hands its widgets back.
void TeamInfoScreen::StopLoading() {
    if (m_cardsTask) StopCoroutine(m_cardsTask);
    if (m_rowsTask) StopCoroutine(m_rowsTask);
    m_cardsTask = {};
    m_rowsTask = {};
    // A stopped card routine never reaches its own finishLoading = true; without this line
    // ChangeTeam would go on refusing every team.
    finishLoading = true;
}

void TeamInfoScreen::BeginTerminate() {
    StopLoading();
    VuUIEntityInstance::BeginTerminate();
}

void TeamInfoScreen::LateTerminate() {
    VuUIEntityInstance::LateTerminate();
    // Stopped again to catch a load begun since BeginTerminate, and before EmptyRolodex, so that
    // no card joins the wheel after its widgets went back to the pool.
    StopLoading();
    m_subscriptions.clear();
    EmptyRolodex();
}

// ---- selecting a team ----

void TeamInfoScreen::ChangeTeam(CardTeam team) {
    // finishLoading is the lock of a load: it is cleared here and set again by
    // LoadTeamCardsRolodex or StopLoading. The rows' routine does not touch it.
    if (team == teamSelected || !finishLoading) return;
    finishLoading = false;
    teamSelected = team;
    // Hidden until SetUpRarityText has the new counts; otherwise the previous team's numbers would
    // stand under the new name.
    UT::SetActive(rarityContainer, false);
    UT::SetActive(amountContainer, false);
    for (const auto& ref : teamSelectionEntries)
        if (auto* entry = ref.Get()) UT::SetActive(entry->selectedObj, entry->cardTeam() == team);
    RefreshScreen();
}

void TeamInfoScreen::RefreshScreen() {
    auto catalogue = CharacterManager::Get();
    const auto* record = catalogue ? catalogue->GetTeamData(teamSelected) : nullptr;
    UT::SetText(teamName, record ? UT::Translate(record->team_loc) : std::string());
    m_cardsTask = StartCoroutine(LoadTeamCardsRolodex());
    m_rowsTask = StartCoroutine(LoadPowerList());
}

// ---- the team's cards ----

void TeamInfoScreen::EmptyRolodex() {
    auto* wheel = rolodex.Get();
    if (wheel == nullptr) return;
    for (auto* object : wheel->ClearRolodex()) {
        auto* widget = object ? object->GetComponent<CardUI>() : nullptr;
        if (widget == nullptr) continue;
        // Cards the player does not own were turned grey by the load, so colour is restored before
        // the widget goes back for reuse.
        widget->SetSaturation(true);
        if (auto* pool = CardPool::Get()) pool->Push(widget);
    }
}

// Runs in stages: empty the wheel, wait, gather and sort the team's cards, add one per frame, then
// fill in the texts that depend on the totals. Every path to the end must set finishLoading, or no
// other team can be selected.
Engine::Routine TeamInfoScreen::LoadTeamCardsRolodex() {
    totalCards = 0;
    EmptyRolodex();
    auto pause = Engine::WaitForSeconds(CARD_LOAD_DELAY);
    co_yield pause;
    rarityDictionary.clear();
    auto catalogue = CharacterManager::Get();
    std::vector<CardDataPtr> kept;
    std::set<std::string> bases;
    if (catalogue)
        for (const auto& id : catalogue->cardIDs()) {
            auto data = catalogue->GetCardData(id);
            if (!data) continue;
            const auto base = CharacterManager::GetCardBaseID(data->id);
            // A base is recorded only when a card is kept, so a hidden card does not block a later
            // visible one with the same base. Of several visible ones the first in the catalogue's
            // order wins.
            if (bases.count(base) > 0 || data->team != teamSelected || data->isHidden) continue;
            bases.insert(base);
            kept.push_back(data);
            ++totalCards;
        }
    std::stable_sort(kept.begin(), kept.end(), [](const CardDataPtr& a, const CardDataPtr& b) { return a->rarity < b->rarity; });
    const Engine::Ref<TeamInfoScreen> self(this);
    for (const auto& data : kept) {
        auto* pool = CardPool::Get();
        auto* wheel = rolodex.Get();
        auto* widget = pool && wheel ? pool->Pop() : nullptr;
        // An empty pool ends the wheel early. The rarity counts then cover the cards added, while
        // totalCards keeps the full number: 10 kept and 6 added give counts that sum to 6 and team
        // skills for 10.
        if (widget == nullptr) break;
        const Engine::Ref<CardUI> ref(widget);
        // Attached before Initialize, so that an initialisation finishing inside that call is
        // heard too. Without a profile the card counts as not owned and is shown grey.
        widget->onInitFinished += [ref, base = CharacterManager::GetCardBaseID(data->id)] {
            auto* w = ref.Get();
            if (w == nullptr) return;
            auto profile = PlayerInfo::Get();
            w->SetSaturation(profile && profile->IsCardOwned(SimplifiedCardInfo{base, 0}));
            w->sceneObject()->SetActive(true);
        };
        widget->Initialize<ClickPointerBehaviour>(std::make_shared<CardInstance>(data, PlayerTeam::HomeTeam, 0), AnimationMode::NoSpineAnims,
                                                  CardMode::PreviewCard, {}, false, false);
        rarityDictionary[data->rarity] += 1;
        wheel->AddObjectToRolodex(*widget->sceneObject(), nullptr);
        auto frame = Engine::WaitForNextFrame{};
        co_yield frame;
        // The screen may have gone during the wait; the routine then leaves before it touches
        // another member.
        if (self.Get() == nullptr) co_return;
    }
    SetUpRarityText();
    finishLoading = true;
    LoadTeamInfo();
    m_cardsTask = {};
}

void TeamInfoScreen::SetUpRarityText() {
    const Rarity slots[] = {Rarity::common, Rarity::rare, Rarity::epic, Rarity::legendary};
    for (std::size_t slot = 0; slot < 4; ++slot) {
        // Looked up with find, as operator[] would add a zero entry and make the rarity count as
        // present. Three commons and one legendary show "3" and "1", with the rare and epic slots
        // hidden.
        const auto found = rarityDictionary.find(slots[slot]);
        const bool shown = found != rarityDictionary.end();
        if (slot < rarityItems.size()) UT::SetActive(rarityItems[slot], shown);
        if (slot < rarityAmounts.size()) {
            UT::SetActive(rarityAmounts[slot], shown);
            if (shown) UT::SetText(rarityAmounts[slot], std::to_string(found->second));
        }
    }
    UT::SetActive(rarityContainer, true);
    UT::SetActive(amountContainer, true);
}

// ---- the team's skills ----

void TeamInfoScreen::LoadTeamInfo() {
    auto catalogue = CharacterManager::Get();
    const auto* record = catalogue ? catalogue->GetTeamData(teamSelected) : nullptr;
    UT::SetText(teamStory, record ? UT::Translate(record->team_story_loc) : std::string());
    // The team's whole card count stands in for its reputation, whatever the player owns. Without
    // a catalogue the list is empty, so the loop below never dereferences it.
    const auto skills = catalogue ? catalogue->GetTeamSkill(totalCards, teamSelected) : std::vector<TeamSkill>{};
    // All are hidden first because the previous team may have filled more of them.
    for (const auto& widget : skillWidgets) UT::SetActive(widget, false);
    std::string sentence;
    int shown = 0;
    for (std::size_t k = 0; k < skills.size() && k < skillWidgets.size(); ++k) {
        const auto data = catalogue->GetSkillData(skills[k].skillID);
        // The separator goes in front of every name but the first, giving "A, B". Skills beyond
        // the last widget slot are left out of the sentence as well.
        sentence += (sentence.empty() ? "" : ", ") + (data ? UT::Translate(data->nameLocalizationKey) : std::string());
        if (auto* widget = skillWidgets[k].Get()) {
            widget->sceneObject()->SetActive(true);
            widget->Initialize(CardSkill{skills[k].skillID, skills[k].myTeam, skills[k].intensity, 0}, true);
        }
        ++shown;
    }
    UT::SetActive(teamSkillObj, shown > 0);
    UT::SetText(teamTeamSkills, UT::Translate("team_skills_list", {{"skills", sentence}}));
}

Engine::Routine TeamInfoScreen::LoadPowerList() {
    auto catalogue = CharacterManager::Get();
    const int levels = catalogue ? catalogue->AmountOfTeamSkill(teamSelected) : 0;
    for (const auto& row : skillObj)
        if (auto* object = row.Get()) Engine::Object::Destroy(object);
    skillObj.clear();
    for (int level = 1; level <= levels; ++level) {
        auto* row = CT::Instantiate<TeamSkillInfoEntry>(teamSkillEntry, teamSkillContent.Get());
        if (row == nullptr) break;
        skillObj.emplace_back(row->sceneObject());
        // Skills are looked up by the step's reputation, but the row shows the level number. Even
        // levels get the background, so rows 2 and 4 are striped.
        row->Initialize(catalogue->GetTeamSkill(StepReputation(*catalogue, teamSelected, level), teamSelected), level, ROW_ALPHA, level % 2 == 0);
    }
    UT::SetActive(noTeamSkillRoot, levels < 1);
    auto frame = Engine::WaitForNextFrame{};
    // The wait puts the clearing of m_rowsTask after RefreshScreen has stored the handle there.
    co_yield frame;
    m_rowsTask = {};
}

// ---- tabs ----

void TeamInfoScreen::OpenCategory(const std::string& category) {
    // An empty name leaves the tabs as they are and goes back; a name that matches no category
    // hides all the panels.
    if (category.empty()) {
        InvokeBackAction();
        return;
    }
    if (category != m_currentShopCategory) m_currentShopCategory = category;
    for (const auto& entry : categories) {
        const bool open = entry.name == category;
        if (auto* group = entry.tabCanvasGroup.Get()) group->alpha = open ? 1.0f : 0.0f;
        for (const auto& object : entry.objects) UT::SetActive(object, open);
    }
    // Rebuilt last, because the layout has to see which panels are now active.
    if (auto* layout = container.Get()) layout->Reconstruct();
}

}  // namespace Zeph
