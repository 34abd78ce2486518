/*
 * Plays one timed show of a team skill, and is built to be prepared ahead and shown repeatedly.
 * NoteTemplateLook records the untouched look once, PrepareToShowAgain puts it back between shows,
 * and Animate runs a show from its arguments to Despawn while DelayedStart reveals the cards
 * beside it. Skill rows are kept and refilled: skillListEntries and m_rowFromEarlierShow run in
 * parallel, and the flag at an index says that its row must regain its template look before it is
 * filled.
 */
#include "battle/screens/TeamSkillPopup.h"

#include <cmath>

#include "cards/CharacterManager.h"
#include "cards/EnumText.h"
#include "cards/ParagonInstance.h"
#include "cards/ui/PickySorter.h"
#include "core/assets/VuAssetLoader.h"
#include "core/events/VuEvents.h"
#include "engine/frame/Time.h"
#include "engine/resources/Prototype.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "rules/tuning/VuStaticVariables.h"
#include "ui/localization/VuLocalizationManager.h"

namespace Zeph {

namespace {

std::shared_ptr<Engine::Sprite> LoadIcon(const std::string& path) {
    return path.empty() ? nullptr : Hexling::Core::VuAssetLoader::LoadAsset<Engine::Sprite>(path);
}

// If the path is empty or the load fails, the image keeps the sprite it has.
void SetIcon(const Engine::Ref<Engine::UI::Image>& image, const std::string& path) {
    auto* target = image.Get();
    if (target == nullptr) return;
    if (auto sprite = LoadIcon(path)) target->setSprite(std::move(sprite));
}

// Accepts a missing component, so callers can pass optional template parts unchecked.
void Show(Engine::Component* component, bool shown) {
    if (component && component->sceneObject()) component->sceneObject()->SetActive(shown);
}

}  // namespace

// ---- a skill row ----

void TeamSkillListEntry::NoteTemplateLook() {
    // The second argument is the value recorded for a part the template lacks. Show ignores
    // missing parts, so it never becomes visible.
    const auto shown = [](Engine::Component* c, bool otherwise) { return c && c->sceneObject() ? c->sceneObject()->activeSelf() : otherwise; };
    if (auto* icon = skillIcon.Get()) m_templateIcon = icon->sprite();
    if (auto* label = skillLabel.Get()) m_templateLabel = label->text();
    m_allLabelShown = shown(allLabel.Get(), false);
    m_hexBorderShown = shown(hexBorder.Get(), true);
    m_allBorderShown = shown(allBorder.Get(), false);
}

// Sprite and text are written only when they differ from the template's. `withLabel` is false when
// Initialize is about to write a number anyway, which spares setting the text twice.
void TeamSkillListEntry::RestoreTemplateLook(bool withLabel) {
    if (auto* icon = skillIcon.Get(); icon && icon->sprite() != m_templateIcon) icon->setSprite(m_templateIcon);
    if (auto* label = skillLabel.Get(); label && withLabel && label->text() != m_templateLabel) label->setText(m_templateLabel);
    Show(allLabel.Get(), m_allLabelShown);
    Show(hexBorder.Get(), m_hexBorderShown);
    Show(allBorder.Get(), m_allBorderShown);
}

void TeamSkillListEntry::Initialize(const SkillData& skillData, int intensity, int) {
    SetIcon(skillIcon, skillData.icon);
    // An intensity of 0 or less leaves the label as the template has it.
    if (auto* label = skillLabel.Get(); label && intensity > 0) {
        const auto localizer = Pemble::Unity::VuLocalizationManager::localizer();
        label->setText(localizer ? localizer->FormatInteger(intensity, "N0") : std::to_string(intensity));
    }
    const bool all = CharacterManager::IsSkillAll(skillData.id);
    if (all) {
        Show(allLabel.Get(), true);
        Show(allBorder.Get(), true);
        Show(hexBorder.Get(), false);
    } else {
        // Only the "all" border is switched off here; the "all" label and the hexagonal border
        // keep their current state. A row that last showed an "all" skill therefore needs
        // RestoreTemplateLook before it takes an ordinary one.
        Show(allBorder.Get(), false);
    }
}

// ---- the popup ----

void TeamSkillPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    // Must come before Animate starts changing the parts. It does nothing if PrepareAhead has
    // already taken the record.
    NoteTemplateLook();
    StartCoroutine(Animate(), "TeamSkillPopup.Animate");
}

