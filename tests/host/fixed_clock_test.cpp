/*
 * Checks the fixed clock at two levels: the parser alone, and the whole program run as a separate
 * process with ZQ_CLOCK in its environment. The process tests compare the first snapshot of each
 * run byte for byte, and look at the exit code and the captured error output.
 */
#include "host/fixed_clock.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "support/program_session.hpp"

namespace {

// Each field needs exactly two digits, with colons and then a point between them, and must be in
// range; anything else gives no value. 08:05:03.07 is 29103 seconds and 7 hundredths, that is
// 29103070 milliseconds.
TEST(FixedClockTest, ReadsHoursMinutesSecondsAndHundredths) {
    const struct {
        const char* text;
        std::optional<std::int64_t> milliseconds;
    } cases[] = {
        {"00:00:00.00", 0},
        {"12:00:00.00", 12 * 3600 * 1000},
        {"23:59:59.99", 86399990},
        {"08:05:03.07", ((8 * 60 + 5) * 60 + 3) * 1000 + 70},
        {"24:00:00.00", std::nullopt},
        {"12:60:00.00", std::nullopt},
        {"12:00:60.00", std::nullopt},
        {"8:05:03.07", std::nullopt},
        {"08:05:03", std::nullopt},
        {"08:05:03.7", std::nullopt},
        {"08:05:03.070", std::nullopt},
        {"08-05-03.07", std::nullopt},
        {"08:05:03,07", std::nullopt},
        {"+8:05:03.07", std::nullopt},
        {"", std::nullopt},
        {"noon", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host::ParseClockSetting(c.text), c.milliseconds) << c.text;
    }
}

// A scripted session with the clock fixed draws the same title every time, so
// that its pictures can be compared with another build's.
class FixedClockSession : public testing_support::ProgramFolder {
protected:
    // The snapshot folder and stderr.txt are relative names, so they land in the current folder,
    // and each run overwrites the error output of the last. The clock text stands in single quotes
    // in a shell command and must not contain one itself.
    int RunProgram(const std::string& clock, const std::string& snapshots) {
        const std::string command = "env ZQ_HOST=headless ZQ_KEYS=h ZQ_CLOCK='" + clock +
                                    "' ZQ_SNAPSHOTS=" + snapshots + " " + ZQ_PROGRAM +
                                    " 2>stderr.txt";
        const int status = std::system(command.c_str());
        // A program ended by a signal has no exit code and is reported as -1, which no case
        // expects.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A file that cannot be opened reads as an empty string.
    std::string Content(const std::string& name) {
        std::ifstream in(Path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(FixedClockSession, TheSameClockDrawsTheSameTitle) {
    ASSERT_EQ(RunProgram("09:30:00.00", "first"), 0);
    ASSERT_EQ(RunProgram("09:30:00.00", "again"), 0);
    ASSERT_EQ(RunProgram("09:30:00.37", "other"), 0);
    const std::string rose = Content("first/0001.png");
    // Without this check, missing pictures would compare equal to one another.
    ASSERT_FALSE(rose.empty());
    EXPECT_EQ(Content("again/0001.png"), rose);
    EXPECT_NE(Content("other/0001.png"), rose);  // the pattern is seeded from the clock
}

TEST_F(FixedClockSession, AClockNotOfTheFormIsRefused) {
    EXPECT_EQ(RunProgram("9:30", "shots"), 64);
    EXPECT_NE(Content("stderr.txt").find("ZQ_CLOCK must be HH:MM:SS.hh"), std::string::npos);
    // The refusal has to come before the program creates its files.
    EXPECT_FALSE(Exists("DEFAULT.ZQN"));
}

}  // namespace
