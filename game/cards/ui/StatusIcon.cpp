// Status icons, the reputation bar segment and the emblem widget.

#include "cards/ui/StatusIcon.h"

#include "cards/CardInstance.h"
#include "cards/CharacterManager.h"
#include "core/assets/VuAssetLoader.h"
#include "engine/resources/TemplateFile.h"

namespace Zeph {

// ---- status icons --------------------------------------------------------------------------

void StatusIcon::Awake() {
    VuBaseMonoBehaviour::Awake();
    // Called for its side effect: the lookup fills mAmountText, so the later calls find it cached.
    AmountText();
}

// Searches the children only while no text is held, inactive ones included, because ChangeAmount
// may have switched the text's object off. Null when the icon has no object or no text below it.
Engine::UI::Text* StatusIcon::AmountText() {
    if (!mAmountText)
        if (auto* object = sceneObject()) mAmountText = object->GetComponentInChildren<Engine::UI::Text>(Engine::FindInactive::Include);
    return mAmountText.Get();
}

// Zero is still a number and is shown as "0"; only a negative amount hides the text, and its old
// content then stays in place unseen. Without a text the call does nothing.
void StatusIcon::ChangeAmount(int amount) {
    auto* text = AmountText();
    if (!text) return;
    if (amount < 0) {
        text->sceneObject()->SetActive(false);
        return;
    }
    text->setText(std::to_string(amount));
    text->sceneObject()->SetActive(true);
}

// The name is recorded only together with a loaded sprite, so mLastStatusIconName keeps naming the
// picture on display. FindStatusIcon and RemoveStatusIcon match on that name.
void StatusIcon::SetIcon(const std::string& name) {
    auto* image = skillIcon.Get();
    if (!image) return;
    if (auto sprite = Hexling::Core::VuAssetLoader::LoadAsset<Engine::Sprite>(name)) {
        image->setSprite(sprite);
        mLastStatusIconName = name;
    }
}

void StatusIcon::SetSkill(const SkillData& skillData) {
    if (skillIcon) SetIcon(skillData.icon);
}

void StatusIcon::MakeLastSibling(Engine::Transform* transform) {
    auto* parent = transform ? transform->parent() : nullptr;
    if (!parent) return;
    if (transform->GetSiblingIndex() != parent->childCount() - 1) transform->SetAsLastSibling();
}

// The front icon serves as the template for clones and leads to the column, so an empty list or a
// null front gives null. The name match comes first and ignores mIsFree: an icon released earlier
// under the same name is taken again before another one is. No path marks the result as used; the
// caller does that with SetIsFree(false).
StatusIcon* StatusIcon::FindStatusIcon(std::vector<StatusIcon*>& icons, const std::string& name, bool createNewIfNoneAreFree) {
    if (icons.empty() || !icons.front()) return nullptr;
    auto* column = icons.front()->transform() ? icons.front()->transform()->parent() : nullptr;
    MakeLastSibling(column);
    for (auto* icon : icons)
        if (icon && icon->mLastStatusIconName == name) return icon;
    // Free icons are taken from the back of the list: with icons 0 to 3 and 1 and 3 free, icon 3
    // is reused.
    for (auto it = icons.rbegin(); it != icons.rend(); ++it)
        if (*it && (*it)->mIsFree) {
            (*it)->SetIcon(name);
            return *it;
        }
    if (!createNewIfNoneAreFree) return nullptr;
    auto* first = icons.front()->sceneObject();
    auto* parent = first ? first->parent() : nullptr;
    auto* clone = first ? Engine::TemplateFile::Clone(*first, parent) : nullptr;
    auto* icon = clone ? clone->GetComponent<StatusIcon>() : nullptr;
    if (!icon) return nullptr;
    clone->SetActive(false);
    // The clone starts without a cached text, so ChangeAmount looks up the one below the clone
    // itself. Its name is cleared too, so that a sprite that fails to load leaves it empty rather
    // than with the name of the first icon.
    icon->mAmountText = {};
    icon->mLastStatusIconName.clear();
    icon->SetIcon(name);
    icons.push_back(icon);
    icon->mIsFree = true;
    return icon;
}

// Releases the first used icon with this name. Sprite and name stay on it, which lets
// FindStatusIcon return it for the same effect later.
StatusIcon* StatusIcon::RemoveStatusIcon(std::vector<StatusIcon*>& icons, const std::string& name) {
    for (auto* icon : icons) {
        if (!icon || icon->mIsFree || icon->mLastStatusIconName != name) continue;
        if (auto* object = icon->sceneObject()) object->SetActive(false);
        icon->mIsFree = true;
        return icon;
    }
    return nullptr;
}

// ---- the reputation bar segment ------------------------------------------------------------

void ReputationBarSegment::FillSegment(bool isHigherLevel, int maxRepNeeded, int rep, bool isBorderGreen) {
    maxFillAmount = maxRepNeeded;
    currentRepAmount = rep;
    if (auto* image = border.Get()) image->setColor(isBorderGreen ? endSegmentColor : regularSegmentColor);
    // The higher-level test precedes the division, so such a segment is full even when
    // maxRepNeeded is 0.
    if (auto* fill = greenFill.Get()) {
        // A segment shows the share reached: 7 of 10 fills 0.7 of it.
        const float share = isHigherLevel ? 1.0f : maxRepNeeded == 0 ? 0.0f : static_cast<float>(rep) / static_cast<float>(maxRepNeeded);
        fill->setFillAmount(share);
    }
}

}  // namespace Zeph

