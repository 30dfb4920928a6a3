// Whole sessions of the program in its SDL window on an X server of the
// test's own (Xvfb, on a display number it picks itself), typed with real
// X key events (XTEST, through xdotool): the window must show, key by key,
// what the headless program shows for the same keys, and leave the same
// files. Skipped where Xvfb or xdotool is missing (scripts/install-deps
// installs them).
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/close_question.hpp"
#include "host/window_picture.hpp"
#include "support/program_session.hpp"
#include "support/shell_command.hpp"
#include "support/temporary_folder.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using testing_support::RunShellCommand;
using testing_support::ShellQuoted;

constexpr auto kPatience = std::chrono::seconds(10);

std::uint32_t Colour(int index) {
    const platform::Rgb& c = platform::kPalette[index & 0x0F];
    return (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
}

// Starts a program with its output in files; the child's process id.
pid_t Start(const std::vector<std::string>& command, const std::vector<std::string>& environment,
            const std::string& output, int keepOpen = -1) {
    const pid_t child = ::fork();
    if (child != 0) return child;
    ::setpgid(0, 0);  // a group of its own: nothing of the test's is signalled with it
    for (const std::string& setting : environment) ::putenv(const_cast<char*>(setting.c_str()));
    FILE* out = std::fopen(output.c_str(), "w");
    if (out != nullptr) {
        ::dup2(::fileno(out), 1);
        ::dup2(::fileno(out), 2);
    }
    for (int fd = 3; fd < 1024; ++fd) {
        if (fd != keepOpen) ::close(fd);
    }
    std::vector<char*> arguments;
    for (const std::string& argument : command)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    ::execvp(arguments[0], arguments.data());
    ::_exit(127);
}

// The exit code, or none if the process has not ended within the time.
std::optional<int> AwaitExit(pid_t child, Clock::duration patience) {
    const auto end = Clock::now() + patience;
    do {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (Clock::now() < end);
    return std::nullopt;
}

void Stop(pid_t& child) {
    if (child <= 0) return;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    child = -1;
}

class WindowSession : public testing_support::ProgramFolder {
protected:
    void SetUp() override {
        ProgramFolder::SetUp();
        if (!testing_support::HaveProgram("Xvfb") || !testing_support::HaveProgram("xdotool")) {
            GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/install-deps installs them)";
        }
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        // The server picks a free display and tells its number; its screen
        // is also a file, read here as the picture.
        server_ = Start({"Xvfb", "-displayfd", std::to_string(pipeEnds[1]), "-screen", "0",
                         "1024x768x24", "-fbdir", screen_.String(), "-nolisten", "tcp"},
                        {}, (screen_ / "xvfb.log").string(), pipeEnds[1]);
        ::close(pipeEnds[1]);
        std::string number;
        pollfd reading{pipeEnds[0], POLLIN, 0};
        char c = 0;
        while (::poll(&reading, 1, 10000) == 1 && ::read(pipeEnds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        ::close(pipeEnds[0]);
        ASSERT_FALSE(number.empty())
            << "Xvfb did not start: " << testing_support::FileContent(screen_ / "xvfb.log");
        display_ = ":" + number;
    }
    void TearDown() override {
        Stop(program_);
        Stop(server_);
        ProgramFolder::TearDown();
    }

    // The program in its window, in the test's folder, with more settings.
    void StartWindow(std::vector<std::string> settings = {}) {
        // The desktop bus SDL opens keeps a buffer to the end: not ours to free.
        settings.insert(settings.end(), {"DISPLAY=" + display_, "ZQ_DIR=" + Path("").string(),
                                         "ZQ_HOST=window", "ASAN_OPTIONS=detect_leaks=0"});
        program_ = Start({ZQ_PROGRAM}, settings, (screen_ / "program.log").string());
        const auto found = Xdotool("search --sync --onlyvisible --name '^zqgraph'");
        ASSERT_EQ(found.exitCode, 0) << found.err << Log();
        window_ = std::stoul(found.out);
        const auto geometry = Xdotool("getwindowgeometry --shell " + std::to_string(window_));
        ASSERT_EQ(geometry.exitCode, 0) << geometry.err;
        auto value = [&](const std::string& name) {
            const auto at = geometry.out.find(name + "=");
            return at == std::string::npos ? -1
                                           : std::stoi(geometry.out.substr(at + name.size() + 1));
        };
        place_ = host::PicturePlace{value("X"), value("Y"), value("WIDTH"), value("HEIGHT")};
        ASSERT_EQ(place_.width, 640);
        ASSERT_EQ(place_.height, 480);
        ASSERT_EQ(Xdotool("windowfocus --sync " + std::to_string(window_)).exitCode, 0);
    }
    testing_support::CommandResult Xdotool(const std::string& arguments) const {
        return RunShellCommand("DISPLAY=" + display_ + " timeout 10 xdotool " + arguments);
    }
    // Real key presses through XTEST, as a keyboard would type them.
    void Type(const std::string& keys, int delay = 40) const {
        const auto typed = Xdotool("key --delay " + std::to_string(delay) + " " + keys);
        ASSERT_EQ(typed.exitCode, 0) << typed.err;
    }
    std::string Log() const { return testing_support::FileContent(screen_ / "program.log"); }

    // The window's picture as the X server holds it, row by row.
    std::vector<std::uint32_t> Shown() const {
        std::ifstream in(screen_ / "Xvfb_screen0", std::ios::binary);
        const std::string file{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        auto field = [&](int index) {
            std::uint32_t value = 0;
            for (int i = 0; i < 4; ++i) {
                value = value << 8 | static_cast<unsigned char>(file[index * 4 + i]);
            }
            return value;
        };
        std::vector<std::uint32_t> pixels;
        if (file.size() < 100) return pixels;
        // An XWD file: its header's size, bytes a line and colour count,
        // then the colours, then the pixels, 32 bits each, low byte first.
        const std::size_t start = field(0) + std::size_t{field(19)} * 12;
        const std::size_t line = field(12);
        for (int y = place_.y; y < place_.y + place_.height; ++y) {
            for (int x = place_.x; x < place_.x + place_.width; ++x) {
                const std::size_t at = start + y * line + x * 4;
                if (at + 4 > file.size()) return {};
                pixels.push_back(static_cast<unsigned char>(file[at]) |
                                 static_cast<unsigned char>(file[at + 1]) << 8 |
                                 static_cast<unsigned char>(file[at + 2]) << 16);
            }
        }
        return pixels;
    }
    // The headless program's picture as the window shows it: the text
    // cursor drawn in, stretched to 640 x 480.
    static std::vector<std::uint32_t> AsTheWindowShows(const host::Snapshot& snapshot) {
        platform::Image image = snapshot.image;
        if (snapshot.textMode && snapshot.cursorRow >= 0) {
            const int colour = std::stoi(
                snapshot.attributeLines[snapshot.cursorRow].substr(snapshot.cursorColumn * 2, 1),
                nullptr, 16);
            const int top = (snapshot.cursorRow + 1) * platform::kCellHeight - 2;
            for (int y = top; y < top + 2; ++y) {
                for (int x = 0; x < platform::kCellWidth; ++x) {
                    image[y * platform::kScreenWidth +
                          snapshot.cursorColumn * platform::kCellWidth + x] =
                        static_cast<std::uint8_t>(colour);
                }
            }
        }
        const platform::Image stretched = host::StretchedPicture(image, 640, 480);
        std::vector<std::uint32_t> pixels;
        for (const std::uint8_t index : stretched) pixels.push_back(Colour(index));
        return pixels;
    }
    // Waits until the window shows the picture; how many pixels differ at
    // the last look.
    std::size_t AwaitPicture(const std::vector<std::uint32_t>& expected) const {
        std::size_t wrong = expected.size();
        const auto end = Clock::now() + kPatience;
        while (Clock::now() < end) {
            const std::vector<std::uint32_t> shown = Shown();
            wrong = expected.size();
            if (shown.size() == expected.size()) {
                wrong = 0;
                for (std::size_t i = 0; i < shown.size(); ++i) wrong += shown[i] != expected[i];
            }
            if (wrong == 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        return wrong;
    }
    // The window manager's close button: WM_DELETE_WINDOW, sent as a window
    // manager sends it (this X server runs none).
    void CloseWindow() const {
        // Xlib's own types, as its header lays them out; the header itself
        // would bring macros named like the program's types.
        struct ClientMessage {
            int type;
            unsigned long serial;
            int sendEvent;
            void* display;
            unsigned long window;
            unsigned long messageType;
            int format;
            long data[5];
        };
        union Event {
            ClientMessage message;
            long pad[24];
        };
        constexpr int kClientMessage = 33;
        void* x11 = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(x11, nullptr) << ::dlerror();
        using Open = void* (*)(const char*);
        using Atom = unsigned long (*)(void*, const char*, int);
        using Send = int (*)(void*, unsigned long, int, long, Event*);
        using Close = int (*)(void*);
        const auto open = reinterpret_cast<Open>(::dlsym(x11, "XOpenDisplay"));
        const auto atom = reinterpret_cast<Atom>(::dlsym(x11, "XInternAtom"));
        const auto send = reinterpret_cast<Send>(::dlsym(x11, "XSendEvent"));
        const auto close = reinterpret_cast<Close>(::dlsym(x11, "XCloseDisplay"));
        ASSERT_TRUE(open && atom && send && close);
        void* display = open(display_.c_str());
        ASSERT_NE(display, nullptr);
        Event event{};
        event.message.type = kClientMessage;
        event.message.window = window_;
        event.message.messageType = atom(display, "WM_PROTOCOLS", 0);
        event.message.format = 32;
        event.message.data[0] = static_cast<long>(atom(display, "WM_DELETE_WINDOW", 0));
        EXPECT_NE(send(display, window_, 0, 0, &event), 0);
        close(display);  // sends what is queued
    }
    // The headless program's session, then the folder as it was before it.
    testing_support::SessionResult Headless(const std::string& keys) {
        testing_support::SessionResult result = Run(keys);
        headlessDefault_ = ReadBytes("DEFAULT.ZQN");
        Remove("DEFAULT.ZQN");
        Remove("STANDARD.ZQN");
        return result;
    }
    std::optional<int> AwaitEnd() {
        const std::optional<int> code = AwaitExit(program_, kPatience);
        if (code) program_ = -1;
        return code;
    }

    testing_support::TemporaryFolder screen_;
    std::string display_;
    pid_t server_ = -1;
    pid_t program_ = -1;
    unsigned long window_ = 0;
    host::PicturePlace place_;
    std::vector<std::uint8_t> headlessDefault_;
};

// The menu's highlight moved by the arrows, Enter choosing it: plot H(x),
// then Enter back to the menu, and H quits.
TEST_F(WindowSession, TheMenusArrowsAndEnterPlotAsInTheHeadlessProgram) {
    const auto headless = Headless("<Down><Down><Right><Enter><Enter>H");
    ASSERT_EQ(headless.exitCode, 0);
    const auto& shots = headless.snapshots;
    ASSERT_GE(shots.size(), 3u);
    StartWindow();
    Type("Down Down Right");
    EXPECT_EQ(AwaitPicture(AsTheWindowShows(shots[shots.size() - 4])), 0u) << "the menu";
    Type("Return");
    EXPECT_EQ(AwaitPicture(AsTheWindowShows(shots[shots.size() - 3])), 0u) << "the plot";
    Type("Return");
    EXPECT_EQ(AwaitPicture(AsTheWindowShows(shots[shots.size() - 2])), 0u) << "the menu again";
    Type("h");
    EXPECT_EQ(AwaitEnd(), std::optional<int>(0)) << Log();
    EXPECT_EQ(ReadBytes("DEFAULT.ZQN"), headlessDefault_);
}

// Space on a waiting plot plays it: SDL's disk audio driver writes what it
// plays into a file, which holds the samples of zqtool listen's WAV; the
// plot takes no Space, and Enter leaves it as in the headless program.
TEST_F(WindowSession, SpaceOnAPlotPlaysWhatZqtoolListenWrites) {
    const auto headless = Headless("L<Enter>H");
    ASSERT_EQ(headless.exitCode, 0);
    const auto& shots = headless.snapshots;
    const std::string played = (screen_ / "played.raw").string();
    // A buffer every 5 ms: about nine times as fast as it sounds.
    StartWindow({"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + played, "SDL_DISKAUDIODELAY=5"});
    Type("l");
    EXPECT_EQ(AwaitPicture(AsTheWindowShows(shots[shots.size() - 3])), 0u) << "the plot";
    Type("space");

    const auto listened = RunShellCommand(ShellQuoted(ZQ_TOOL) + " listen " +
                                          ShellQuoted(Path("DEFAULT.ZQN").string()) +
                                          " --plot L -o " + ShellQuoted(Path("L.wav").string()));
    ASSERT_EQ(listened.exitCode, 0) << listened.err;
    const std::vector<std::uint8_t> wave = ReadBytes("L.wav");
    ASSERT_GT(wave.size(), 44u);
    ASSERT_EQ(std::string(wave.begin() + 36, wave.begin() + 40), "data");
    const std::vector<std::uint8_t> samples(wave.begin() + 44, wave.end());
    bool heard = false;
    for (const auto end = Clock::now() + kPatience; !heard && Clock::now() < end;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::ifstream in(played, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()};
        // Frames lie at multiples of four bytes in both.
        for (auto at = std::search(bytes.begin(), bytes.end(), samples.begin(), samples.end());
             at != bytes.end() && !heard;
             at = std::search(at + 1, bytes.end(), samples.begin(), samples.end())) {
            heard = (at - bytes.begin()) % 4 == 0;
        }
    }
    EXPECT_TRUE(heard) << "the window did not play zqtool listen's samples\n" << Log();
    EXPECT_EQ(AwaitPicture(AsTheWindowShows(shots[shots.size() - 3])), 0u) << "the plot still";
    Type("Return");
    EXPECT_EQ(AwaitPicture(AsTheWindowShows(shots[shots.size() - 2])), 0u) << "the menu again";
    Type("h");
    EXPECT_EQ(AwaitEnd(), std::optional<int>(0)) << Log();
}

// PageDown on a waiting plot takes the trace point to each point of
// interest in turn, as zqtool points lists them, said in the window's title;
// the plot takes none of the keys, and Enter leaves it as before.
TEST_F(WindowSession, PageDownReachesThePointsZqtoolListsAndEnterLeaves) {
    const auto headless = Headless("L<Enter>H");
    ASSERT_EQ(headless.exitCode, 0);
    const auto& shots = headless.snapshots;
    // SDL's silent driver: each step's tone plays, unheard.
    StartWindow({"SDL_AUDIODRIVER=dummy"});
    Type("l");
    EXPECT_EQ(AwaitPicture(AsTheWindowShows(shots[shots.size() - 3])), 0u) << "the plot";
    const auto listed = RunShellCommand(ShellQuoted(ZQ_TOOL) + " points " +
                                        ShellQuoted(Path("DEFAULT.ZQN").string()) + " --plot L");
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    // "  F(x) = 0 at x = -3.2360679775" and the rest, one to a line.
    std::vector<std::string> points;
    for (std::size_t at = 0, end = 0; (end = listed.out.find('\n', at)) != std::string::npos;
         at = end + 1) {
        const std::string line = listed.out.substr(at, end - at);
        if (line.rfind("  ", 0) == 0) points.push_back(line.substr(2));
    }
    ASSERT_EQ(points.size(), 3u) << listed.out;
    for (const std::string& point : points) {
        Type("Next");
        std::string title;
        for (const auto end = Clock::now() + kPatience;
             Clock::now() < end && title.find(point) == std::string::npos;) {
            title = Xdotool("getwindowname " + std::to_string(window_)).out;
        }
        EXPECT_NE(title.find(point), std::string::npos) << title;
    }
    Type("Left Home space");
    Type("Return");
    EXPECT_EQ(AwaitPicture(AsTheWindowShows(shots[shots.size() - 2])), 0u) << "the menu again";
    Type("h");
    EXPECT_EQ(AwaitEnd(), std::optional<int>(0)) << Log();
}

// F's first field typed as 5, Escape taking it and leaving; J saves.
TEST_F(WindowSession, EditingFWithEscapeAndSavingWithJLeaveTheHeadlessProgramsFile) {
    const auto headless = Headless("D5<Esc>JH");
    ASSERT_EQ(headless.exitCode, 0);
    const auto& shots = headless.snapshots;
    StartWindow();
    Type("d 5");
    EXPECT_EQ(AwaitPicture(AsTheWindowShows(shots[shots.size() - 4])), 0u) << "the editor";
    Type("Escape");
    EXPECT_EQ(AwaitPicture(AsTheWindowShows(shots[shots.size() - 3])), 0u) << "the menu";
    Type("j h");
    EXPECT_EQ(AwaitEnd(), std::optional<int>(0)) << Log();
    EXPECT_EQ(ReadBytes("DEFAULT.ZQN"), headlessDefault_);
    EXPECT_NE(headlessDefault_, testing_support::ProgramFolder::ReadBytes("STANDARD.ZQN"));
}

// A key typed while plot O draws stops it: G, the second curve, is never
// begun, as in the headless program when the key was typed ahead.
TEST_F(WindowSession, AKeyTypedWhileAPlotDrawsStopsIt) {
    const auto stopped = Headless("{Ox}<Enter>H");
    // Its last picture, where the script ends, shows the x the plot's
    // line input echoed.
    const auto echoed = Headless("{Ox}");
    const auto whole = Headless("O<Enter>H");
    ASSERT_EQ(stopped.exitCode, 0);
    const auto& stoppedPlot = echoed.Last();
    const auto& wholePlot = whole.snapshots[whole.snapshots.size() - 3];
    const auto lightBlue = [](const platform::Image& image) {
        return std::count(image.begin(), image.end(), platform::kLightBlue);
    };
    ASSERT_EQ(lightBlue(stoppedPlot.image), 0);
    ASSERT_GT(lightBlue(wholePlot.image), 100);
    StartWindow();
    Type("o x", 0);
    // What F drew before the key may differ; all else is the stopped plot.
    const std::vector<std::uint32_t> expected = AsTheWindowShows(stoppedPlot);
    const std::uint32_t yellow = Colour(platform::kYellow);
    std::size_t wrong = 0;
    const auto end = Clock::now() + kPatience;
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const std::vector<std::uint32_t> shown = Shown();
        wrong = expected.size();
        if (shown.size() != expected.size()) continue;
        wrong = 0;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            wrong += shown[i] != expected[i] && shown[i] != yellow && expected[i] != yellow;
        }
    } while (wrong != 0 && Clock::now() < end);
    EXPECT_EQ(wrong, 0u);
    Type("Return");
    EXPECT_EQ(AwaitPicture(AsTheWindowShows(stopped.snapshots[stopped.snapshots.size() - 2])), 0u);
    Type("h");
    EXPECT_EQ(AwaitEnd(), std::optional<int>(0)) << Log();
}

struct CloseCase {
    const char* name;
    const char* answer;  // xdotool's keys
    bool saved;
    bool ends;
    friend std::ostream& operator<<(std::ostream& out, const CloseCase& c) { return out << c.name; }
};

class WindowSessionClose : public WindowSession, public ::testing::WithParamInterface<CloseCase> {};

// The window manager's close with an edit in memory: the question in the
// window, answered with real keys.
TEST_P(WindowSessionClose, AnEditInMemoryIsAskedAboutAndTheAnswerDone) {
    const CloseCase& c = GetParam();
    const auto edited = Headless("D5<Esc>JH");
    const std::vector<std::uint8_t> editedBytes = headlessDefault_;
    const auto standard = Headless("H");
    const std::vector<std::uint8_t> standardBytes = headlessDefault_;
    ASSERT_NE(editedBytes, standardBytes);
    const auto& menu = edited.snapshots[edited.snapshots.size() - 3];
    StartWindow();
    Type("d 5 Escape");
    EXPECT_EQ(AwaitPicture(AsTheWindowShows(menu)), 0u) << "the menu";
    CloseWindow();
    // The menu with the question over it.
    const host::CloseQuestion question{"DEFAULT.ZQN", 0, {}};
    const host::CloseQuestionPlace place = host::PlaceCloseQuestion(
        question, host::PicturePlace{0, 0, 640, 480});
    ASSERT_EQ(place.scale, 1);
    std::vector<std::uint32_t> asking = AsTheWindowShows(menu);
    const platform::Image box = host::CloseQuestionPicture(question, place);
    for (int y = 0; y < place.box.height; ++y) {
        for (int x = 0; x < place.box.width; ++x) {
            asking[static_cast<std::size_t>(place.box.y + y) * 640 + place.box.x + x] = Colour(
                box[static_cast<std::size_t>(y) * place.box.width + x]);
        }
    }
    EXPECT_EQ(AwaitPicture(asking), 0u) << "the question";
    Type(c.answer);
    if (!c.ends) {
        EXPECT_EQ(AwaitPicture(AsTheWindowShows(menu)), 0u) << "back at the menu";
        Type("h");
    }
    EXPECT_EQ(AwaitEnd(), std::optional<int>(0)) << Log();
    EXPECT_EQ(ReadBytes("DEFAULT.ZQN"), c.saved ? editedBytes : standardBytes);
}

INSTANTIATE_TEST_SUITE_P(Answers, WindowSessionClose,
                         ::testing::Values(CloseCase{"Save", "Return", true, true},
                                           CloseCase{"DontSave", "Right Return", false, true},
                                           CloseCase{"Cancel", "Escape", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The terminal closed: a hang-up asks as the window's close does.
TEST_F(WindowSession, AHangUpAsksAboutTheEditInMemory) {
    const auto edited = Headless("D5<Esc>JH");
    const std::vector<std::uint8_t> editedBytes = headlessDefault_;
    StartWindow();
    Type("d 5 Escape");
    EXPECT_EQ(AwaitPicture(AsTheWindowShows(edited.snapshots[edited.snapshots.size() - 3])), 0u);
    ASSERT_EQ(::kill(program_, SIGHUP), 0);
    // The title says the question is up; Enter saves.
    const auto end = Clock::now() + kPatience;
    std::string title;
    while (Clock::now() < end && title != "zqgraph - unsaved changes\n") {
        title = Xdotool("getwindowname " + std::to_string(window_)).out;
    }
    EXPECT_EQ(title, "zqgraph - unsaved changes\n");
    Type("Return");
    EXPECT_EQ(AwaitEnd(), std::optional<int>(0)) << Log();
    EXPECT_EQ(ReadBytes("DEFAULT.ZQN"), editedBytes);
}

// The X server killed with an edit in memory, at the menu and with the
// question up: the set is in a recovery file of its own, the user's files
// as they were.
class WindowSessionLost : public WindowSession, public ::testing::WithParamInterface<bool> {};

TEST_P(WindowSessionLost, ALostDisplayKeepsTheEditInARecoveryFile) {
    const bool asking = GetParam();
    const auto edited = Headless("D5<Esc>JH");
    const std::vector<std::uint8_t> editedBytes = headlessDefault_;
    Headless("H");
    const std::vector<std::uint8_t> standardBytes = headlessDefault_;
    StartWindow();
    Type("d 5 Escape");
    EXPECT_EQ(AwaitPicture(AsTheWindowShows(edited.snapshots[edited.snapshots.size() - 3])), 0u);
    if (asking) CloseWindow();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Stop(server_);
    EXPECT_EQ(AwaitEnd(), std::optional<int>(1)) << Log();
    EXPECT_NE(Log().find("the unsaved changes are kept in RECOV_01.ZQN"), std::string::npos)
        << Log();
    EXPECT_EQ(ReadBytes("RECOV_01.ZQN"), editedBytes);
    EXPECT_EQ(ReadBytes("DEFAULT.ZQN"), standardBytes);
}

INSTANTIATE_TEST_SUITE_P(AtTheMenuAndAsking, WindowSessionLost, ::testing::Bool(),
                         [](const auto& info) {
                             return std::string(info.param ? "asking" : "at_the_menu");
                         });

}  // namespace
