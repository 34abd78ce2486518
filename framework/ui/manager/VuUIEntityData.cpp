/*
 * Lets the JSON codec fill a default-constructed settings record, whose member initialisers supply
 * the starting values.
 */
#include "ui/manager/VuUIEntityData.h"

#include "core/json/JsonCodec.h"

namespace Pemble::Unity::UI {

VuUIManagerSettings VuUIManagerSettings::FromJson(const nlohmann::json& json) {
    VuUIManagerSettings settings;
    Hexling::Core::Json::Read(json, settings);
    return settings;
}

} // namespace Pemble::Unity::UI