// ---- the emblem widget ---------------------------------------------------------------------

void EmblemWidget::Initialize(Zeph::Rarity rarity, int upgradeLevel, int fusionLevel) {
    RarityContext* chosen = nullptr;
    switch (rarity) {
    case Zeph::Rarity::common: chosen = &commonEmblem; break;
    case Zeph::Rarity::rare: chosen = &rareEmblem; break;
    case Zeph::Rarity::epic: chosen = &epicEmblem; break;
    case Zeph::Rarity::legendary: chosen = &legendaryEmblem; break;
    default: break;
    }
    // All four roots are switched off before the chosen one is switched on, so a reused widget
    // never shows two emblems. A rarity outside the four leaves them all hidden.
    for (auto* context : {&commonEmblem, &rareEmblem, &epicEmblem, &legendaryEmblem})
        if (auto* root = context->root.Get()) root->SetActive(false);
    if (chosen) {
        if (auto* root = chosen->root.Get()) root->SetActive(true);
        // The comparison is inclusive, so level 0 already fills the first pip and level 2 fills
        // pips 0, 1 and 2.
        for (std::size_t i = 0; i < chosen->pips.size(); ++i)
            if (auto* pip = chosen->pips[i].Get())
                pip->setSprite(static_cast<int>(i) <= upgradeLevel ? chosen->filledPipImage : chosen->emptyPipImage);
    }
    // Fusion level 1 shows no mark; level 3 shows roots 0 and 1, since 1 and 2 are below 3.
    for (std::size_t k = 0; k < fusionRoots.size(); ++k)
        if (auto* root = fusionRoots[k].Get()) root->SetActive(static_cast<int>(k) + 1 < fusionLevel);
}

void EmblemWidget::Initialize(const Zeph::CardInstance& card) {
    const auto& definition = card.data();
    if (!definition) return;
    Initialize(definition->rarity, card.upgradeLevel, definition->fusionLevel);
    auto* icon = factionIcon.Get();
    if (!icon) return;
    // A card with no team, or of the Strays, has its icon hidden. For other teams the icon is
    // shown before the lookup, so a missing catalogue, team or sprite leaves the current picture
    // visible.
    if (definition->team == Zeph::CardTeam::None || definition->team == Zeph::CardTeam::Strays) {
        icon->sceneObject()->SetActive(false);
        return;
    }
    icon->sceneObject()->SetActive(true);
    auto catalogue = Zeph::CharacterManager::Get();
    const auto* team = catalogue ? catalogue->GetTeamData(definition->team) : nullptr;
    if (!team) return;
    if (auto sprite = Hexling::Core::VuAssetLoader::LoadAsset<Engine::Sprite>(team->teamIconPathHighQuality)) icon->setSprite(sprite);
}
