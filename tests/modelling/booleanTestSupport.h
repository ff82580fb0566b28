// Shared helpers of the boolean tests: status checks, and a fixture that clears the kernel's
// test seams after each test.
#pragma once
#include "tests/support/bodyFixtures.h"
#include "brep/gcBody.h"
#include "modelling/gcBoolean.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace zep {
namespace booltest {

using fixtures::as;
using fixtures::interfaceParameter;
using fixtures::liveBodiesSince;
using fixtures::volumeOf;

inline void expectStatus(const utStatus_c& s, int id, utSeverity_e severity) {
    if (id == 0) {
        EXPECT_TRUE(s.isOk()) << "message " << s.getMessageId();
        return;
    }
    EXPECT_FALSE(s.isOk());
    EXPECT_EQ(s.getMessageId(), id);
    EXPECT_EQ(s.getSeverity(), severity);
}

class BooleanTest : public fixtures::KernelSessionTest {
protected:
    void TearDown() override {
        edsps_seam_clear();
        fixtures::KernelSessionTest::TearDown();
    }
};

} // namespace booltest
} // namespace zep
