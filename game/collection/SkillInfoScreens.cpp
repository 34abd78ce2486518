/*
 * Fills a container with skill widgets sorted by translated name, for both a screen and a popup.
 * The two share FillSkillGlossary: the popup calls it during initialization, the screen from a
 * coroutine after FILL_DELAY. Closing the screen also returns to the hub.
 */
#include "collection/SkillInfoScreens.h"

#include <algorithm>

#include "cards/CharacterManager.h"
#include "cards/ui/SkillWidget.h"
#include "collection/CollectionTools.h"
#include "rewards/ui/UiTools.h"
#include "ui/manager/VuUIManager.h"

namespace Zeph {

namespace CT = CollectionTools;
namespace UT = UiTools;

void FillSkillGlossary(const std::shared_ptr<Engine::Prototype>& skillObj, Engine::Transform* content) {
    auto catalogue = CharacterManager::Get();
    if (!catalogue || !skillObj || content == nullptr) return;
    std::vector<std::pair<std::string, std::shared_ptr<const SkillData>>> skills;
    // Null definitions and the RandomPoison and RandomBurn skills get no widget.
    for (const auto& data : catalogue->GetSkillDatas())
        if (data && data->id != Skills::RandomPoison && data->id != Skills::RandomBurn) skills.emplace_back(UT::Translate(data->nameLocalizationKey), data);
    // Compares names alone, by character code rather than by language rules; skills with equal
    // names keep their catalogue order.
    std::stable_sort(skills.begin(), skills.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [name, data] : skills) {
        auto* object = skillObj->Instantiate(content->sceneObject());
        auto* widget = object ? object->GetComponent<SkillWidget>() : nullptr;
        if (widget == nullptr) {
            if (object) Engine::Object::Destroy(object);
            return;
        }
        widget->Initialize(CardSkill{data->id, std::nullopt, 0, 0}, false);
        object->SetParent(content->sceneObject(), false);
    }
}

void SkillInfoScreen::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    StartCoroutine(Fill());
}

Engine::Routine SkillInfoScreen::Fill() {
    auto wait = Engine::WaitForSeconds(FILL_DELAY);
    co_yield wait;
    FillSkillGlossary(skillObj, content.Get());
    // Set once the attempt is over, even if FillSkillGlossary returned early.
    filled = true;
}

void SkillInfoScreen::Despawn() {
    // The hub is requested before the base class takes this screen down.
    CT::ReturnToHub();
    VuUIEntityInstance::Despawn();
}

void SkillInfoPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    FillSkillGlossary(skillObj, content.Get());
}

}  // namespace Zeph
