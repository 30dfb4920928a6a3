// What the start-up check finds belongs to the machine it ran on.
#include "graphics/graphics_session.hpp"

#include <gtest/gtest.h>

#include "support/program_session.hpp"

namespace {

using testing_support::SessionResult;

class GraphicsSession : public testing_support::ProgramFolder {};

// A run refused for its card leaves nothing behind: the run after it in the
// same process (as the tests and zqtool run the program) shows exactly what
// a first run shows, on the screens that place things by the screen's size.
TEST_F(GraphicsSession, ARunAfterOneRefusedForItsCardShowsWhatAFirstRunShows) {
    const char* keys = "d<Esc>c<Enter>";
    const SessionResult first = Run(keys);
    ASSERT_GE(first.snapshots.size(), 4u);      // the editor and the calibration screen were shown
    const SessionResult refused = Run("x", 7);  // a Hercules card
    ASSERT_NE(testing_support::LastShowing(refused, "requires EGA or VGA"), nullptr);
    const SessionResult again = Run(keys);
    EXPECT_EQ(again.exitCode, first.exitCode);
    ASSERT_EQ(again.snapshots.size(), first.snapshots.size());
    for (std::size_t i = 0; i < first.snapshots.size(); ++i) {
        EXPECT_TRUE(again.snapshots[i].image == first.snapshots[i].image) << "snapshot " << i + 1;
    }
}

}  // namespace
