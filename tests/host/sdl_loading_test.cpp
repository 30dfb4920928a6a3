// SDL is loaded only when a window is asked for: a headless run starts no
// window system library at all, and a window starts SDL's video and events,
// never its audio.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "host/sdl_host.hpp"
#include "support/shell_command.hpp"
#include "support/temporary_folder.hpp"

namespace {

using testing_support::RunShellCommand;
using testing_support::ShellQuoted;

// Checks which libraries and SDL subsystems start in each kind of run. The headless case runs the
// program in a temporary folder and searches the dynamic linker's report, which arrives on the
// error stream. The window case opens a host in this process on SDL's dummy driver and asks SDL
// what is running; its fixture sets the driver before the window exists and puts the environment
// back afterwards.
TEST(SdlLoading, AHeadlessRunInitialisesNoWindowSystemLibrary) {
    testing_support::TemporaryFolder folder;
    for (const char* name : {"ZQCAL.DAT", "ZQ_INTRO.TXT", "ZQ_INSTR.TXT"}) {
        std::filesystem::copy_file(std::filesystem::path(ZQ_DATA_DIR) / name, folder.Path() / name);
    }
    // The dynamic linker names every library whose initialisation it runs.
    const auto result = RunShellCommand(
        "cd " + ShellQuoted(folder.Path().string()) +
        " && LD_DEBUG=libs ZQ_HOST=headless ZQ_KEYS='n<Enter>h' " ZQ_PROGRAM);
    EXPECT_EQ(result.exitCode, 0) << result.err.substr(0, 2000);
    int initialised = 0;
    std::istringstream lines(result.err);
    for (std::string line; std::getline(lines, line);) {
        // Only the lines about initialisation count; the report also tells of searches for
        // libraries.
        if (line.find("calling init:") == std::string::npos) continue;
        ++initialised;
        for (const char* windowing : {"libSDL2", "libX11", "libxcb", "libwayland", "libpulse",
                                      "libasound", "libdbus", "libGL", "libEGL"}) {
            EXPECT_EQ(line.find(windowing), std::string::npos) << line;
        }
    }
    // Without a single reported initialisation the loop above would pass having checked nothing.
    EXPECT_GT(initialised, 0) << "no library initialisations reported:\n"
                              << result.err.substr(0, 2000);
}

class WindowSubsystems : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("SDL_VIDEODRIVER");
        // Copied at once, because the setenv below may invalidate the pointer getenv returned.
        if (old != nullptr) saved_ = old;
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    void TearDown() override {
        if (saved_)
            setenv("SDL_VIDEODRIVER", saved_->c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }
    // Empty when the variable was not set, which is different from set to an empty text: TearDown
    // then removes it.
    std::optional<std::string> saved_;
};

TEST_F(WindowSubsystems, AWindowStartsVideoAndEventsButNoAudio) {
    host::SdlHost window;
    if (!window.DisplayFailure().empty()) {
        GTEST_SKIP() << "no SDL window on the dummy driver: " << window.DisplayFailure();
    }
    // Asked about everything, SDL returns the flags of all running subsystems, so equality fails
    // on any extra one, not only on audio.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING),
              static_cast<Uint32>(SDL_INIT_VIDEO | SDL_INIT_EVENTS));
}

}  // namespace
