#pragma once

// VuEventDynamicNumber (type 3): counts the dispatches of the event named exactly by the target.
// VuEventParamDynamicNumber (id 4 until the sequence-flag number takes the id): follows a
// named parameter of an event, target "eventName?parameterName=amount". Main thread.

#include <string>

#include "rules/conditions/VuDynamicNumber.h"

namespace Pemble::Core {

class VuEventDynamicNumber : public VuDynamicNumber {
public:
    std::int32_t numberType() const override { return 3; }
    void Initialize(const std::string& target) override;
};

class VuEventParamDynamicNumber : public VuDynamicNumber {
public:
    static constexpr std::int32_t NUMBER_TYPE = 4;
    static constexpr const char* ARG_PARAMETER_NAME = "parameterName";

    std::int32_t numberType() const override { return NUMBER_TYPE; }
    void Initialize(const std::string& target) override;

    const std::string& eventName() const { return m_eventName; }
    const std::string& paramName() const { return m_paramName; }

private:
    std::string m_eventName;
    std::string m_paramName;
};

}  // namespace Pemble::Core
