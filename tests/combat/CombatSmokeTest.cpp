/*
 * Names that differ only in their ME_ and THEM_ prefixes match under IgnoreMeThem.
 */
#include <gtest/gtest.h>

#include "combat/CombatEvent.h"

TEST(AnimMatch, MeThemNamesMatch) { EXPECT_TRUE(Zeph::AnimMatch("ME_Attack", "THEM_Attack", Zeph::AnimMatchPolicy::IgnoreMeThem)); }
