// Start-up order, the files it reads and writes, and how it fails.
#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "model/function_set.hpp"
#include "platform/checked_file.hpp"
#include "platform/halt.hpp"
#include "support/program_session.hpp"
#include "support/random_bytes.hpp"
#include "support/shell_command.hpp"

namespace {

using testing_support::ProgramFolder;
using testing_support::RandomBytes;
using testing_support::TextAt;

// The expected content comes from the program's own encoder, so comparing with it shows that a
// file holds the standard set, not that the encoding is right; the literal bytes in the first test
// pin its tail separately.
std::vector<std::uint8_t> StandardSetBytes() {
    model::FunctionSet set{};
    model::SetStandardValues(set);
    const auto bytes = model::EncodeFunctionSet(set);
    return {bytes.begin(), bytes.end()};
}

class StartUp : public ProgramFolder {};

TEST_F(StartUp, AnEmptyFolderGetsStandardAndDefaultFilesWithTheStandardSet) {
    // The folder still has the shipped data files; what it lacks is the two function files.
    const auto result = Run("h");
    EXPECT_EQ(result.exitCode, 0);
    const auto standard = ReadBytes("STANDARD.ZQN");
    ASSERT_EQ(standard.size(), 2085u);
    EXPECT_EQ(ReadBytes("DEFAULT.ZQN"), standard);
    // The plot parameters as the standard set stores them.
    const std::vector<std::uint8_t> plotParameters = {
        0x84, 0x8B, 0x6C, 0xE7, 0xFB, 0x9F, 0x84, 0x8B, 0x6C, 0xE7, 0xFB, 0x1F, 0x83, 0xC6,
        0x4B, 0x37, 0x89, 0xDD, 0x83, 0xC6, 0x4B, 0x37, 0x89, 0x5D, 0x19, 0x00, 0x52};
    EXPECT_EQ(std::vector<std::uint8_t>(standard.begin() + 2058, standard.end()), plotParameters);
}

TEST_F(StartUp, ASavedDefaultIsLoadedAndStandardIsRewritten) {
    // A longer file loads from its first 2085 bytes; saving with J writes
    // back exactly those, every byte carried through.
    auto saved = RandomBytes(2085 + 40, 7);
    WriteBytes("DEFAULT.ZQN", saved);
    // Other random content than DEFAULT.ZQN, so a STANDARD.ZQN that was left alone or copied from
    // it would be noticed.
    WriteBytes("STANDARD.ZQN", RandomBytes(2085, 8));
    const auto result = Run("jh");
    EXPECT_EQ(result.exitCode, 0);
    saved.resize(2085);
    EXPECT_EQ(ReadBytes("DEFAULT.ZQN"), saved);
    EXPECT_EQ(ReadBytes("STANDARD.ZQN"), StandardSetBytes());
}

TEST_F(StartUp, NothingIsSavedWithoutJ) {
    // The three surplus bytes reveal a rewrite even of the same set, since a save would cut the
    // file to 2085 bytes.
    const auto saved = RandomBytes(2085 + 3, 9);
    WriteBytes("DEFAULT.ZQN", saved);
    EXPECT_EQ(Run("h").exitCode, 0);
    EXPECT_EQ(ReadBytes("DEFAULT.ZQN"), saved);
}

struct FatalCase {
    const char* name;
    // A plain function pointer, so the lambdas below capture nothing. They get the base class and
    // cast it to StartUpFailure, which is valid because this fixture is the one that passes itself
    // in.
    void (*arrange)(ProgramFolder&);
    const char* keys;
    int exitCode;
    // Tells on which side of writing STANDARD.ZQN the failure falls. The calibration is read
    // before that, DEFAULT.ZQN after it, and the text files when their menu item is chosen.
    bool functionFilesWritten;
    friend std::ostream& operator<<(std::ostream& out, const FatalCase& c) { return out << c.name; }
};

// The using declarations make these inherited helpers public, since the arranging lambdas are not
// members of the fixture.
class StartUpFailure : public ProgramFolder, public ::testing::WithParamInterface<FatalCase> {
public:
    using ProgramFolder::Remove;
    using ProgramFolder::WriteBytes;
    void MakeFifo(std::string_view name) {
        Remove(name);
        ASSERT_EQ(::mkfifo(Path(name).c_str(), 0644), 0);
    }
    void LinkTo(std::string_view name, const char* target) {
        Remove(name);
        std::filesystem::create_symlink(target, Path(name));
    }
};

TEST_P(StartUpFailure, EndsWithTheRunTimeErrorReport) {
    const FatalCase& c = GetParam();
    c.arrange(*this);
    const auto result = Run(c.keys);
    EXPECT_EQ(result.exitCode, c.exitCode);
    const std::string report = "Runtime error " + std::to_string(c.exitCode) + " at ";
    EXPECT_NE(result.errorOutput.find(report), std::string::npos) << result.errorOutput;
    ASSERT_FALSE(result.snapshots.empty());
    EXPECT_NE(testing_support::LastShowing(result, report), nullptr);
    EXPECT_EQ(Exists("STANDARD.ZQN"), c.functionFilesWritten);
}

INSTANTIATE_TEST_SUITE_P(
    Files, StartUpFailure,
    ::testing::Values(
        FatalCase{"NoCalibrationFile",
                  [](ProgramFolder& f) { static_cast<StartUpFailure&>(f).Remove("ZQCAL.DAT"); },
                  "h", 2, false},
        FatalCase{"ShortCalibrationFile",
                  [](ProgramFolder& f) {
                      static_cast<StartUpFailure&>(f).WriteBytes(
                          "ZQCAL.DAT", std::vector<std::uint8_t>(143, 0x81));
                  },
                  "h", 100, false},
        FatalCase{"ShortDefaultFile",
                  [](ProgramFolder& f) {
                      static_cast<StartUpFailure&>(f).WriteBytes(
                          "DEFAULT.ZQN", std::vector<std::uint8_t>(2084, 0));
                  },
                  "h", 100, true},
        FatalCase{"DefaultIsAFolder",
                  [](ProgramFolder& f) {
                      // Works through the current folder, which relies on the fixture having made
                      // the program folder current.
                      std::filesystem::create_directory(std::filesystem::current_path() /
                                                        "DEFAULT.ZQN");
                      (void)f;
                  },
                  "h", 5, true},
        FatalCase{"NoIntroduction",
                  [](ProgramFolder& f) { static_cast<StartUpFailure&>(f).Remove("ZQ_INTRO.TXT"); },
                  "a", 2, true},
        FatalCase{"NoInstructions",
                  [](ProgramFolder& f) { static_cast<StartUpFailure&>(f).Remove("ZQ_INSTR.TXT"); },
                  "b", 2, true},
        // Neither a FIFO nor a device is waited on or read without end.
        FatalCase{"CalibrationIsAFifo",
                  [](ProgramFolder& f) { static_cast<StartUpFailure&>(f).MakeFifo("ZQCAL.DAT"); },
                  "h", 5, false},
        FatalCase{"DefaultIsAFifo",
                  [](ProgramFolder& f) { static_cast<StartUpFailure&>(f).MakeFifo("DEFAULT.ZQN"); },
                  "h", 5, true},
        FatalCase{"DefaultIsLinkedToADevice",
                  [](ProgramFolder& f) {
                      static_cast<StartUpFailure&>(f).LinkTo("DEFAULT.ZQN", "/dev/zero");
                  },
                  "h", 5, true},
        FatalCase{"IntroductionIsLinkedToADevice",
                  [](ProgramFolder& f) {
                      static_cast<StartUpFailure&>(f).LinkTo("ZQ_INTRO.TXT", "/dev/zero");
                  },
                  "a", 5, true},
        FatalCase{
            "InstructionsAreAFifo",
            [](ProgramFolder& f) { static_cast<StartUpFailure&>(f).MakeFifo("ZQ_INSTR.TXT"); }, "b",
            5, true}),
    [](const ::testing::TestParamInfo<FatalCase>& info) { return std::string(info.param.name); });

pid_t EndedProcess() {
    const pid_t child = ::fork();
    // _exit skips the exit handlers and buffered output copied from the test program. The wait
    // below reaps the child; as a zombie its number would still count as an existing process.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// A temporary's name is a dot, the file's name, a process number, a second number and .tmp. The
// kept names each break this at one place: a file that is not the program's, an extension in small
// letters, a stem of eleven letters, a blank in the stem, a text file the program just reads, or
// the ending .bak.
TEST_F(StartUp, OnlyTemporariesOfTheProgramsOwnFilesThatNoSaveHoldsAreRemoved) {
    const std::string ended = std::to_string(EndedProcess());
    // clang-format off
    const std::vector<std::string> stale = {
        ".DEFAULT.ZQN." + ended + "-0.tmp",
        ".ZQCAL.DAT." + ended + "-3.tmp",
        ".MY_1.ZQN.1-0.tmp",  // the first process runs, but holds no save
        ".abc.ZQN." + ended + "-0.tmp",  // listed, so saved, under that name
    };
    // clang-format on
    // clang-format off
    const std::vector<std::string> kept = {
        ".thesis.odt.4000000-1.tmp",
        ".thesis.odt." + ended + "-1.tmp",
        ".default.zqn." + ended + "-0.tmp",
        ".TOOLONGNAME.ZQN." + ended + "-0.tmp",
        ".A B.ZQN." + ended + "-0.tmp",
        ".ZQ_INTRO.TXT." + ended + "-0.tmp",
        ".DEFAULT.ZQN." + ended + ".bak",
    };
    // clang-format on
    for (const auto& name : stale) WriteBytes(name, RandomBytes(1000, 3));
    for (const auto& name : kept) WriteBytes(name, RandomBytes(1000, 3));
    std::filesystem::create_directory(Path("SUB"));
    // The same name one level down has to survive, so the clean-up must stay in the program folder
    // itself.
    WriteBytes("SUB/" + stale[0], RandomBytes(1000, 4));
    EXPECT_EQ(Run("h").exitCode, 0);
    for (const auto& name : stale) EXPECT_FALSE(Exists(name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(Exists(name)) << name;
    EXPECT_TRUE(Exists("SUB/" + stale[0]));
}

// A process that writes one byte when it is ready and goes on when it reads
// one; an end of the pipe stops it.
struct Handshake {
    // Both pipes are made before the fork so that the forked processes inherit them: ready carries
    // a byte to the test, go carries one back to the saving process.
    int ready[2] = {-1, -1};
    int go[2] = {-1, -1};
    Handshake() {
        if (::pipe(ready) != 0 || ::pipe(go) != 0) std::abort();
    }
    // The ! counts as a use of the result; GCC still warns about an ignored write result under a
    // bare cast to void.
    void Signal(char what) const { (void)!::write(ready[1], &what, 1); }
    bool Wait() const {
        char byte = 0;
        return ::read(go[0], &byte, 1) == 1;
    }
};

// An instance in a container (another PID namespace) saves DEFAULT.ZQN
// while this one starts: its save goes on and lands whole, although its
// process number means nothing here.
TEST_F(StartUp, ASaveUnderWayInAnotherPidNamespaceIsLeftToFinish) {
    WriteBytes("DEFAULT.ZQN", RandomBytes(2085, 30));
    const auto record = RandomBytes(2085, 31);
    // A number no process of this namespace has, for the saving process.
    pid_t number = 2;
    while (number < 1000 && !(::kill(number, 0) != 0 && errno == ESRCH)) ++number;
    // The number found is free in this namespace, so a check for a running process by number would
    // take the save for an abandoned one.
    ASSERT_LT(number, 1000);

    Handshake handshake;
    const pid_t outside = ::fork();
    if (outside == 0) {
        // unshare puts later children into the new namespace, not the caller itself, hence the
        // second fork below. The byte 'u' tells the test that the call was refused.
        if (::unshare(CLONE_NEWPID) != 0) {
            handshake.Signal('u');
            ::_exit(1);
        }
        // The first child in the namespace is its process 1; children are
        // numbered on from 2 until one has the number wanted.
        const pid_t first = ::fork();
        if (first != 0) {
            int status = 0;
            ::waitpid(first, &status, 0);
            ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
        }
        // With number 5, children 2, 3 and 4 exit at once and child 5 makes the save. Should the
        // number be passed over, the first child beyond it ends the loop, no byte is sent and the
        // test fails instead of hanging.
        for (;;) {
            const pid_t child = ::fork();
            if (child == 0) {
                if (::getpid() != number) ::_exit(0);
                try {
                    // Stops between the two halves of a save: the temporary is written but has not
                    // yet taken the place of DEFAULT.ZQN. The object stays alive across the wait,
                    // so the save is still under way when the program starts.
                    platform::Replacement save = platform::BeginReplacement("DEFAULT.ZQN", record);
                    handshake.Signal('b');
                    if (!handshake.Wait()) ::_exit(1);
                    platform::FinishReplacement(save);
                } catch (const platform::Halt& halt) {
                    ::_exit(halt.exitCode);
                }
                ::_exit(0);
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            if (child >= number) ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
        }
    }
    ::close(handshake.ready[1]);
    ::close(handshake.go[0]);
    char state = 0;
    // This process has closed its write end above, so if the others all exit without a byte, read
    // returns 0 here instead of blocking.
    const bool answered = ::read(handshake.ready[0], &state, 1) == 1;
    // Ends the other side and returns its exit code, or -1 if a signal killed it. It closes a
    // descriptor and reaps a process, so each path through the test calls it a single time.
    auto finish = [&] {
        ::close(handshake.go[1]);
        int status = 0;
        ::waitpid(outside, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    if (answered && state == 'u') {
        finish();
        GTEST_SKIP() << "unshare(CLONE_NEWPID) is not permitted here (it needs root or "
                        "CAP_SYS_ADMIN): no save can be held in another PID namespace";
    }
    if (!answered || state != 'b') {
        const int status = finish();
        FAIL() << "the save in the other namespace never began (exit " << status << ")";
    }
    // The process number in the name is the one seen inside the other namespace: 5 gives
    // .DEFAULT.ZQN.5-0.tmp.
    const std::string temporary = ".DEFAULT.ZQN." + std::to_string(number) + "-0.tmp";
    EXPECT_TRUE(Exists(temporary));

    const auto result = Run("h");

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(ReadBytes(temporary), record);
    (void)!::write(handshake.go[1], "g", 1);
    EXPECT_EQ(finish(), 0);
    ::close(handshake.ready[0]);
    EXPECT_EQ(ReadBytes("DEFAULT.ZQN"), record);
    EXPECT_FALSE(Exists(temporary));
}

// The whole program, from outside, as an unprivileged user (root passes
// every permission bit): a folder it can enter but not list.
TEST_F(StartUp, AFolderThatCannotBeListedEndsWithRunTimeErrorFiveAndStaysAsItWas) {
    const bool asRoot = ::geteuid() == 0;
    if (asRoot && !testing_support::HaveProgram("setpriv")) GTEST_SKIP() << "no setpriv";
    const auto saved = RandomBytes(2085, 40);
    WriteBytes("DEFAULT.ZQN", saved);
    const std::string stale = ".DEFAULT.ZQN." + std::to_string(EndedProcess()) + "-0.tmp";
    WriteBytes(stale, RandomBytes(100, 41));
    const std::filesystem::path folder = Path("");
    auto names = [&] {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            found.push_back(entry.path().filename().string());
        }
        std::sort(found.begin(), found.end());
        return found;
    };
    const std::vector<std::string> before = names();
    if (asRoot) {
        // The unprivileged user becomes the owner, so the owner bits set below apply to it. Run
        // without root, the test owns the folder already.
        for (const auto& name : before) ASSERT_EQ(::chown(Path(name).c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    }
    // Octal 3 is write and enter without read: files open by name but the listing fails. 0333
    // gives that to all users, 0300 to the owner alone.
    for (const auto mode : {0333, 0300}) {
        std::filesystem::permissions(folder, std::filesystem::perms(mode));
        const auto run = testing_support::RunShellCommand(
            std::string(asRoot ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "") +
            "env ZQ_HOST=headless ZQ_KEYS=jh ZQ_DIR=" +
            testing_support::ShellQuoted(folder.string()) + " " ZQ_PROGRAM);
        // Has to come before names(), which lists the folder itself.
        std::filesystem::permissions(folder, std::filesystem::perms(0755));
        EXPECT_EQ(run.exitCode, 5) << std::oct << mode << run.err;
        EXPECT_NE(run.err.find("Runtime error 5 at search *.*."), std::string::npos) << run.err;
        // The list includes the abandoned temporary and no STANDARD.ZQN, so the run has neither
        // cleaned up nor written a new file.
        EXPECT_EQ(names(), before) << std::oct << mode;
        EXPECT_EQ(ReadBytes("DEFAULT.ZQN"), saved);
    }
}

TEST_F(StartUp, DisplaysOtherThanEgaOrVgaAreRefusedBeforeAnyFileIsTouched) {
    for (const int driver : {1, 2, 5, 7, 8, 10}) {
        const auto result = Run("x", driver);
        EXPECT_EQ(result.exitCode, 0) << driver;
        const host::Snapshot& refusal = result.Last();
        EXPECT_EQ(TextAt(refusal, 1, 1, 50), "This program requires EGA or VGA monitor and card.");
        EXPECT_EQ(TextAt(refusal, 2, 1, 22), "Press any key to exit.");
        EXPECT_FALSE(Exists("STANDARD.ZQN"));
        EXPECT_FALSE(Exists("DEFAULT.ZQN"));
    }
}

TEST_F(StartUp, TheRefusalWaitsForOneKey) {
    // With no key to read the run ends with 3, where the x in the test before gave 0, so the
    // refusal does wait.
    const auto result = Run("", 1);
    EXPECT_EQ(result.exitCode, 3);
}

TEST_F(StartUp, EgaAndVgaStart) {
    for (const int driver : {3, 4, 9}) {
        const auto result = Run("h", driver);
        EXPECT_EQ(result.exitCode, 0) << driver;
        EXPECT_NE(testing_support::LastShowing(result, "MAIN MENU"), nullptr) << driver;
    }
}

TEST_F(StartUp, NoGraphicsDeviceEndsWithGraphicsErrorBeforeAnyFile) {
    // If it were looked for, the run would end with 2 as in NoCalibrationFile, not with 1.
    Remove("ZQCAL.DAT");  // not even looked for
    const auto result = Run("h", std::nullopt);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(TextAt(result.Last(), 1, 1, 16), "Graphics error: ");
    EXPECT_NE(result.errorOutput.find("Graphics error: "), std::string::npos);
    EXPECT_FALSE(Exists("STANDARD.ZQN"));
}

TEST_F(StartUp, AUsedUpScriptEndsWithExitCodeThree) {
    const auto result = Run("<Down>");
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_NE(result.errorOutput.find("script ended"), std::string::npos);
}

}  // namespace
