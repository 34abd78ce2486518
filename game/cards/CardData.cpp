/*
 * Works out a card's points, copies the part a paragon starts from, finds skill lists by slot, and
 * matches cards against a wanted delay.
 */
#include "cards/CardData.h"

#include "cards/CardInstance.h"

namespace Zeph {

int CardData::cardPoints() const {
    // Level 31 gives 1 << 30, the largest power of two a 32-bit int holds, so levels outside 1 to
    // 31 give 0. Level 4 gives 1 << 3 = 8.
    if (fusionLevel < 1 || fusionLevel > 31) return 0;
    return 1 << (fusionLevel - 1);
}

CardData CardData::CopyCardPart() const {
    CardData copy;
    copy.id = id;
    copy.team = team;
    copy.faction = faction;
    copy.fusionLevel = fusionLevel;
    copy.rarity = rarity;
    copy.cardSetID = cardSetID;
    copy.health = health;
    copy.attack = attack;
    copy.duration = duration;
    copy.skills1 = skills1;
    copy.skills2 = skills2;
    copy.skills3 = skills3;
    copy.nameLocalizationKey = nameLocalizationKey;
    copy.descriptionLocalizationKey = descriptionLocalizationKey;
    copy.cardImageAssetBundleID = cardImageAssetBundleID;
    copy.imageSubAssetID = imageSubAssetID;
    return copy;
}

const std::vector<CardSkill>* CardData::SkillList(int skillNumber) const {
    switch (skillNumber) {
        case 0: return &skills1;
        case 1: return &skills2;
        case 2: return &skills3;
        default: return nullptr;
    }
}

bool DelayRestriction::CanUseItem(const CardInstance& card) const {
    if (!card.data()) return false;
    // Reads the entry at the owned card's level, so upgrading can change the match; an absent
    // entry does not count as delay 0.
    const auto entry = NullableAt(card.data()->duration, card.upgradeLevel);
    return entry.HasValue() && entry.value == delay;
}

bool DelayRestriction::CanUseItem(const CardData& definition) const {
    const auto entry = NullableAt(definition.duration, 0);
    return entry.HasValue() && entry.value == delay;
}

}  // namespace Zeph
