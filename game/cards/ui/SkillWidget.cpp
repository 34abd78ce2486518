// The skill widgets.
//
//   1. SkillWidget: texts, numbers and border; preview colours; battle markers; the glossary
//   2. TeamSkillWidget
//   3. TeamSkillLayoutElement

#include "cards/ui/SkillWidget.h"

#include "cards/CardInstance.h"
#include "cards/CharacterManager.h"
#include "cards/ui/CardKitText.h"
#include "core/assets/VuAssetLoader.h"
#include "engine/scene/RectTransform.h"
#include "ui/manager/VuUIManager.h"

namespace {

using Zeph::CardKitText::N0;
using Zeph::CardKitText::Translate;

std::shared_ptr<const Zeph::SkillData> Definition(Zeph::Skills skill) {
    // Null for no skill, without a catalogue, or when the catalogue knows no such skill; callers
    // must check.
    if (skill == Zeph::Skills::none) return nullptr;
    auto catalogue = Zeph::CharacterManager::Get();
    return catalogue ? catalogue->GetSkillData(skill) : nullptr;
}

// The skill's team restriction other than None, translated; none without a team record.
const Zeph::TeamData* TeamRecord(const Zeph::CardSkill& skill) {
    // Only an unset team is turned away here. The record is returned untranslated, and callers
    // translate its team_loc.
    if (!skill.team) return nullptr;
    auto catalogue = Zeph::CharacterManager::Get();
    return catalogue ? catalogue->GetTeamData(*skill.team) : nullptr;
}

// An unset team and an explicit None both count as no team, which matters for the choice of texts
// and border.
bool HasTeam(const Zeph::CardSkill& skill) { return skill.team && *skill.team != Zeph::CardTeam::None; }

void SetIcon(Engine::UI::Image* image, const std::string& path) {
    // An empty path or a failed load keeps the sprite the image already shows.
    if (!image || path.empty()) return;
    if (auto sprite = Hexling::Core::VuAssetLoader::LoadAsset<Engine::Sprite>(path)) image->setSprite(sprite);
}

void Show(Engine::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

// ---- 1. SkillWidget ----------------------------------------------------------------------

void SkillWidget::Initialize(const Zeph::CardSkill& cardSkill, bool isTeamAttack) {
    // The skill and its base cooldown are stored before the definition is looked up, because the
    // battle refreshes below rely on them. Without a definition the method stops there, leaving
    // texts, icon and border as they were.
    m_cardSkill = cardSkill;
    baseCooldown = cardSkill.coolDown;
    const auto definition = Definition(cardSkill.skillID);
    const Zeph::CardKitText::Numbers numbers{{"intensity", static_cast<double>(cardSkill.skillIntesity)},
                                             {"cooldown", static_cast<double>(cardSkill.coolDown)}};
    Zeph::CardKitText::Replacements replacements;
    if (const auto* team = TeamRecord(cardSkill)) replacements["team"] = Translate(team->team_loc);
    if (!definition) return;
    SetIcon(skillIcon.Get(), definition->icon);
    // Captures replacements and numbers by reference, so both have to be filled before the first
    // text is made.
    const auto text = [&](const std::string& key) { return Translate(key, replacements, numbers); };
    if (auto* title = titleLabel.Get()) {
        title->setColor(Engine::Color::white());
        // The plain name is used when there is neither intensity nor cooldown, even for a skill
        // with a team. Otherwise a team selects the team text: intensity 5 without a team takes
        // the intensity text, and with a team the team text.
        const std::string& key = cardSkill.skillIntesity <= 0 && cardSkill.coolDown <= 0 ? definition->nameLocalizationKey
                                 : HasTeam(cardSkill)                                    ? definition->teamLocalizationKey
                                                                                         : definition->intensityLocalizationKey;
        title->setText(text(key));
    }
    if (auto* description = descriptionLabel.Get()) {
        description->setText(text(HasTeam(cardSkill) ? definition->teamDescriptionLocalizationKey : definition->descriptionLocalizationKey));
        description->setColor(Engine::Color::white());
    }
    if (auto* longDescription = longDescriptionLabel.Get()) {
        longDescription->setText(text(definition->longDescriptionLocalizationKey));
        longDescription->setColor(Engine::Color::white());
    }
    // Runs after the ordinary texts because it replaces them: title, description and long
    // description then carry the same team skill text.
    if (isTeamAttack) {
        for (auto* label : {titleLabel.Get(), descriptionLabel.Get(), longDescriptionLabel.Get()})
            if (label) label->setText(text(definition->teamSkillLocalizationKey));
    }
    if (auto* intensity = intensityOrCooldownLabel.Get()) {
        // Intensity and cooldown share one place on the widget, and the cooldown wins because its
        // block runs second. A skill with intensity 5 and cooldown 3 ends with the 3 shown and the
        // 5 hidden; with neither above zero both labels stay untouched.
        if (cardSkill.skillIntesity > 0) {
            intensity->setText(N0(cardSkill.skillIntesity));
            Show(intensity->sceneObject(), true);
            if (auto* cooldown = cooldownLabel.Get()) Show(cooldown->sceneObject(), false);
        }
        if (cardSkill.coolDown > 0) {
            if (auto* cooldown = cooldownLabel.Get()) {
                cooldown->setText(N0(cardSkill.coolDown));
                Show(cooldown->sceneObject(), true);
            }
            Show(intensity->sceneObject(), false);
        }
    }
    // Border switching needs both objects; a widget with just one of them keeps its look.
    if (cooldownBorderObj && regularBorderObj) {
        auto* hexagon = hexagonImage.Get();
        const bool all = Zeph::CharacterManager::IsSkillAll(cardSkill.skillID);
        // Being an "all" skill outranks the cooldown: such a skill with cooldown 3 still gets the
        // regular border object, with allBorderImage on it.
        if (!all && cardSkill.coolDown > 0) {
            Show(regularBorderObj.Get(), false);
            Show(cooldownBorderObj.Get(), true);
            return;
        }
        // The first match decides, so a team skill that targets self shows the team border. A
        // border sprite that is not set keeps the present one.
        const auto& border = all                                           ? allBorderImage
                             : HasTeam(cardSkill)                          ? teamBorder
                             : definition->target == Zeph::SkillTarget::self ? selfBorder
                                                                           : originalBorder;
        if (hexagon && border) hexagon->setSprite(border);
        Show(cooldownBorderObj.Get(), false);
        Show(regularBorderObj.Get(), true);
    }
}

// The long description is left out on purpose of the preview colours; it keeps the white set by
// Initialize.
void SkillWidget::ColourTexts(const Engine::Color& colour) {
    if (auto* description = descriptionLabel.Get()) description->setColor(colour);
    if (auto* title = titleLabel.Get()) title->setColor(colour);
}

void SkillWidget::BetterIntensitySkill(int previewIntensity, int originalIntensity) {
    // Only a strictly higher intensity is green; an equal or lower one is white.
    ColourTexts(originalIntensity < previewIntensity ? PREVIEW_GREEN : Engine::Color::white());
}

void SkillWidget::BetterCooldown(int previewCooldown, int cooldown) {
    // Lower is better, but an original of 0 means there was no cooldown to beat, so it is compared
    // as 999. Preview 3 against 0 is green, 3 against 3 white, and 2 against 3 green.
    const int compared = cooldown == 0 ? 999 : cooldown;
    ColourTexts(previewCooldown >= compared ? Engine::Color::white() : PREVIEW_GREEN);
}

void SkillWidget::SkillUpgradeColor() { ColourTexts(PREVIEW_GREEN); }

void SkillWidget::Awake() {
    VuBaseMonoBehaviour::Awake();
    if (auto* b = button.Get()) m_press = b->onClick.Connect([this] { SpawnSkillInfoPopup(); });
}

void SkillWidget::SpawnSkillInfoPopup() {
    auto manager = Pemble::Unity::UI::VuUIManager::Get();
    // The id check keeps repeated taps from stacking a second popup.
    if (!manager || manager->IsIDSpawned(SKILL_INFO_POPUP)) return;
    manager->Spawn(SKILL_INFO_POPUP);
}

void SkillWidget::RefreshSilenceStatus(bool isSilenced) {
    auto* object = sceneObject();
    // A status that arrives while the widget is inactive is dropped, not remembered, so it has to
    // be sent again once the widget is shown.
    if (!object || !object->activeInHierarchy() || !silencedObj) return;
    const auto definition = Definition(m_cardSkill.skillID);
    // Skills that act in the Setup phase never have their silence marker changed here, in either
    // direction.
    if (!definition || definition->id == Zeph::Skills::none || definition->activationPhase == Zeph::CombatPhase::Setup) return;
    silencedObj->SetActive(isSilenced);
}

void SkillWidget::RefreshInCombatLabel(int cooldown, bool endOfTurn, bool isSummoningSicknessOver) {
    (void)endOfTurn;
    if (auto* label = inCombatCooldownLabel.Get()) {
        // The battle refreshes cooldowns every frame of a turn: the number is formatted only when it changes.
        const auto write = [&] {
            // The cached value stands for the text on the label, so a new number must go through
            // this helper, or a later refresh could wrongly skip its write.
            if (m_inCombatLabelValue == cooldown) return;
            label->setText(N0(cooldown));
            m_inCombatLabelValue = cooldown;
        };
        // A running cooldown shows the label; a finished one hides it, but only once summoning
        // sickness is over. In the remaining cases, such as a finished cooldown while sickness
        // lasts, the label keeps its state.
        if (cooldown > 0 && baseCooldown > 0) {
            write();
            Show(label->sceneObject(), true);
        } else if (cooldown <= 0 && isSummoningSicknessOver) {
            write();
            Show(label->sceneObject(), false);
        }
    }
    // The static cooldown number gives way once summoning sickness is over, whatever the cooldown
    // is now.
    if (auto* label = cooldownLabel.Get(); label && isSummoningSicknessOver) Show(label->sceneObject(), false);
    if (auto* fill = cooldownFillImage.Get()) {
        // The fill grows as the cooldown runs down: base 4 with 1 left gives 3 / 4 = 0.75, and 0
        // left gives 1. The casts prevent integer division, and the check on baseCooldown prevents
        // division by zero.
        if (baseCooldown > 0) fill->setFillAmount(static_cast<float>(baseCooldown - cooldown) / static_cast<float>(baseCooldown));
        currentCooldown = cooldown;
    }
}

// Compares two states of a card slot by slot and colours what improved. Widget k shows skill k of
// both cards, so a null widget still uses up its index.
void SkillWidget::PresentSkillChanges(const std::vector<SkillWidget*>& widgets, const Zeph::CardInstance& originalCard,
                                      const Zeph::CardInstance& newCard) {
    for (std::size_t k = 0; k < widgets.size(); ++k) {
        SkillWidget* widget = widgets[k];
        if (!widget) continue;
        const auto fresh = newCard.GetCardSkill(static_cast<int>(k));
        const auto old = originalCard.GetCardSkill(static_cast<int>(k));
        // A default-constructed skill means an empty slot; its widget is hidden, and shown again
        // once the slot holds a skill.
        if (fresh == Zeph::CardSkill{}) {
            Show(widget->sceneObject(), false);
            continue;
        }
        Show(widget->sceneObject(), true);
        // Initialize paints the texts white, so it must precede the comparisons. Each comparison
        // recolours title and description together, so the last one to run decides: the cooldown's
        // result replaces the intensity's, and the two upgrade checks below can only turn the
        // texts green.
        widget->Initialize(fresh, false);
        if (fresh.skillIntesity > 0) widget->BetterIntensitySkill(fresh.skillIntesity, old.skillIntesity);
        if (fresh.coolDown > 0) widget->BetterCooldown(fresh.coolDown, old.coolDown);
        // A different skill counts as an upgrade only if both the upgrade level and the estimated
        // power have risen; a mere swap of skills is not marked here.
        if (fresh.skillID != old.skillID && originalCard.upgradeLevel < newCard.upgradeLevel &&
            originalCard.estimatedPowerLevel() < newCard.estimatedPowerLevel())
            widget->SkillUpgradeColor();
        // Losing the team restriction counts as an improvement. The test is for an unset team, so
        // a fresh team of None does not qualify.
        if (!fresh.team && old.team) widget->SkillUpgradeColor();
    }
}

// ---- 2. TeamSkillWidget --------------------------------------------------------------------

void TeamSkillWidget::ClearEntries() {
    replacements.clear();
    numbers.clear();
}

void TeamSkillWidget::Initialize(const Zeph::CardSkill& cardSkill, Zeph::Rarity cardRarity) {
    (void)cardRarity;
    m_cardSkill = cardSkill;
    const auto definition = Definition(cardSkill.skillID);
    // Returning before the entries are cleared leaves the badge with its earlier icon, text and
    // entries.
    if (!definition) return;
    // A badge reused for another skill starts from empty entries, so no team of an earlier skill lingers.
    ClearEntries();
    if (const auto* team = TeamRecord(cardSkill)) replacements["team"] = Translate(team->team_loc);
    numbers["intensity"] = static_cast<double>(cardSkill.skillIntesity);
    SetIcon(skillIcon.Get(), definition->icon);
    if (auto* label = skillFullNameLabel.Get()) label->setText(Translate(definition->teamSkillLocalizationKey, replacements, numbers));
    if (auto* hexagon = hexagonImage.Get()) {
        const bool all = Zeph::CharacterManager::IsSkillAll(cardSkill.skillID);
        if (const auto& sprite = all ? allHexSprite : originalHex) hexagon->setSprite(sprite);
        // The scale is written in both cases so that a badge reused after an "all" skill goes back
        // from 1.2 to 1. It applies even when no sprite is set for the hexagon.
        const float scale = all ? 1.2f : 1.0f;
        hexagon->transform()->localScale = Engine::Vector3{scale, scale, 1.0f};
    }
}

// ---- 3. TeamSkillLayoutElement -------------------------------------------------------------

void TeamSkillLayoutElement::Awake() {
    VuBaseMonoBehaviour::Awake();
    // Calculate works on this cached reference and does nothing until it is set.
    rectTransform = dynamic_cast<Engine::RectTransform*>(transform());
}

void TeamSkillLayoutElement::Reset() {
    // Takes the transform directly instead of the cached one, so it does not depend on Awake
    // having run. A size of 200 by 50 gives a ratio of 4; a missing rect or zero height gives 1.
    auto* rect = dynamic_cast<Engine::RectTransform*>(transform());
    const auto size = rect ? rect->size() : Engine::Vector2{};
    aspectRatio = rect && size.y != 0.0f ? size.x / size.y : 1.0f;
}

void TeamSkillLayoutElement::Calculate() {
    auto* rect = rectTransform.Get();
    if (!rect) return;
    // Only the preferred width gets a computed value; these three are set to -1 on each pass.
    m_minHeight = m_minWidth = m_preferredHeight = -1.0f;
    const float h = rect->size().y;
    // The width follows from the current height, so the height must be settled first. Height 50,
    // ratio 4 and spacing 0.1 give 20 + 200 = 220; the spacing is thus a share of the element's
    // own width.
    m_preferredWidth = h * aspectRatio * normalizedSpacing + h * aspectRatio;
}
