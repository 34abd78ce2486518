#pragma once
// VuUILayerEntitiesNumber: a condition number (type 5) that counts the
// entities of the layer its target address names ("ui://Fullscreen/Popups.layer"),
// or 1 while an addressed entity or blocker exists. It recounts after every
// spawn and despawn. Main thread only.
#include "rules/conditions/VuDynamicNumber.h"

namespace Pemble::Unity::UI {

class VuUILayerEntitiesNumber : public Pemble::Core::VuDynamicNumber {
public:
    static constexpr std::int32_t UI_LAYER_ENTITIES_NUMBER_TYPE = 5;

    static void RegisterNumberType();            // adds type 5 to the number registry
    std::int32_t numberType() const override { return UI_LAYER_ENTITIES_NUMBER_TYPE; }
    void Initialize(const std::string& target) override;
    double CalculateValue() const;
};

} // namespace Pemble::Unity::UI
