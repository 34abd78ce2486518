/*
 * A single test that always succeeds, showing the test program builds.
 */
#include <gtest/gtest.h>
TEST(CorePlaceholder, Builds) { SUCCEED(); }