void TeamSkillPopup::NoteTemplateLook() {
    // A second pass would record the look of a finished show as the template's.
    if (m_noted) return;
    m_noted = true;
    for (auto& slot : cardEntries)
        if (auto* entry = slot.Get()) entry->NoteTemplateLook();
    if (auto* icon = teamIcon.Get()) m_templateIcon = icon->sprite();
    if (auto* title = teamSkillTitle.Get()) m_templateTitle = title->text();
    if (auto* portrait = paragonImage.Get()) {
        m_templatePortrait = portrait->sprite();
        m_templatePortraitShown = portrait->sceneObject()->activeSelf();
    }
    if (auto* lines = animeLines.Get()) m_templateLines = lines->texture();
    if (auto* animator = paragonAnimator.Get()) m_paragonAnimatorEnabled = animator->enabled();
    if (auto* animator = bonusAnimator.Get()) m_bonusAnimatorEnabled = animator->enabled();
    // Noted because InitializeWithCards changes this height to suit the number of cards.
    if (auto* row = cardContainer.Get()) m_templateRowHeight = row->size().y;
}

namespace {

// Shows and hides again every part the template keeps hidden, so that each wakes now (a label's
// translation hook, for one) rather than at the show that first shows it.
void WakeHiddenParts(Engine::SceneObject& object) {
    // A hidden child stays on while its own children are visited, because a part below an inactive
    // parent would not wake. Children that are already visible are searched too, as they may
    // contain hidden ones.
    for (int i = 0; i < object.childCount(); ++i) {
        auto* child = object.GetChild(i);
        const bool hidden = !child->activeSelf();
        if (hidden) child->SetActive(true);
        WakeHiddenParts(*child);
        if (hidden) child->SetActive(false);
    }
}

}  // namespace

void TeamSkillPopup::PrepareAhead() {
    NoteTemplateLook();
    // The flags are brought to the length of the row list first, since MakeRow appends one element
    // to each.
    m_rowFromEarlierShow.resize(skillListEntries.size(), false);
    while (skillListEntries.size() < kRowsAhead) {
        auto* row = MakeRow(skillListEntries.size());
        // Without this exit a template that yields no row would keep the loop going for ever, as
        // the list would not grow.
        if (row == nullptr) break;
        Show(row, false);
        // MakeRow marks its row as fresh. Marking it as an earlier show's makes ShowSkillList
        // switch the hidden row on when it is needed.
        m_rowFromEarlierShow.back() = true;
    }
    // Comes after the rows are made, so their hidden parts are woken as well.
    WakeHiddenParts(*sceneObject());
    m_sortItems.reserve(cardEntries.size());
    m_sortSlots.reserve(cardEntries.size());
    m_sortItemPointers.reserve(cardEntries.size());
    m_sortSlotPointers.reserve(cardEntries.size());
}

void TeamSkillPopup::PrepareToShowAgain() {
    VuUIEntityInstance::PrepareToShowAgain();
    currentUVPos = 0.0f;
    // If no look was ever recorded, the stored members hold no template values to put back.
    if (!m_noted) return;
    // Rows are hidden until this show fills them; their look is put back as they are filled.
    m_rowFromEarlierShow.resize(skillListEntries.size(), false);
    for (std::size_t k = 0; k < skillListEntries.size(); ++k) {
        Show(skillListEntries[k].Get(), false);
        m_rowFromEarlierShow[k] = true;
    }
    for (auto& slot : cardEntries)
        if (auto* entry = slot.Get()) entry->RestoreTemplateLook();
    if (auto* icon = teamIcon.Get(); icon && icon->sprite() != m_templateIcon) icon->setSprite(m_templateIcon);
    if (auto* title = teamSkillTitle.Get(); title && title->text() != m_templateTitle) title->setText(m_templateTitle);
    if (auto* portrait = paragonImage.Get()) {
        if (portrait->sprite() != m_templatePortrait) portrait->setSprite(m_templatePortrait);
        portrait->sceneObject()->SetActive(m_templatePortraitShown);
    }
    if (auto* lines = animeLines.Get(); lines && lines->texture() != m_templateLines) lines->setTexture(m_templateLines);
    const auto restore = [](Engine::Animator* animator, bool enabled) {
        if (animator == nullptr) return;
        // The controller is assigned to itself before the enabled state is restored, so a repeat
        // show does not begin in the pose the last one ended in.
        if (animator->controller()) animator->SetController(animator->controller());   // its first pose
        animator->SetEnabled(enabled);
    };
    restore(paragonAnimator.Get(), m_paragonAnimatorEnabled);
    restore(bonusAnimator.Get(), m_bonusAnimatorEnabled);
    if (auto* row = cardContainer.Get(); row && row->size().y != m_templateRowHeight)
        row->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, m_templateRowHeight);
}

