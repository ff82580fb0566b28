// Shared helpers of the boolean tests: the live bodies of the session, status checks, and a
// fixture that clears the kernel's test seams after each test.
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
using fixtures::volumeOf;

// Every live body of the session, in tag order (tags count up and are never reused, so the
// tags below a fresh probe entity cover every entity there is).
inline std::vector<int> liveBodies() {
    int type = 10003, probe = 0, ifail = 0;
    gc_kernelCall([&] { CRLIST(&type, &probe, &ifail); });
    std::vector<int> bodies;
    for (int t = 1; t < probe; ++t) {
        PK_CLASS_t cls = 0;
        if (gc_kernelCall([&] { return PK_ENTITY_ask_class(t, &cls); }) == 0 && cls == 5006) bodies.push_back(t);
    }
    fixtures::deleteEntity(probe);
    return bodies;
}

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
