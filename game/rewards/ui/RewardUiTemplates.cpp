/*
 * Binds names used in templates to the reward components' C++ members, so that a loaded template
 * can create those components and fill them. Register chains one field descriptor per member:
 * plain values, references to other objects, sprites, and two kinds of list from UiFields. The
 * popup's box layouts are the one field with a reader written here; RecordList sizes the vector
 * and calls that reader once per JSON entry. Data flows from JSON through a descriptor's read
 * function into the public member, where the component finds it at run time.
 */
#include "rewards/ui/RewardUiTemplates.h"

#include "engine/resources/ComponentTypes.h"
#include "engine/resources/SpriteField.h"
#include "rewards/ui/CampaignCardReward.h"
#include "rewards/ui/GachaResultPopup.h"
#include "rewards/ui/RewardBox.h"
#include "rewards/ui/RewardWidget.h"
#include "rewards/ui/UiFields.h"

namespace Zeph {

namespace {

// The box layouts: [{"boxScale": 1, "initialCardScale": 0.5, "landingAnimation": "...",
// "loopingAnimation": "...", "boneNumbers": [1, 2]}, ...].
Engine::FieldDescriptor BoxLayoutsField() {
    using Layout = GachaResultPopup::BoxSpineAnimationData;
    // RecordList has already checked that the entry is a JSON object and has reset the vector to
    // default records, one per entry. That is why entry.value can be called without a type check
    // and why push_back starts from the record's default bone list when a template is read again.
    return UiFields::RecordList<GachaResultPopup, Layout>(
        "boxSpineAnimationData", &GachaResultPopup::boxSpineAnimationData,
        [](const Engine::Ref<Engine::Component>& self, std::size_t i, const nlohmann::json& entry, Engine::TemplateContext&, std::string& error) {
            auto* layout = UiFields::EntryOf(self, &GachaResultPopup::boxSpineAnimationData, i);
            // Returning without a message is allowed: RecordList then supplies its own text with
            // the index and field name.
            if (layout == nullptr) return false;
            // Numbers are lenient: a missing key and a value of another type both give the
            // fallback, so "boxScale": "big" loads as 1 and does not refuse the template.
            const auto number = [&entry](const char* key, float fallback) {
                const auto value = entry.value(key, nlohmann::json(fallback));
                return value.is_number() ? value.get<float>() : fallback;
            };
            layout->boxScale = number("boxScale", 1.0f);
            layout->initialCardScale = number("initialCardScale", 1.0f);
            layout->landingAnimation = entry.value("landingAnimation", std::string());
            layout->loopingAnimation = entry.value("loopingAnimation", std::string());
            const auto bones = entry.value("boneNumbers", nlohmann::json::array());
            // A missing key arrives here as an empty array and passes, so a layout without bones
            // is valid. The limit is the one the outer list has, 256 entries.
            if (!bones.is_array() || bones.size() > UiFields::kMaxListEntries) {
                error = "the bone numbers of layout " + std::to_string(i) + " are not a list of numbers";
                return false;
            }
            for (const auto& bone : bones) {
                // Only JSON integers pass: [1, 2] is accepted, while [1, 2.0] is refused at its
                // second entry because 2.0 is parsed as a floating-point number.
                if (!bone.is_number_integer()) {
                    error = "the bone numbers of layout " + std::to_string(i) + " are not whole numbers";
                    return false;
                }
                layout->boneNumbers.push_back(bone.get<int>());
            }
            return true;
        });
}

}  // namespace

void RewardUiTemplates::Register() {
    using Engine::ComponentTypes;
    using Engine::Member;
    using Engine::Reference;
    using Engine::SpriteField;
    ComponentTypes::Register<GachaResultPopup>("Zeph.GachaResultPopup")
        .With(Member("registerBackAction", &GachaResultPopup::registerBackAction))
        .With(Member("backAction", &GachaResultPopup::backAction))
        .With(Reference("headerLabel", &GachaResultPopup::headerLabel))
        .With(Reference("delayedHeaderLabel", &GachaResultPopup::delayedHeaderLabel))
        .With(Reference("headerContainer", &GachaResultPopup::headerContainer))
        .With(Reference("headerGroup", &GachaResultPopup::headerGroup))
        .With(Reference("questEntry", &GachaResultPopup::questEntry))
        .With(Reference("animationController", &GachaResultPopup::animationController))
        .With(BoxLayoutsField())
        .With(Reference("contentContainer", &GachaResultPopup::contentContainer))
        .With(Reference("claimButtonRoot", &GachaResultPopup::claimButtonRoot))
        .With(Reference("claimButton", &GachaResultPopup::claimButton))
        .With(Reference("rebuyButtonRoot", &GachaResultPopup::rebuyButtonRoot))
        .With(Reference("rebuyButton", &GachaResultPopup::rebuyButton))
        .With(Reference("rebuyCostLabel", &GachaResultPopup::rebuyCostLabel))
        .With(Reference("rerollButtonRoot", &GachaResultPopup::rerollButtonRoot))
        .With(Reference("rerollButton", &GachaResultPopup::rerollButton))
        .With(Reference("fullScreenButton", &GachaResultPopup::fullScreenButton))
        .With(Member("pvpBoxPrefab", &GachaResultPopup::pvpBoxPrefab));
    // The stars are a list of paths. Each path is looked up in a deferred step and stored at its
    // own index, so the authored order is kept, and a path that does not resolve refuses the
    // template.
    ComponentTypes::Register<CampaignCardReward>("Zeph.CampaignCardReward")
        .With(Reference("lockObject", &CampaignCardReward::lockObject))
        .With(UiFields::ReferenceList("filledStars", &CampaignCardReward::filledStars))
        .With(Reference("rewardContent", &CampaignCardReward::rewardContent))
        .With(Reference("completedRoot", &CampaignCardReward::completedRoot))
        .With(Reference("star", &CampaignCardReward::star))
        .With(Member("animatorController", &CampaignCardReward::animatorController));
    ComponentTypes::Register<RewardBox>("Zeph.RewardBox")
        .With(Member("skeletonPath", &RewardBox::skeletonPath))
        .With(Member("uiScale", &RewardBox::uiScale))
        .With(Member("worldScale", &RewardBox::worldScale));
    // This type is registered without the "Zeph." prefix the others carry, and templates must
    // spell it the same way. The three placeholders are sprites the widget shows while a bundle
    // picture loads, or for good when none comes.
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
