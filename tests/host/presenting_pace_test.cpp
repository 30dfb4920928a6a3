// The one rule by which the window and the page show a drawing as it goes.
#include "host/presenting_pace.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PresentingPace, ReadsTheClockOnlyAtEveryNthKeyTest) {
    for (const int every : {1, 32, 1024}) {
        host::PresentingPace pace(every);
        std::vector<int> readings;
        for (int poll = 1; poll <= 3 * every; ++poll) {
            if (pace.ClockWorthReading()) readings.push_back(poll);
        }
        EXPECT_EQ(readings, (std::vector<int>{every, 2 * every, 3 * every})) << every;
    }
}

struct FrameCase {
    double shownAt;
    double now;
    bool due;
};

TEST(PresentingPace, AFrameIsDueA33MillisecondFrameAfterTheLastPictureOrWait) {
    // clang-format off
    const FrameCase cases[] = {
        {0, 0, false}, {0, 32.9, false}, {0, 33, true}, {0, 500, true},
        {1000, 1032, false}, {1000, 1033, true},
        {5e9, 5e9 + 32, false}, {5e9, 5e9 + 33, true},  // days of a steady clock
    };
    // clang-format on
    for (const FrameCase& c : cases) {
        host::PresentingPace pace(1);
        pace.Restart(c.shownAt);
        EXPECT_EQ(pace.FrameDue(c.now), c.due) << c.shownAt << " " << c.now;
        EXPECT_EQ(pace.NextFrameAt(), c.shownAt + 33);
    }
}

}  // namespace
