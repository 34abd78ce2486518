#include "rewards/ui/RewardUiTemplates.h"

#include "engine/resources/ComponentTypes.h"
#include "engine/resources/SpriteField.h"
#include "rewards/ui/RewardWidget.h"

namespace Zeph {

void RewardUiTemplates::Register() {
    using Engine::ComponentTypes;
    using Engine::Member;
    using Engine::Reference;
    using Engine::SpriteField;
    ComponentTypes::Register<RewardWidget>("RewardWidget")
        .With(Member("gachaponFragmentNameIsAmount", &RewardWidget::gachaponFragmentNameIsAmount))
        .With(Reference("rewardImage", &RewardWidget::rewardImage))
        .With(Reference("rewardLabel", &RewardWidget::rewardLabel))
        .With(Reference("quantityLabel", &RewardWidget::quantityLabel))
        .With(SpriteField("boxPlaceholder", &RewardWidget::boxPlaceholder))
        .With(SpriteField("shardPlaceholder", &RewardWidget::shardPlaceholder))
        .With(SpriteField("fragmentPlaceholder", &RewardWidget::fragmentPlaceholder));
}

}  // namespace Zeph
