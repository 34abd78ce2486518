// Other subsystems register their number types with the registry when they start.

#include <gtest/gtest.h>

#include <memory>

#include "rules/conditions/VuDynamicNumber.h"
#include "rules/conditions/VuEventDynamicNumber.h"

using Pemble::Core::VuDynamicNumber;
using Pemble::Core::VuEventParamDynamicNumber;

namespace {

// Overrides nothing but the id, which is enough to tell by a cast which registration produced an
// instance.
struct SequenceFlagNumber : VuDynamicNumber {
    std::int32_t numberType() const override { return 4; }
};
struct MissionCompletedNumber : VuDynamicNumber {
    std::int32_t numberType() const override { return 15; }
};

}  // namespace

TEST(NumberRegistry, TheSequenceFlagNumberWinsIdFourAndGameNumbersJoin) {
    const char* kSequenceFlag = "Pemble.Unity.Experimental.VuSequenceFlagDynamicNumber";
    // Without the last argument, a registration replaces whatever holds the id. Passing false, as
    // below, only fills an id that is still free, so the outcome does not depend on which
    // subsystem starts first.
    VuDynamicNumber::RegisterNumberType(4, kSequenceFlag, [] { return std::make_unique<SequenceFlagNumber>(); });
    // A default registered afterwards does not take the id back.
    VuDynamicNumber::RegisterNumberType(4, "Pemble.Core.VuEventParamDynamicNumber",
                                        [] { return std::make_unique<VuEventParamDynamicNumber>(); }, false);
    EXPECT_EQ(VuDynamicNumber::RegisteredTypeName(4), kSequenceFlag);
    EXPECT_TRUE(dynamic_cast<SequenceFlagNumber*>(VuDynamicNumber::InstantiateDynamicNumber(4).get()));

    // Id 15 has no type yet, so the lookup gives null until the registration that follows.
    EXPECT_FALSE(VuDynamicNumber::InstantiateDynamicNumber(15));
    VuDynamicNumber::RegisterNumberType(15, "Zeph.MissionCompletedDynamicNumber",
                                        [] { return std::make_unique<MissionCompletedNumber>(); });
    EXPECT_EQ(VuDynamicNumber::InstantiateDynamicNumber(15)->numberType(), 15);

    // Put the registry back as the other tests expect it.
    VuDynamicNumber::RegisterNumberType(4, "Pemble.Core.VuEventParamDynamicNumber",
                                        [] { return std::make_unique<VuEventParamDynamicNumber>(); });
    // An empty name with a null factory frees the id again. The registry is shared by the whole
    // process, so leftovers would reach tests that expect the default types.
    VuDynamicNumber::RegisterNumberType(15, "", nullptr);
}