void TeamSkillPopup::Update() {
    currentUVPos += Engine::Time::deltaTime() * UVSpeed;
    // Keeps the scroll offset from growing without limit: at a UVSpeed of 0.5 it starts again from
    // 0 after about ten seconds.
    if (currentUVPos > 5.0f) currentUVPos = 0.0f;
    if (auto* lines = animeLines.Get()) lines->uvRect = Engine::Rect{currentUVPos, 0.0f, 1.0f, 1.0f};
}

// Pairs cards with slots through the picky sorter and returns them in the order it chose. Cards
// beyond the number of slots are left out: 7 cards for 5 slots use the first 5. The work lists are
// members reused between calls to keep their storage, so one call has to finish before the next
// begins.
std::vector<std::shared_ptr<CardInstance>> TeamSkillPopup::SortCards(const std::vector<std::shared_ptr<CardInstance>>& cards) const {
    const std::size_t n = std::min(cards.size(), cardEntries.size());
    m_sortItems.clear();
    m_sortSlots.clear();
    m_sortItemPointers.clear();
    m_sortSlotPointers.clear();
    m_sortItems.reserve(n);   // the pointers below point into these two
    m_sortSlots.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        m_sortItems.emplace_back(cards[i]);
        // Slot preferences cycle through four single-bit masks: slots 0 to 4 get 1, 2, 4, 8 and 1
        // again.
        m_sortSlots.emplace_back(static_cast<CardMaskPreference>(1 << (i % 4)));
    }
    for (auto& item : m_sortItems) m_sortItemPointers.push_back(&item);
    for (auto& slot : m_sortSlots) m_sortSlotPointers.push_back(&slot);
    std::vector<std::shared_ptr<CardInstance>> sorted;
    sorted.reserve(n);
    for (auto* chosen : Pemble::Unity::Experimental::VuPickySorter::Sort(m_sortItemPointers, m_sortSlotPointers))
        if (auto* card = static_cast<PickyCardInstance*>(chosen)) sorted.push_back(card->cardInstance);
    m_sortItems.clear();   // the popup holds no card between shows
    m_sortItemPointers.clear();
    m_sortSlotPointers.clear();
    return sorted;
}

// Found sprites are kept by path and stay loaded for later shows. A failed load is not remembered,
// so the next show tries it again.
std::shared_ptr<Engine::Sprite> TeamSkillPopup::TeamIcon(const std::string& path) {
    for (const auto& [known, sprite] : m_teamIcons)
        if (known == path) return sprite;
    auto sprite = LoadIcon(path);
    if (sprite) m_teamIcons.emplace_back(path, sprite);
    return sprite;
}

void TeamSkillPopup::InitializeWithCards(const std::vector<std::shared_ptr<CardInstance>>& cards) {
    // The heights are indexed by card count less one: 3 cards use entry 2. With no cards, or fewer
    // heights than cards, the row keeps its current height.
    if (auto* row = cardContainer.Get(); row && !cards.empty() && cardContainerHeights.size() >= cards.size())
        row->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, cardContainerHeights[cards.size() - 1]);
    StartCoroutine(DelayedStart(cards), "TeamSkillPopup.DelayedStart");
}

