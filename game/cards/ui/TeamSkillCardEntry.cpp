/*
 * Shows a card's art in one slot of a row and starts its fall animation once the art has been
 * delivered. The art arrives through a callback, which cuts the card's part out of a shared
 * texture. For reuse the slot keeps a one-time note of its texture, UV rectangle and spacing; that
 * note has to be taken before the first card is shown, or it would record the card's look instead.
 */
#include "cards/ui/TeamSkillCardEntry.h"

#include <algorithm>

#include "cards/CharacterManager.h"
#include "engine/render/Sprite.h"

namespace Zeph {

void TeamSkillCardEntry::Initialize(const std::shared_ptr<CardInstance>& card, bool animateDownwards, bool isLastCard) {
    // Spacing is set before the checks, so it applies even when there is no card or catalogue.
    if (auto* layout = layoutElement.Get()) layout->normalizedSpacing = isLastCard ? lastWidth : notLastWidth;
    const auto catalogue = CharacterManager::GetAsIs();
    if (cardImage.Get() == nullptr || !catalogue || !card || !card->data()) return;
    // The callback holds a Ref and tests it, because the slot may be gone when the art arrives.
    const Engine::Ref<TeamSkillCardEntry> self(this);
    catalogue->LoadCardImage(*card->data(), [self, animateDownwards](std::shared_ptr<Engine::Sprite> sprite) {
        auto* entry = self.Get();
        if (entry == nullptr) return;
        if (auto* image = entry->cardImage.Get(); image && sprite && sprite->texture()) {
            // The card's own part of its texture (an atlas holds many cards).
            const auto& texture = *sprite->texture();
            const float w = static_cast<float>(std::max(texture.width(), 1));
            const float h = static_cast<float>(std::max(texture.height(), 1));
            const Engine::Rect r = sprite->rect();
            // Pixels become fractions of the texture, and the vertical axis is flipped. In a 1000
            // by 500 texture, a sprite at (100, 50) of size 200 by 100 gives x 0.1, y 1 - 150/500
            // = 0.7, width 0.2 and height 0.2.
            image->uvRect = Engine::Rect{r.x / w, 1.0f - (r.y + r.height) / h, r.width / w, r.height / h};
            image->setTexture(sprite->texture());
            image->SetEnabled(true);
        }
        // Plays even when no sprite came, so the slot still falls in with its current picture.
        if (auto* animator = entry->animator.Get()) animator->Play(animateDownwards ? "FallDown" : "FallUp");
    });
}

void TeamSkillCardEntry::NoteTemplateLook() {
    if (m_noted) return;
    m_noted = true;
    if (auto* image = cardImage.Get()) {
        m_templateTexture = image->texture();
        m_templateUv = image->uvRect;
    }
    if (auto* layout = layoutElement.Get()) m_templateSpacing = layout->normalizedSpacing;
}

void TeamSkillCardEntry::RestoreTemplateLook() {
    // Without a note there is nothing to return to, and the member defaults must not overwrite the
    // slot.
    if (!m_noted) return;
    if (auto* image = cardImage.Get()) {
        if (image->texture() != m_templateTexture) {
            image->uvRect = m_templateUv;
            image->setTexture(m_templateTexture);
        }
        image->SetEnabled(true);
    }
    if (auto* layout = layoutElement.Get()) layout->normalizedSpacing = m_templateSpacing;
    if (auto* state = animator.Get(); state && state->controller()) state->SetController(state->controller());   // its first pose
}

}  // namespace Zeph
