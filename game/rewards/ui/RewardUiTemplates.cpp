#include "rewards/ui/RewardUiTemplates.h"

#include "engine/resources/ComponentTypes.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SpriteField.h"
#include "engine/resources/TemplateFields.h"
#include "rewards/ui/CampaignCardReward.h"
#include "rewards/ui/GachaResultPopup.h"
#include "rewards/ui/RewardBox.h"
#include "rewards/ui/RewardCardPools.h"
#include "rewards/ui/RewardCardWidgets.h"
#include "rewards/ui/RewardWidget.h"
#include "rewards/ui/UiFields.h"

namespace Zeph {

namespace {

// The box layouts: [{"boxScale": 1, "initialCardScale": 0.5, "landingAnimation": "...",
// "loopingAnimation": "...", "boneNumbers": [1, 2]}, ...].
Engine::FieldDescriptor BoxLayoutsField() {
    using Layout = GachaResultPopup::BoxSpineAnimationData;
    return UiFields::RecordList<GachaResultPopup, Layout>(
        "boxSpineAnimationData", &GachaResultPopup::boxSpineAnimationData,
        [](const Engine::Ref<Engine::Component>& self, std::size_t i, const nlohmann::json& entry, Engine::TemplateContext&, std::string& error) {
            auto* layout = UiFields::EntryOf(self, &GachaResultPopup::boxSpineAnimationData, i);
            if (layout == nullptr) return false;
            const auto number = [&entry](const char* key, float fallback) {
                const auto value = entry.value(key, nlohmann::json(fallback));
                return value.is_number() ? value.get<float>() : fallback;
            };
            layout->boxScale = number("boxScale", 1.0f);
            layout->initialCardScale = number("initialCardScale", 1.0f);
            layout->landingAnimation = entry.value("landingAnimation", std::string());
            layout->loopingAnimation = entry.value("loopingAnimation", std::string());
            const auto bones = entry.value("boneNumbers", nlohmann::json::array());
            if (!bones.is_array() || bones.size() > UiFields::kMaxListEntries) {
                error = "the bone numbers of layout " + std::to_string(i) + " are not a list of numbers";
                return false;
            }
            for (const auto& bone : bones) {
                if (!bone.is_number_integer()) {
                    error = "the bone numbers of layout " + std::to_string(i) + " are not whole numbers";
                    return false;
                }
                layout->boneNumbers.push_back(bone.get<int>());
            }
            return true;
        });
}


// A card's themes: [{"id": "item", "frameSprite": "card_frame_item@...", "backgroundColor": "#rrggbbaa"}, ...].
template <class W>
Engine::FieldDescriptor ThemesField() {
    return UiFields::RecordList<W, RewardCardTheme>(
        "themes", &W::themes,
        [](const Engine::Ref<Engine::Component>& self, std::size_t i, const nlohmann::json& entry, Engine::TemplateContext&, std::string& error) {
            auto* theme = UiFields::EntryOf(self, &W::themes, i);
            if (theme == nullptr) return false;
            theme->id = entry.value("id", std::string());
            const std::string frame = entry.value("frameSprite", std::string());
            if (!frame.empty()) theme->frameSprite = Engine::Resources::Load<Engine::Sprite>(frame);
            if (entry.contains("backgroundColor") && !Engine::FieldValue<Engine::Color>::Read(entry["backgroundColor"], theme->backgroundColor)) {
                error = "the background colour of theme " + std::to_string(i) + " is not a colour";
                return false;
            }
            return true;
        });
}

// The currency card's entries: [{"currency": "Soft", "root": "MovableCard/Entries/Soft"}, ...].
Engine::FieldDescriptor CurrencyEntriesField() {
    return UiFields::RecordList<CurrencyCardUI, std::pair<CurrencyType, Engine::Ref<Engine::SceneObject>>>(
        "currencyEntries", &CurrencyCardUI::currencyEntries,
        [](const Engine::Ref<Engine::Component>& self, std::size_t i, const nlohmann::json& entry, Engine::TemplateContext& ctx, std::string& error) {
            auto* pair = UiFields::EntryOf(self, &CurrencyCardUI::currencyEntries, i);
            if (pair == nullptr) return false;
            const std::string name = entry.value("currency", std::string());
            bool known = false;
            for (const auto& [type, text] : ZephJsonEnumNames(static_cast<const CurrencyType*>(nullptr)))
                if (text == name) {
                    pair->first = type;
                    known = true;
                }
            if (!known) {
                error = "entry " + std::to_string(i) + " of \"currencyEntries\" names no currency \"" + name + "\"";
                return false;
            }
            const std::string path = entry.value("root", std::string());
            ctx.Defer([self, i, path, &ctx](std::string& err) {
                auto* root = ctx.Resolve(path);
                if (root == nullptr) {
                    err = "entry " + std::to_string(i) + " of \"currencyEntries\" names \"" + path + "\", which is not in the template";
                    return false;
                }
                if (auto* pair = UiFields::EntryOf(self, &CurrencyCardUI::currencyEntries, i)) pair->second = root;
                return true;
            });
            return true;
        });
}

template <class Pool>
void RegisterPool(const char* name) {
    Engine::ComponentTypes::Register<Pool>(name)
        .With(Engine::PrototypeField("prefab", &Pool::prefab))
        .With(Engine::Reference("container", &Pool::container))
        .With(Engine::Member("preloadPoolCount", &Pool::preloadPoolCount));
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
    ComponentTypes::Register<RewardWidget>("RewardWidget")
        .With(Member("gachaponFragmentNameIsAmount", &RewardWidget::gachaponFragmentNameIsAmount))
        .With(Reference("rewardImage", &RewardWidget::rewardImage))
        .With(Reference("rewardLabel", &RewardWidget::rewardLabel))
        .With(Reference("quantityLabel", &RewardWidget::quantityLabel))
        .With(SpriteField("boxPlaceholder", &RewardWidget::boxPlaceholder))
        .With(SpriteField("shardPlaceholder", &RewardWidget::shardPlaceholder))
        .With(SpriteField("fragmentPlaceholder", &RewardWidget::fragmentPlaceholder));
    ComponentTypes::Register<CurrencyCardUI>("Zeph.CurrencyCardUI")
        .With(Reference("draggableContent", &CurrencyCardUI::m_draggableContent))
        .With(CurrencyEntriesField())
        .With(Reference("cardTitle", &CurrencyCardUI::cardTitle))
        .With(Reference("cardBody", &CurrencyCardUI::cardBody));
    ComponentTypes::Register<InventoryCardUI>("Zeph.InventoryCardUI")
        .With(Reference("draggableContent", &InventoryCardUI::m_draggableContent))
        .With(Reference("cardTitle", &InventoryCardUI::cardTitle))
        .With(Reference("cardBody", &InventoryCardUI::cardBody))
        .With(Reference("quantityLabel", &InventoryCardUI::quantityLabel))
        .With(Reference("cardImage", &InventoryCardUI::cardImage))
        .With(Reference("cardFrameImage", &InventoryCardUI::cardFrameImage))
        .With(Reference("cardBackgroundImage", &InventoryCardUI::cardBackgroundImage))
        .With(ThemesField<InventoryCardUI>());
    ComponentTypes::Register<GachaponFragmentCardUI>("Zeph.GachaponFragmentCardUI")
        .With(Reference("draggableContent", &GachaponFragmentCardUI::m_draggableContent))
        .With(Reference("cardBody", &GachaponFragmentCardUI::cardBody))
        .With(Reference("quantityLabel", &GachaponFragmentCardUI::quantityLabel))
        .With(Reference("cardImage", &GachaponFragmentCardUI::cardImage))
        .With(Reference("cardFrameImage", &GachaponFragmentCardUI::cardFrameImage))
        .With(Reference("cardBackgroundImage", &GachaponFragmentCardUI::cardBackgroundImage))
        .With(ThemesField<GachaponFragmentCardUI>());
    ComponentTypes::Register<ParagonShardCardUI>("Zeph.ParagonShardCardUI")
        .With(Reference("draggableContent", &ParagonShardCardUI::m_draggableContent))
        .With(Reference("shardImage", &ParagonShardCardUI::shardImage))
        .With(Reference("descriptionLabel", &ParagonShardCardUI::descriptionLabel))
        .With(Reference("amountLabel", &ParagonShardCardUI::amountLabel));
    ComponentTypes::Register<ParagonCardUI>("Zeph.ParagonCardUI")
        .With(Reference("draggableContent", &ParagonCardUI::m_draggableContent))
        .With(Reference("fullParagonImage", &ParagonCardUI::fullParagonImage))
        .With(Reference("titleLabel", &ParagonCardUI::titleLabel))
        .With(Reference("descriptionLabel", &ParagonCardUI::descriptionLabel))
        .With(SpriteField("paragonPlaceholderSprite", &ParagonCardUI::paragonPlaceholderSprite));
    ComponentTypes::Register<DeckSlotCardUI>("Zeph.DeckSlotCardUI")
        .With(Reference("draggableContent", &DeckSlotCardUI::m_draggableContent))
        .With(Reference("amountLabel", &DeckSlotCardUI::amountLabel));
    RegisterPool<CurrencyCardPool>("CurrencyCardPool");
    RegisterPool<InventoryCardPool>("InventoryCardPool");
    RegisterPool<GachaponFragmentCardPool>("GachaponFragmentCardPool");
    RegisterPool<ParagonCardShardPool>("ParagonCardShardPool");
    RegisterPool<ParagonCardPool>("ParagonCardPool");
    RegisterPool<DeckSlotCardPool>("DeckSlotCardPool");
}

}  // namespace Zeph