// The cards are taken by value because the coroutine runs on after its caller has returned; a
// reference to the caller's list, which is a temporary in Animate, would be left dangling.
Engine::Routine TeamSkillPopup::DelayedStart(std::vector<std::shared_ptr<CardInstance>> cards) {
    for (std::size_t i = 0; i < cardEntries.size(); ++i) {
        auto* entry = cardEntries[i].Get();
        // Every slot is settled before the first wait, so surplus ones are hidden from the start
        // and not one by one.
        Show(entry, i < cards.size());
        // A slot without its card's art yet is left empty, not drawn as a blank square.
        if (auto* image = entry ? entry->cardImage.Get() : nullptr; image && !image->texture()) image->SetEnabled(false);
    }
    for (std::size_t i = 0; i < cardEntries.size() && i < cards.size(); ++i) {
        auto wait = Engine::WaitForSeconds(0.1f);
        co_yield wait;
        // With 3 cards the slots fill after about 0.1, 0.2 and 0.3 seconds; the first flag goes
        // true, false, true, and the last flag is true for the third alone.
        if (auto* entry = cardEntries[i].Get()) entry->Initialize(cards[i], i % 2 == 0, i + 1 == cards.size());
    }
}

// Fills position `at` if the list already reaches it, replacing a row that has gone, and otherwise
// appends. An appended row lands at `at` only if that equals the list's length, which both callers
// ensure. On failure it returns null and leaves both lists as they were.
TeamSkillListEntry* TeamSkillPopup::MakeRow(std::size_t at) {
    auto* parent = skillListContainer.Get();
    const auto layout = skillListPrefab.empty() ? nullptr : Engine::Resources::Load<Engine::Prototype>(skillListPrefab);
    auto* object = layout && parent ? layout->Instantiate(parent->sceneObject()) : nullptr;
    auto* row = object ? object->GetComponent<TeamSkillListEntry>() : nullptr;
    if (row == nullptr) return nullptr;
    // The look is recorded straight after creation, before any fill can alter it.
    row->NoteTemplateLook();
    if (at < skillListEntries.size()) {
        skillListEntries[at] = row;
        m_rowFromEarlierShow[at] = false;
    } else {
        skillListEntries.emplace_back(row);
        m_rowFromEarlierShow.push_back(false);
    }
    return row;
}

// Can run twice in one show. If the first list has 2 skills and the second 3, rows 0 and 1 are
// refilled in place, their flags being already cleared, and only row 2 is newly taken. A skill
// unknown to the catalogue still takes up its row, but its contents are not filled.
void TeamSkillPopup::ShowSkillList(const std::vector<CardSkill>& skills) {
    const auto catalogue = CharacterManager::GetAsIs();
    m_rowFromEarlierShow.resize(skillListEntries.size(), false);
    for (std::size_t k = 0; k < skills.size(); ++k) {
        const auto definition = catalogue ? catalogue->GetSkillData(skills[k].skillID) : nullptr;
        TeamSkillListEntry* row = k < skillListEntries.size() ? skillListEntries[k].Get() : nullptr;
        if (row == nullptr) {
            row = MakeRow(k);
            // Stopping here keeps the positions in step: going on would append later skills at the
            // wrong index.
            if (row == nullptr) return;
        } else if (m_rowFromEarlierShow[k]) {
            // A row of an earlier show (or made ahead) starts from its template's look, as a new
            // one would; the label only where the fill below leaves it.
            row->RestoreTemplateLook(!definition || skills[k].skillIntesity <= 0);
            m_rowFromEarlierShow[k] = false;
            Show(row, true);
        }
        if (definition) row->Initialize(*definition, skills[k].skillIntesity, skills[k].coolDown);
    }
}

