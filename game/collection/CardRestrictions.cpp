/*
 * Decides whether a card passes a collection filter by skill, fusion level or deck membership.
 * Owned cards and bare definitions go through separate overloads that may read the same stored
 * value differently. An owned card without definition data fails the skill and fusion tests before
 * its id or skills are read.
 */
#include "collection/CardRestrictions.h"

#include <memory>

#include "cards/CharacterManager.h"
#include "profile/PlayerInfo.h"

namespace Zeph {

bool SkillRestriction::CanUseItem(const CardInstance& card) const {
    if (!card.data()) return false;
    const Skills wanted = CharacterManager::GetBaseSkill(skill);
    for (int slot = 0; slot < 3; ++slot)
        if (CharacterManager::GetBaseSkill(card.GetCardSkill(slot).skillID) == wanted) return true;
    return false;
}

bool SkillRestriction::CanUseItem(const CardData& definition) const {
    for (int slot = 0; slot < 3; ++slot) {
        const auto* list = definition.SkillList(slot);
        if (list && !list->empty() && list->front().skillID == skill) return true;
    }
    return false;
}

// Value 2 accepts an owned card whose id contains "-3", whereas the definition overload looks for
// "-2" with that value.
bool FusionLevelRestriction::CanUseItem(const CardInstance& card) const {
    if (!card.data()) return false;
    const std::string& id = card.data()->id;
    switch (fusionLevel) {
        case 0: return true;
        case 1: return id.find("-2") != std::string::npos;
        case 2: return id.find("-3") != std::string::npos;
        default: return false;
    }
}

bool FusionLevelRestriction::CanUseItem(const CardData& definition) const {
    const std::string& id = definition.id;
    switch (fusionLevel) {
        case 0: return true;
        case 1: return id.find('-') == std::string::npos;
        case 2: return id.find("-2") != std::string::npos;
        case 3: return id.find("-3") != std::string::npos;
        default: return false;
    }
}

bool InventoryRestriction::CanUseItem(const CardInstance& card) const {
    auto profile = PlayerInfo::Get();
    if (!profile) return false;
    // The match is by object address, so a copy of an owned card is not found and passes only when
    // isInDeck is false.
    for (const auto& owned : profile->GetCardInventory())
        if (owned.get() == &card) return profile->IsCardInDeck(owned) == isInDeck;
    return !isInDeck;
}

}  // namespace Zeph
