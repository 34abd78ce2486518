/*
 * Places the holders of a card hand along an arc and keeps a card's status icons in a centred
 * column. A holder works out its angle from its sibling index, so the result is right only until
 * the number or order of holders changes. The icon tools work on a list the caller owns: an icon's
 * free flag decides whether it takes up a place, and hiding an icon leaves its entry reusable.
 */
#include "cards/ui/FannableCard.h"

#include <cmath>

#include "cards/ui/CardUI.h"
#include "ui/tween/NumberUI.h"

namespace Zeph {

// The card is made the first child, in front of any others the holder has. The holder must already
// be under its fan, or RefreshAngle returns without placing it.
void FannableCard::Initialize(CardUI& card) {
    m_cardUI = &card;
    card.sceneObject()->SetParent(sceneObject(), false);
    card.sceneObject()->SetSiblingIndex(0);
    RefreshAngle();
}

// The opening is centred on upright and split into n + 1 gaps, so no holder sits on its edge. With
// fanAngle 130 and three holders the angles are -32.5, 0 and 32.5: the first is 25 + 32.5 - 90. A
// positive itemsInFan fixes the spacing regardless of how many holders exist.
void FannableCard::RefreshAngle() {
    auto* holder = sceneObject();
    auto* fan = holder ? holder->parent() : nullptr;
    if (!fan) return;
    const int k = holder->GetSiblingIndex();
    const int n = itemsInFan < 1 ? fan->childCount() : itemsInFan;
    float angle = (180.0f - fanAngle) * 0.5f + static_cast<float>(k + 1) * fanAngle / static_cast<float>(n + 1) - 90.0f;
    if (clockwise) angle = -angle;
    m_angle = angle;
    // The engine keeps a rotation about the screen's normal; a holder's parent does not turn it further.
    transform()->localRotationZ = angle;
    // Adding 90 turns the fan angle into a polar one: angle 0 gives cosine 0 and sine 1, the top
    // of the arc at (0, displacementY).
    const float a = (angle + 90.0f) * 0.017453292f;
    transform()->localPosition = {std::cos(a) * displacementX, std::sin(a) * displacementY, 0.0f};
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(transform())) rect->anchoredPosition = {transform()->localPosition.x, transform()->localPosition.y};
}

// ---- status icons ----------------------------------------------------------------------------

void CardUIAnimTools::RepositionStatusIcons(std::vector<StatusIcon*>& icons) {
    // Only icons in use count, because the column is centred on their number.
    int busy = 0;
    for (auto* icon : icons)
        if (icon && !icon->IsFree()) ++busy;
    if (busy == 0) return;
    const float step = ZephVulmar::QuickTuner::Get<float>("yStep", 60.0f);
    // Half the total height below the centre: with a step of 60, three icons sit at -60, 0 and 60,
    // two at -30 and 30, one at 0.
    float y = -step * static_cast<float>(busy - 1) / 2.0f;
    for (auto* icon : icons) {
        if (!icon || icon->IsFree()) continue;
        icon->transform()->localPosition = {0.0f, y, 0.0f};
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(icon->transform())) rect->anchoredPosition = {0.0f, y};
        y += step;
    }
}

void CardUIAnimTools::ActivateStatusIcon(std::vector<StatusIcon*>& icons, const std::string& name, int amount) {
    if (name.empty()) return;
    auto* icon = StatusIcon::FindStatusIcon(icons, name, true);
    if (!icon) return;
    if (icon->IsFree()) {
        // Marked as used before the repositioning, which skips free icons and would otherwise
        // leave this one unplaced. It is activated last, so it appears already in position.
        icon->SetIsFree(false);
        RepositionStatusIcons(icons);
        icon->sceneObject()->SetActive(true);
    }
    icon->ChangeAmount(amount);
}

// When no icon of that name is found, the column stays as it is.
void CardUIAnimTools::RemoveStatusIcon(std::vector<StatusIcon*>& icons, const std::string& name) {
    if (name.empty()) return;
    if (auto* icon = StatusIcon::RemoveStatusIcon(icons, name)) {
        RepositionStatusIcons(icons);
        icon->sceneObject()->SetActive(false);
    }
}

void CardUIAnimTools::RemoveAllStatusIcons(std::vector<StatusIcon*>& icons, bool immediate) {
    (void)immediate;
    // No repositioning is needed, since no icon in use remains.
    for (auto* icon : icons) {
        if (!icon) continue;
        icon->SetIsFree(true);
        icon->sceneObject()->SetActive(false);
    }
}

}  // namespace Zeph
