// The sheet-metal fixtures are the parts their coordinates say: each one's volume worked out
// by hand, and its check clean.
#include "tests/support/sheetMetalFixtures.h"
#include <gtest/gtest.h>
#include <cmath>

namespace {

using namespace zep::fixtures;

TEST_F(KernelSessionTest, BendFixturesHaveTheirHandWorkedVolumes) {
    const struct {
        const char* what;
        // Takes only functions without parameters. The open-corner tray maker can also be given an
        // argument, so its row wraps the call in a captureless lambda, which converts to this
        // pointer type.
        int (*make)();
        // Variants follow from their base part: the slot takes 16 from 1160, leaving 1144, and the
        // notched tray is 2168 - 8 x 18 = 2024.
        double volume;
    } cases[] = {
        {"sharp L: 20 x 10 x 2 + 2 x 10 x 18", sharpLBracket, 760.0},
        {"formed L: 10 (17 x 2 + 2 x 17 + pi (9 - 1) / 4)", formedLBracket, 680.0 + 20.0 * M_PI},
        {"plate with a tab: 20 x 20 x 2 + 2 x 10 x 18", plateWithTab, 1160.0},
        {"relief slot 4 x 2 x 2 under the tab", plateWithTabAndReliefSlot, 1144.0},
        {"ledge 5 x 10 x 2 beside the plate with a tab", plateWithTabAndLedge, 1260.0},
        {"tray: 20^3 - 18^3", trayWithTwoFlanges, 2168.0},
        {"notch: 2 x (4 - 1) out of the bend", notchedLBracket, 754.0},
        {"tray less its walls' corner: (9 - 1) x 18", trayWithNotchedCorner, 2024.0},
        {"tray with an open corner: 800 + 2 x 36 x 15", [] { return trayWithOpenCorner(); }, 1880.0},
        {"tray with one wall formed: 2168 - (20 x 9 - 18) (1 - pi / 4)", trayWithFormedFlange,
         2168.0 - 162.0 * (1.0 - M_PI / 4.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int body = c.make();
        // A null body ends the whole test here, skipping the later rows; the EXPECT checks below
        // let the loop go on to deleteEntity.
        ASSERT_NE(body, 0);
        EXPECT_NEAR(volumeOf(body), c.volume, 1e-6);
        EXPECT_EQ(as<gcBody_w>(body)->check(), 0);
        deleteEntity(body);
    }
}

}  // namespace
