#pragma once
// One card slot of a team's row of cards (the team-skill popup in battle, the new map
// introduction): it shows the card's art and lets it fall in, from above or below. A slot
// keeps its template look so a popup shown again starts from it. Main thread only.
#include <memory>

#include "cards/CardInstance.h"
#include "cards/ui/SkillWidget.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/anim/Animator.h"
#include "engine/object/Ref.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

namespace Zeph {

class TeamSkillCardEntry : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    float notLastWidth = 1.0f;   // the spacing factor of a slot that is not the last filled one
    float lastWidth = 1.0f;      // and of the last one
    Engine::Ref<TeamSkillLayoutElement> layoutElement;
    Engine::Ref<Engine::Animator> animator;
    float delay = 0.0f;          // authored, not read
    Engine::Ref<Engine::UI::RawImage> cardImage;

    // Shows the card's art in the slot and lets it fall in ("FallDown" or "FallUp").
    void Initialize(const std::shared_ptr<CardInstance>& card, bool animateDownwards, bool isLastCard);

    // The slot as its template has it (noted once), for a popup shown again.
    void NoteTemplateLook();
    void RestoreTemplateLook();

private:
    std::shared_ptr<Engine::Texture> m_templateTexture;
    Engine::Rect m_templateUv{0, 0, 1, 1};
    float m_templateSpacing = 0.0f;
    bool m_noted = false;
};

}  // namespace Zeph
