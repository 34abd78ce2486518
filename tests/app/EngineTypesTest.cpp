/*
 * Checks, on the shared engine fixture, that the capability query reports sprite atlases as
 * supported.
 */
#include <gtest/gtest.h>

#include "core/unity/UnityCapabilities.h"
#include "tests/support/EngineTest.h"

namespace {

class EngineTypes : public TestSupport::EngineTest {};

TEST_F(EngineTypes, TheGameKnowsTheEnginesSpriteAtlasesByName) {
    EXPECT_TRUE(Hexling::Unity::UnityCapabilities::supportsSpriteAtlases());
}

} // namespace
