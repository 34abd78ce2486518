/*
 * Turns a resource address into a number: the count of live entities for a layer, 1 or 0 for
 * another resource. Initialize computes it once, then recomputes it on the manager's spawn and
 * despawn events.
 */
#include "ui/manager/VuUILayerEntitiesNumber.h"

#include "core/events/VuEvents.h"
#include "ui/manager/VuUILayer.h"
#include "ui/manager/VuUIManager.h"

namespace Pemble::Unity::UI {

using Hexling::Core::VuEvents;

void VuUILayerEntitiesNumber::RegisterNumberType() {
    Pemble::Core::VuDynamicNumber::RegisterNumberType(UI_LAYER_ENTITIES_NUMBER_TYPE, "Pemble.Unity.UI.VuUILayerEntitiesNumber",
                                                      [] { return std::make_unique<VuUILayerEntitiesNumber>(); });
}

void VuUILayerEntitiesNumber::Initialize(const std::string& target) {
    VuDynamicNumber::Initialize(target);
    // The starting value is set silently; later changes go through SetValue.
    SetValueWithoutNotification(CalculateValue());
    VuEvents::RegisterEventListener(VuUIManager::UI_ENTITY_SPAWNED, *this, [this] { SetValue(CalculateValue()); });
    VuEvents::RegisterEventListener(VuUIManager::UI_ENTITY_DESPAWNED, *this, [this] { SetValue(CalculateValue()); });
}

double VuUILayerEntitiesNumber::CalculateValue() const {
    auto manager = VuUIManager::Get();
    if (!manager) return 0.0;
    auto* resource = manager->GetResource(target());
    if (!resource) return 0.0;
    // A layer with three live entities gives 3.0; an Invalid layer falls through to the last line
    // and gives 0.0.
    if (auto* layer = dynamic_cast<VuUILayer*>(resource); layer && layer->state() != UIResourceState::Invalid)
        return static_cast<double>(layer->entities().size());
    return resource->state() != UIResourceState::Invalid ? 1.0 : 0.0;
}

} // namespace Pemble::Unity::UI
