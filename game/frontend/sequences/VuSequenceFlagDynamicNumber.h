#pragma once
// VuSequenceFlagDynamicNumber: a condition number that is 1 while a sequence flag is set and 0
// otherwise. Its target is "flag@controllerID". It follows both the run's flags and the saved
// ones, so a condition on a flag that is saved during the run updates at once. Main thread.
#include <string>

#include "rules/conditions/VuDynamicNumber.h"

namespace Pemble::Unity::Experimental {

class VuSequenceFlagDynamicNumber final : public Pemble::Core::VuDynamicNumber {
public:
    static constexpr std::int32_t SEQUENCE_FLAG_NUMBER_TYPE = 4;

    std::int32_t numberType() const override { return SEQUENCE_FLAG_NUMBER_TYPE; }
    void Initialize(const std::string& target) override;
    static void RegisterNumberType();

    const std::string& flag() const { return m_flag; }
    const std::string& controllerID() const { return m_controllerID; }

private:
    void Refresh();
    std::string m_flag;
    std::string m_controllerID;
};

}  // namespace Pemble::Unity::Experimental
