// Built with the optimiser on: the null wrapper's tests must survive it.
#include "kernel/gcEnt.h"
#include <gtest/gtest.h>

namespace {
__attribute__((noinline)) gcEnt_w* opaque(int tag) { return gc_wrap<gcEnt_w>(tag); }
} // namespace

TEST(NullWrapper, IsNullHoldsWithTheOptimiser) {
    gcEnt_w* null = opaque(0);
    EXPECT_EQ(null->isNull(), 1);
    EXPECT_EQ(null->isValid(), 0);
    EXPECT_EQ(opaque(42)->isNull(), 0);
}