Engine::Routine TeamSkillPopup::Animate() {
    // Sorting comes first, since the order of the sorted list decides which slot each card fills.
    const auto cards = SortCards(arguments.GetParameter<std::vector<std::shared_ptr<CardInstance>>>(ARG_CARD_INSTANCES, {}));
    InitializeWithCards(std::vector<std::shared_ptr<CardInstance>>(cards));
    // An absent argument gives no value and an empty list gives an empty one; the checks below
    // treat both as having no skills.
    const auto skillsOf = [this](const char* name) -> std::optional<std::vector<CardSkill>> {
        if (arguments.Get(std::string_view(name)) == nullptr) return std::nullopt;
        return arguments.GetParameter<std::vector<CardSkill>>(name, {});
    };
    const auto before = skillsOf(ARG_SKILLS_BEFORE_BONUS);
    const auto after = skillsOf(ARG_SKILLS_AFTER_BONUS);
    auto* paragon = arguments.GetParameter<ParagonInstance*>(ARG_PARAGON_INSTANCE, nullptr);
    const auto side = arguments.GetParameter<PlayerTeam>("playerTeam", PlayerTeam::HomeTeam);
    const auto team = arguments.GetParameter<CardTeam>("cardTeam", CardTeam::None);

    if (auto* lines = animeLines.Get()) {
        const auto& background = side == PlayerTeam::AwayTeam ? awayTeamBG : playerTeamBG;
        if (background) lines->setTexture(background->texture());
    }
    const auto catalogue = CharacterManager::GetAsIs();
    const TeamData* record = catalogue ? catalogue->GetTeamData(EnumName(team)) : nullptr;
    if (auto* title = teamSkillTitle.Get()) {
        const auto localizer = Pemble::Unity::VuLocalizationManager::localizer();
        // An unknown team leaves the name empty, and the title is still set around it.
        const std::string name = record && localizer ? localizer->Translate(record->team_loc) : std::string();
        if (localizer) title->setText(localizer->Translate("team_skill_popup_label", {{"cardTeam", name}}));
    }
    if (auto* icon = teamIcon.Get(); icon && record)
        if (auto sprite = TeamIcon(record->teamIconPathHighQuality)) icon->setSprite(std::move(sprite));

    const bool hasAfter = after && !after->empty();
    const bool hasBefore = before && !before->empty();
    // A single sound per show: if a bonus list exists, its sound takes the place of the ordinary
    // one.
    if (hasAfter) Hexling::Core::VuEvents::DispatchEvent("eventPlayOneShot", std::string("ATTACK_Team_Leader"));
    else if (hasBefore) Hexling::Core::VuEvents::DispatchEvent("eventPlayOneShot", std::string("ATTACK_Team"));

    if (hasBefore) ShowSkillList(*before);
    auto settle = Engine::WaitForSeconds(0.6f);
    co_yield settle;

    if (paragon != nullptr) {
        // The flag is shared with the callback because the image may arrive after this routine has
        // ended, when a local variable would no longer exist. The popup is held by reference for
        // the same reason.
        auto done = std::make_shared<bool>(false);
        if (catalogue) {
            const Engine::Ref<TeamSkillPopup> self(this);
            catalogue->LoadParagonImage(paragon->GetCurrentParagonView(), [self, done](std::shared_ptr<Engine::Sprite> sprite) {
                *done = true;
                auto* popup = self.Get();
                auto* image = popup ? popup->paragonImage.Get() : nullptr;
                if (image == nullptr || !sprite) return;
                image->setSprite(std::move(sprite));
                image->sceneObject()->SetActive(true);   // the template keeps the empty portrait hidden
            });
        }
        // A portrait that never comes holds the popup only so long.
        const float deadline = Engine::Time::time() + kArtTimeout;
        auto portrait = Engine::WaitUntil([done, deadline] { return *done || Engine::Time::time() > deadline; });
        co_yield portrait;
        auto pause = Engine::WaitForSeconds(0.2f);
        co_yield pause;
        if (auto* animator = paragonAnimator.Get()) {
            animator->SetEnabled(true);
            animator->Play("AnimateIn");
            if (auto* banner = bonusAnimator.Get()) {
                banner->SetEnabled(true);
                banner->Play("AnimateIn");
            }
            auto entrance = Engine::WaitForSeconds(1.0f);
            co_yield entrance;
        }
    }
    // The list with the bonus replaces the first one only after the paragon's entrance, so both
    // values are seen in turn.
    if (hasAfter) ShowSkillList(*after);

    const auto table = Pemble::Core::VuStaticVariables::instance();
    const float close = table ? table->GetFloat("teamSkillCloseTime") : std::nanf("");
    // A missing or non-finite setting means no hold. With 2.0, a show without a paragon lasts
    // about 0.6 + 2.0 = 2.6 seconds; a paragon with both animators adds 0.2 + 1.0 and the wait for
    // its portrait.
    auto hold = Engine::WaitForSeconds(std::isfinite(close) ? close : 0.0f);
    co_yield hold;
    Despawn();
}

}  // namespace Zeph
