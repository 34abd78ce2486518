#pragma once
// IRevealQuestRow: the quest row the reward reveal shows above its box when the rewards belong
// to a quest. The quest screens' row implements it; the reveal only knows this face of it.
#include <memory>

#include "engine/object/Ref.h"
#include "ui/manager/VuUIEntityInstance.h"

class QuestInstance;

namespace Zeph {

class IRevealQuestRow {
public:
    virtual ~IRevealQuestRow() = default;
    // The quest's own row (no sub-rows, not interactive, no owner popup).
    virtual void InitializeAsQuest(std::shared_ptr<QuestInstance> instance, bool createSubQuests, bool interactable,
                                   Engine::Ref<Pemble::Unity::UI::VuUIEntityInstance> popup) = 0;
    // One subquest shown on its own.
    virtual void InitializeAsLargeSubQuest(std::shared_ptr<QuestInstance> instance, int index,
                                           Engine::Ref<Pemble::Unity::UI::VuUIEntityInstance> popup) = 0;
};

}  // namespace Zeph
