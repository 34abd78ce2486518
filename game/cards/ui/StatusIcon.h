#pragma once
// Small pieces of the card presentation:
//   Zeph::StatusIcon             one icon of a card's column of lasting skill effects, with an
//                                optional number, and the class-wide operations that find, reuse,
//                                clone and release the icons of one column
//   StatusIconPool               the matching template pool (nothing takes icons from it)
//   Zeph::ReputationBarSegment   one segment of a segmented progress bar
//   EmblemWidget                 a card's rarity emblem with upgrade pips, fusion marks and team icon
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "cards/CardEnums.h"
#include "cards/SkillData.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/object/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/widgets/PrefabPool.h"

namespace Zeph {

class CardInstance;

class StatusIcon : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Ref<Engine::UI::Image> skillIcon;     // optional
    Engine::Ref<Engine::UI::Text> mAmountText;    // the first text below the icon, looked up again while missing
    bool mIsFree = true;
    std::string mLastStatusIconName;

    bool IsFree() const { return mIsFree; }
    void SetIsFree(bool isFree) { mIsFree = isFree; }
    void ChangeAmount(int amount);                // below 0 hides the number
    void SetIcon(const std::string& name);        // a sprite that does not load changes nothing
    void SetSkill(const SkillData& skillData);
    bool CompareIconName(const std::string& name) const { return mLastStatusIconName == name; }

    static void MakeLastSibling(Engine::Transform* transform);
    // The icon showing `name`, else the last free one given the name, else (when allowed) a
    // hidden, free clone of the first icon appended to the list; none otherwise.
    static StatusIcon* FindStatusIcon(std::vector<StatusIcon*>& icons, const std::string& name, bool createNewIfNoneAreFree);
    static StatusIcon* RemoveStatusIcon(std::vector<StatusIcon*>& icons, const std::string& name);   // hides and frees it

protected:
    void Awake() override;

private:
    Engine::UI::Text* AmountText();
};

class ReputationBarSegment : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Ref<Engine::UI::Image> border, greenFill;
    Engine::Color endSegmentColor = Engine::Color::green();
    Engine::Color regularSegmentColor = Engine::Color::white();
    int maxFillAmount = 0;
    int currentRepAmount = 0;

    // The border colour, and the fill: full for a higher level, else the share of rep in the
    // amount needed (0 when nothing is needed).
    void FillSegment(bool isHigherLevel, int maxRepNeeded, int rep, bool isBorderGreen);
};

}  // namespace Zeph

class StatusIconPool : public PrefabPool<StatusIconPool, Zeph::StatusIcon> {};

class EmblemWidget : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    struct RarityContext {
        Engine::Ref<Engine::SceneObject> root;
        std::shared_ptr<Engine::Sprite> emptyPipImage, filledPipImage;
        std::vector<Engine::Ref<Engine::UI::Image>> pips;
    };

    Engine::Ref<Engine::UI::Image> factionIcon;   // optional
    RarityContext commonEmblem, rareEmblem, epicEmblem, legendaryEmblem;
    std::vector<Engine::Ref<Engine::SceneObject>> fusionRoots;

    void Initialize(Zeph::Rarity rarity, int upgradeLevel, int fusionLevel);
    void Initialize(const Zeph::CardInstance& card);   // also the team icon
};
