// The window's own keys, F11, Alt+Enter and F12, on SDL's dummy video driver
// (which, unlike the offscreen one, loads no graphics stack that leaks): key
// events go through the same queue and handling as typed ones.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "host/readout_strip.hpp"
#include "host/sdl_host.hpp"
#include "host/window_frame.hpp"
#include "host/window_notice.hpp"
#include "host/window_picture.hpp"
#include "platform/halt.hpp"
#include "support/environment_settings.hpp"
#include "support/sdl_key_event.hpp"
#include "support/png_reading.hpp"
#include "support/temporary_folder.hpp"

namespace {

using platform::KeyPress;
using testing_support::EntriesOf;

std::uint32_t Colour(int index) {
    const platform::Rgb& c = platform::kPalette[index];
    return (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
}

class WindowKeys : public ::testing::Test {
protected:
    void SetUp() override {
        // Screenshots land in the current folder, the program's folder,
        // unless a test names a pictures folder.
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_.Path());
        Set("ZQ_PICTURES_DIR", nullptr);
        Set("SDL_VIDEODRIVER", "dummy");
        // The software renderer lets the test read back what was presented;
        // without one asked for, the window draws on its window surface.
        Set("SDL_RENDER_DRIVER", renderer_);
        window_.emplace([this] { return clock_ ? clock_() : SDL_GetTicks64(); });
        if (!window_->DisplayFailure().empty()) {
            GTEST_SKIP() << "no SDL window on the dummy driver: " << window_->DisplayFailure();
        }
        platform::FillText(display_, 0x1F);
        display_.cursorRow = -1;  // no cursor in the way of the colours
    }
    void TearDown() override {
        window_.reset();
        environment_.Restore();
        std::filesystem::current_path(previous_);
    }
    void Set(const std::string& name, const char* value) { environment_.Set(name, value); }

    void PushKey(SDL_Keycode key, Uint16 modifiers = KMOD_NONE, bool repeat = false) const {
        ASSERT_TRUE(testing_support::PushKeyDown(
            window_->Window(), key, modifiers,
            repeat ? testing_support::KeyRepeat::Yes : testing_support::KeyRepeat::No))
            << SDL_GetError();
    }
    void PushText(const char* text) const {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = SDL_GetWindowID(window_->Window());
        SDL_strlcpy(event.text.text, text, sizeof event.text.text);
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    // The program waits for a key: the window takes what is queued.
    std::vector<KeyPress> KeysAfterAWait() {
        PushText("z");  // ends the wait whatever came before
        std::vector<KeyPress> keys = window_->AwaitKeys(display_);
        EXPECT_FALSE(keys.empty());
        if (!keys.empty() && keys.back() == KeyPress{'z', false}) keys.pop_back();
        return keys;
    }
    std::uint32_t PresentedPixel(int x, int y) const {
        return PresentedPixels(host::PicturePlace{x, y, 1, 1})[0];
    }
    // The output's pixels in a rectangle, row by row, from the renderer or
    // the window surface, whichever the window draws with.
    std::vector<std::uint32_t> PresentedPixels(const host::PicturePlace& place) const {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(place.width) * place.height);
        if (SDL_Renderer* renderer = SDL_GetRenderer(window_->Window())) {
            const SDL_Rect rect{place.x, place.y, place.width, place.height};
            EXPECT_EQ(SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_RGB888, pixels.data(),
                                           place.width * 4),
                      0)
                << SDL_GetError();
        } else {
            SDL_Surface* surface = SDL_GetWindowSurface(window_->Window());
            EXPECT_NE(surface, nullptr) << SDL_GetError();
            if (surface == nullptr) return pixels;
            const auto* from = static_cast<const unsigned char*>(surface->pixels) +
                               static_cast<std::ptrdiff_t>(place.y) * surface->pitch +
                               place.x * surface->format->BytesPerPixel;
            EXPECT_EQ(SDL_ConvertPixels(place.width, place.height, surface->format->format, from,
                                        surface->pitch, SDL_PIXELFORMAT_RGB888, pixels.data(),
                                        place.width * 4),
                      0)
                << SDL_GetError();
        }
        for (auto& pixel : pixels) pixel &= 0xFFFFFF;
        return pixels;
    }
    void OutputSize(int& width, int& height) const {
        width = height = 0;
        if (SDL_Renderer* renderer = SDL_GetRenderer(window_->Window())) {
            SDL_GetRendererOutputSize(renderer, &width, &height);
        } else if (SDL_Surface* surface = SDL_GetWindowSurface(window_->Window())) {
            width = surface->w;
            height = surface->h;
        }
    }
    host::PicturePlace OutputPicture() const {
        int width = 0;
        int height = 0;
        OutputSize(width, height);
        return host::PlacePicture(width, height);
    }
    // Where the notice up now is drawn.
    host::NoticePlace NoticeNow() const {
        int width = 0;
        int height = 0;
        OutputSize(width, height);
        return host::PlaceNotice(window_->NoticeLines(), width, height, OutputPicture());
    }
    std::size_t NoticeTextPixels(const host::PicturePlace& box,
                                 int colour = host::kNoticeText) const {
        const auto pixels = PresentedPixels(box);
        return static_cast<std::size_t>(std::count(pixels.begin(), pixels.end(), Colour(colour)));
    }
    std::string Title() const { return SDL_GetWindowTitle(window_->Window()); }
    // A window taller than 4:3: the 640 x 480 picture with a letterbox below.
    void UseTallWindow() {
        SDL_SetWindowSize(window_->Window(), 640, 600);
        EXPECT_TRUE(KeysAfterAWait().empty());
        ASSERT_EQ(OutputPicture(), (host::PicturePlace{0, 60, 640, 480}));
    }

    // Files named zqgraph-YYYYMMDD-HHMMSS.png, or with a -N before the .png.
    std::vector<std::string> Screenshots() const { return Screenshots(folder_.Path()); }
    std::vector<std::string> Screenshots(const std::filesystem::path& folder) const {
        auto digits = [](const std::string& text) {
            return !text.empty() && std::all_of(text.begin(), text.end(),
                                                [](char c) { return c >= '0' && c <= '9'; });
        };
        std::vector<std::string> names;
        for (const std::string& name : EntriesOf(folder)) {
            if (name.size() < 27 || name.rfind("zqgraph-", 0) != 0 ||
                name.substr(name.size() - 4) != ".png" || name[16] != '-') {
                continue;
            }
            const std::string suffix = name.substr(23, name.size() - 27);
            if (digits(name.substr(8, 8)) && digits(name.substr(17, 6)) &&
                (suffix.empty() || (suffix[0] == '-' && digits(suffix.substr(1))))) {
                names.push_back(name);
            }
        }
        return names;
    }

    testing_support::TemporaryFolder folder_;
    std::filesystem::path previous_;
    testing_support::EnvironmentSettings environment_;
    std::optional<host::SdlHost> window_;
    platform::DisplayAdapter display_;
    std::function<std::uint64_t()> clock_;  // SDL's when empty
    // SDL's clock moved on by ahead_, every reading kept.
    void UseClockAhead() {
        clock_ = [this] {
            const std::uint64_t real = SDL_GetTicks64();
            readings_.push_back(real);
            return real + ahead_;
        };
    }
    std::int64_t ahead_ = 0;
    std::vector<std::uint64_t> readings_;
    // How long the notice of NoticeUpEndingSoon has left.
    static constexpr std::uint64_t kNoticeLeft = 500;
    // F12's notice, put up on a clock that is then moved on: it ends
    // kNoticeLeft after the first reading of F12's wait, or a little later
    // (however long the save took on a busy machine). The real time of that
    // reading; the readings are kept from here.
    std::uint64_t NoticeUpEndingSoon() {
        UseClockAhead();
        readings_.clear();
        PushKey(SDLK_F12);
        EXPECT_TRUE(KeysAfterAWait().empty());
        EXPECT_FALSE(window_->NoticeLines().empty());
        const std::uint64_t begun = readings_.empty() ? SDL_GetTicks64() : readings_.front();
        ahead_ = static_cast<std::int64_t>(host::kNoticeMilliseconds - kNoticeLeft);
        readings_.clear();
        return begun;
    }
    // Whether the clock was read in [from, to) of real time.
    bool WokeBetween(std::uint64_t from, std::uint64_t to) const {
        return std::any_of(readings_.begin(), readings_.end(),
                           [&](std::uint64_t reading) { return reading >= from && reading < to; });
    }
    const char* renderer_ = "software";  // none: the window surface
};

TEST_F(WindowKeys, F11AndAltEnterSwitchFullscreenAndNeverReachTheProgram) {
    EXPECT_FALSE(window_->Fullscreen());
    PushKey(SDLK_F11);
    EXPECT_TRUE(KeysAfterAWait().empty());
    EXPECT_TRUE(window_->Fullscreen());
    PushKey(SDLK_F11);
    EXPECT_TRUE(KeysAfterAWait().empty());
    EXPECT_FALSE(window_->Fullscreen());

    for (const SDL_Keycode enter : {SDLK_RETURN, SDLK_KP_ENTER}) {
        PushKey(enter, KMOD_LALT);
        EXPECT_TRUE(KeysAfterAWait().empty());
        EXPECT_TRUE(window_->Fullscreen());
        PushKey(enter, KMOD_RALT);
        EXPECT_TRUE(KeysAfterAWait().empty());
        EXPECT_FALSE(window_->Fullscreen());
    }
}

TEST_F(WindowKeys, EnterWithoutAltAndTheOtherKeysStillGoToTheProgram) {
    PushKey(SDLK_RETURN);
    PushKey(SDLK_F10);
    PushKey(SDLK_RETURN, KMOD_LCTRL);
    EXPECT_EQ(KeysAfterAWait(), (std::vector<KeyPress>{{13, false}, {68, true}, {13, false}}));
    EXPECT_FALSE(window_->Fullscreen());
}

TEST_F(WindowKeys, AHeldKeyActsOnce) {
    PushKey(SDLK_F11);
    PushKey(SDLK_F11, KMOD_NONE, true);  // a second switch would undo the first
    PushKey(SDLK_F12);
    PushKey(SDLK_F12, KMOD_NONE, true);
    EXPECT_TRUE(KeysAfterAWait().empty());
    EXPECT_TRUE(window_->Fullscreen());
    EXPECT_EQ(Screenshots().size(), 1u);
}

// The dummy driver's screen is 1024 x 768: the picture fills it, every
// display pixel scaled sharply (exactly as the composer draws it).
TEST_F(WindowKeys, FullscreenFillsTheScreensHeight) {
    PushKey(SDLK_F11);
    EXPECT_TRUE(KeysAfterAWait().empty());
    ASSERT_TRUE(window_->Fullscreen());
    int width = 0;
    int height = 0;
    OutputSize(width, height);
    ASSERT_EQ(OutputPicture(), (host::PicturePlace{0, 0, 1024, 768})) << width << " x " << height;
    const auto shown = PresentedPixels(host::PicturePlace{0, 0, width, height});
    EXPECT_TRUE(std::all_of(shown.begin(), shown.end(),
                            [](std::uint32_t pixel) { return pixel == Colour(1); }));
}

TEST_F(WindowKeys, F12SavesTheCurrentPictureInTheProgramsFolderUnderNewNames) {
    platform::CellAt(display_, 0, 0) = platform::TextCell{' ', 0x4F};  // red top-left cell
    PushText("a");
    PushKey(SDLK_F12);
    PushText("b");
    PushKey(SDLK_F12);
    EXPECT_EQ(KeysAfterAWait(), (std::vector<KeyPress>{{'a', false}, {'b', false}}));
    const std::vector<std::string> names = Screenshots();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(EntriesOf(folder_.Path()), names);  // nothing else is written
    for (const std::string& name : names) {
        const auto picture = testing_support::ReadPng((folder_ / name).string());
        ASSERT_TRUE(picture.has_value()) << name;
        EXPECT_EQ(picture->width, 1280);
        EXPECT_EQ(picture->height, 960);
        EXPECT_EQ(picture->At(4, 4), Colour(4));
        EXPECT_EQ(picture->At(640, 480), Colour(1));
    }
}

TEST_F(WindowKeys, F12SavesInTheFolderZqPicturesDirNamesAndANoticeSaysWhere) {
    const std::filesystem::path pictures = folder_ / "Pictures";
    std::filesystem::create_directories(pictures);
    Set("ZQ_PICTURES_DIR", pictures.c_str());
    PushKey(SDLK_F12);
    EXPECT_TRUE(KeysAfterAWait().empty());
    const std::vector<std::string> names = Screenshots(pictures);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(EntriesOf(pictures), names);
    EXPECT_EQ(EntriesOf(folder_.Path()), std::vector<std::string>{"Pictures"});
    EXPECT_EQ(window_->NoticeLines(),
              (std::vector<std::string>{"Saved " + names[0], "in " + pictures.string()}));
    EXPECT_EQ(Title(), "zqgraph - saved " + names[0] + " in " + pictures.string());
}

// A folder that takes no picture is neither made nor written to: the
// program's folder takes it, and the notice says why.
TEST_F(WindowKeys, APicturesFolderThatTakesNoPictureLeavesItToTheProgramsFolder) {
    testing_support::TemporaryFolder elsewhere;
    const std::filesystem::path missing = elsewhere / "missing";
    const std::filesystem::path file = elsewhere / "file";
    testing_support::WriteFile(file, "not a folder");
    std::vector<std::filesystem::path> refusing = {missing, file};
    const std::filesystem::path locked = elsewhere / "locked";
    std::filesystem::create_directories(locked);
    std::filesystem::permissions(
        locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (::access(locked.c_str(), W_OK) != 0) refusing.push_back(locked);  // not as root

    for (const std::filesystem::path& folder : refusing) {
        SCOPED_TRACE(folder.string());
        Set("ZQ_PICTURES_DIR", folder.c_str());
        const std::size_t before = Screenshots().size();
        PushKey(SDLK_F12);
        EXPECT_TRUE(KeysAfterAWait().empty());
        const std::vector<std::string> names = Screenshots();
        ASSERT_EQ(names.size(), before + 1);
        const std::vector<std::string> lines = window_->NoticeLines();
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0].rfind("Saved zqgraph-", 0), 0u) << lines[0];
        EXPECT_EQ(lines[1], "in " + std::filesystem::current_path().string());
        EXPECT_EQ(lines[2].rfind("(" + folder.string() + ": ", 0), 0u) << lines[2];
    }
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_EQ(testing_support::FileContent(file), "not a folder");
    EXPECT_TRUE(EntriesOf(locked).empty());
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

// Over the picture's edge in a 4:3 window, in the letterbox below it in a
// taller one; the picture underneath and the saved file are as they were.
TEST_F(WindowKeys, TheNoticeIsDrawnOnTheWindowOnlyNeverInThePicture) {
    for (const bool tall : {false, true}) {
        SCOPED_TRACE(tall ? "tall window" : "window");
        if (tall) UseTallWindow();
        const std::size_t before = Screenshots().size();
        PushKey(SDLK_F12);
        EXPECT_TRUE(KeysAfterAWait().empty());
        const host::PicturePlace picture = OutputPicture();
        const host::NoticePlace notice = NoticeNow();
        ASSERT_EQ(notice.lines.size(), 2u);
        EXPECT_EQ(notice.inLetterbox, tall);
        EXPECT_GT(NoticeTextPixels(notice.box), 50u);

        // Where the notice is not, the picture is the display's: all blue.
        const auto shown = PresentedPixels(picture);
        for (int y = 0; y < picture.height; ++y) {
            const int outputY = picture.y + y;
            if (outputY >= notice.box.y && outputY < notice.box.y + notice.box.height) continue;
            for (int x = 0; x < picture.width; x += 7) {
                ASSERT_EQ(shown[static_cast<std::size_t>(y) * picture.width + x], Colour(1))
                    << x << ", " << y;
            }
        }
        const std::vector<std::string> names = Screenshots();
        ASSERT_EQ(names.size(), before + 1);
        std::string newest = *std::max_element(names.begin(), names.end());
        const auto saved = testing_support::ReadPng((folder_ / newest).string());
        ASSERT_TRUE(saved.has_value());
        EXPECT_TRUE(std::all_of(saved->pixels.begin(), saved->pixels.end(),
                                [](std::uint32_t pixel) { return pixel == Colour(1); }));
    }
}

// On a clock the test moves: up for two seconds, then the picture without it
// and the title as before.
TEST_F(WindowKeys, TheNoticeEndsAfterTwoSecondsAndTheTitleReturns) {
    std::uint64_t now = SDL_GetTicks64() + 100000;
    clock_ = [&now] { return now; };
    PushKey(SDLK_F12);
    window_->Waiting(display_, platform::WaitKind::KeyRead);
    const host::NoticePlace notice = NoticeNow();
    ASSERT_EQ(notice.lines.size(), 2u);
    EXPECT_GT(NoticeTextPixels(notice.box), 50u);
    EXPECT_NE(Title(), "zqgraph");

    now += host::kNoticeMilliseconds - 1;
    window_->Waiting(display_, platform::WaitKind::KeyRead);
    EXPECT_EQ(window_->NoticeLines().size(), 2u);
    EXPECT_GT(NoticeTextPixels(notice.box), 50u);

    now += 1;
    window_->Waiting(display_, platform::WaitKind::KeyRead);
    EXPECT_TRUE(window_->NoticeLines().empty());
    EXPECT_EQ(NoticeTextPixels(notice.box), 0u);
    const auto shown = PresentedPixels(notice.box);
    EXPECT_TRUE(std::all_of(shown.begin(), shown.end(),
                            [](std::uint32_t pixel) { return pixel == Colour(1); }));
    EXPECT_EQ(Title(), "zqgraph");
}

// A wait for a key wakes once when the notice ends, so that it goes at its
// time, and otherwise sleeps: the clock is read a few times, not in a loop.
TEST_F(WindowKeys, TheNoticesEndWakesAWaitForAKeyWithoutSpinning) {
    const std::uint64_t begun = NoticeUpEndingSoon();
    // A key comes 2 s from here, far enough for a busy machine to tell the
    // two wakes apart.
    const std::uint64_t start = SDL_GetTicks64();
    const Uint32 windowId = SDL_GetWindowID(window_->Window());
    std::thread typist([windowId] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2000));
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = windowId;
        SDL_strlcpy(event.text.text, "y", sizeof event.text.text);
        SDL_PushEvent(&event);
    });
    const std::vector<KeyPress> keys = window_->AwaitKeys(display_);
    typist.join();
    EXPECT_EQ(keys, (std::vector<KeyPress>{{'y', false}}));
    EXPECT_TRUE(window_->NoticeLines().empty());
    EXPECT_EQ(Title(), "zqgraph");
    EXPECT_TRUE(WokeBetween(begun + kNoticeLeft, start + 1900))
        << "the wait did not wake when the notice ended";
    EXPECT_LT(readings_.size(), 40u);
}

// A timed pause ends the notice at its time too, not at the pause's end.
TEST_F(WindowKeys, TheNoticesEndWakesATimedPause) {
    const std::uint64_t begun = NoticeUpEndingSoon();
    const host::NoticePlace notice = NoticeNow();
    const std::uint64_t start = SDL_GetTicks64();
    EXPECT_TRUE(window_->Sleep(2000).empty());
    EXPECT_TRUE(window_->NoticeLines().empty());
    EXPECT_EQ(NoticeTextPixels(notice.box), 0u);
    EXPECT_EQ(Title(), "zqgraph");
    EXPECT_TRUE(WokeBetween(begun + kNoticeLeft, start + 1900))
        << "the pause did not wake when the notice ended";
    EXPECT_LT(readings_.size(), 40u);
}

// ---- Closing the window ------------------------------------------------------

constexpr const char* kRefused = "Runtime error 5 at rewrite MY_1.ZQN.";

// What the user does while the question is up, as SDL events queued behind
// the close.
struct Answering {
    const char* name;
    std::vector<SDL_Keycode> keys;          // key-down events; a letter or space goes as text
    int clickOn;                            // a button of kCloseButtons clicked last, or -1
    std::vector<const char*> saveProblems;  // what each Save returns, in turn
    int saves;
    bool ends;
    friend std::ostream& operator<<(std::ostream& out, const Answering& c) { return out << c.name; }
};

// The question is the window's own, asked over the picture: each case
// closes by the window's own event and by a quit event (a signal).
class WindowClosing : public WindowKeys,
                      public ::testing::WithParamInterface<std::tuple<Answering, bool>> {
protected:
    void PushClose(bool byQuitEvent) const {
        SDL_Event event{};
        if (byQuitEvent) {
            event.type = SDL_QUIT;
        } else {
            event.type = SDL_WINDOWEVENT;
            event.window.event = SDL_WINDOWEVENT_CLOSE;
            event.window.windowID = SDL_GetWindowID(window_->Window());
        }
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    // The question over the picture, Save chosen, exactly as drawn alone.
    void ExpectQuestionShown(const char* problem) const {
        const host::CloseQuestion question{"MY_1.ZQN", 0, problem};
        const host::CloseQuestionPlace place = host::PlaceCloseQuestion(question, OutputPicture());
        ASSERT_GT(place.scale, 0);
        const platform::Image drawn = host::CloseQuestionPicture(question, place);
        const auto shown = PresentedPixels(place.box);
        const int width = place.box.width / place.scale;
        int wrong = 0;
        for (int y = 0; y < place.box.height; ++y) {
            for (int x = 0; x < place.box.width; ++x) {
                const int index =
                    drawn[static_cast<std::size_t>(y / place.scale) * width + x / place.scale];
                wrong += shown[static_cast<std::size_t>(y) * place.box.width + x] != Colour(index);
            }
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(Title(), "zqgraph - unsaved changes");
    }
    void PushClick(int button) const {
        int width = 0;
        int height = 0;
        OutputSize(width, height);
        host::CloseQuestion question{"MY_1.ZQN", 0, {}};
        const host::PicturePlace at =
            host::PlaceCloseQuestion(question, OutputPicture()).buttons[button];
        ASSERT_GT(at.width, 0);
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.windowID = SDL_GetWindowID(window_->Window());
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = at.x + at.width / 2;
        event.button.y = at.y + at.height / 2;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
};

TEST_P(WindowClosing, AsksInTheWindowAndDoesWhatTheAnswerSays) {
    const auto& [c, byQuitEvent] = GetParam();
    int saves = 0;
    std::vector<std::vector<std::string>> askedWith;
    window_->CurrentFileIs("MY_1.ZQN");
    window_->WorkIs({[] { return true; },
                     [&]() -> std::string {
                         askedWith.push_back(window_->QuestionLines());
                         ExpectQuestionShown(askedWith.size() > 1 ? kRefused : "");
                         const std::size_t turn = static_cast<std::size_t>(saves++);
                         return turn < c.saveProblems.size() ? c.saveProblems[turn] : "";
                     }});
    PushClose(byQuitEvent);
    for (const SDL_Keycode key : c.keys) {
        if ((key >= SDLK_a && key <= SDLK_z) || key == SDLK_SPACE) {
            const char text[2] = {static_cast<char>(key), '\0'};
            PushText(text);
        } else {
            PushKey(key);
        }
    }
    if (c.clickOn >= 0) PushClick(c.clickOn);
    PushText("q");  // the program's next key, after the question
    std::optional<int> exitCode;
    std::vector<KeyPress> keys;
    try {
        keys = window_->AwaitKeys(display_);
    } catch (const platform::Halt& halt) {
        exitCode = halt.exitCode;
    }
    EXPECT_EQ(saves, c.saves);
    EXPECT_EQ(exitCode, c.ends ? std::optional<int>(0) : std::nullopt);
    // The question takes every key typed while it is up.
    if (!c.ends) {
        EXPECT_EQ(keys, (std::vector<KeyPress>{{'q', false}}));
    }
    EXPECT_TRUE(window_->QuestionLines().empty());
    ASSERT_EQ(askedWith.size(), static_cast<std::size_t>(c.saves));
    for (std::size_t i = 0; i < askedWith.size(); ++i) {
        ASSERT_GE(askedWith[i].size(), 4u);
        EXPECT_EQ(askedWith[i][0], "Changes not saved in MY_1.ZQN.");
        // After a failed Save the question says why, and asks again.
        const bool saidWhy = std::find(askedWith[i].begin(), askedWith[i].end(),
                                       "Not saved: Runtime error 5 at rewrite MY_1.ZQN.") !=
                             askedWith[i].end();
        EXPECT_EQ(saidWhy, i > 0) << i;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Answers, WindowClosing,
    ::testing::Combine(
        ::testing::Values(
            Answering{"enter_saves", {SDLK_RETURN}, -1, {}, 1, true},
            Answering{"keypad_enter_saves", {SDLK_KP_ENTER}, -1, {}, 1, true},
            Answering{"click_save", {}, 0, {}, 1, true},
            Answering{"right_enter_discards", {SDLK_RIGHT, SDLK_RETURN}, -1, {}, 0, true},
            Answering{"d_space_discards", {SDLK_d, SDLK_SPACE}, -1, {}, 0, true},
            Answering{"click_dont_save", {}, 1, {}, 0, true},
            Answering{"escape_goes_back", {SDLK_ESCAPE}, -1, {}, 0, false},
            Answering{"tab_tab_enter_goes_back", {SDLK_TAB, SDLK_TAB, SDLK_RETURN}, -1, {}, 0,
                      false},
            Answering{"left_wraps_to_cancel", {SDLK_LEFT, SDLK_RETURN}, -1, {}, 0, false},
            Answering{"right_thrice_wraps_to_save", {SDLK_RIGHT, SDLK_RIGHT, SDLK_RIGHT,
                      SDLK_RETURN}, -1, {}, 1, true},
            Answering{"click_cancel", {}, 2, {}, 0, false},
            Answering{"other_keys_answer_nothing", {SDLK_x, SDLK_UP, SDLK_F1, SDLK_ESCAPE}, -1, {},
                      0, false},
            Answering{"failed_save_then_saved", {SDLK_RETURN, SDLK_RETURN}, -1, {kRefused}, 2,
                      true},
            Answering{"failed_save_then_cancel", {SDLK_RETURN, SDLK_ESCAPE}, -1, {kRefused}, 1,
                      false},
            Answering{"failed_save_then_discard", {SDLK_RETURN, SDLK_d, SDLK_RETURN}, -1,
                      {kRefused}, 1, true}),
        ::testing::Bool()),
    // clang-format on
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "_quit_event" : "_window_event");
    });

// A quit signal while the question waits: no one is there to answer, so the
// set is kept before the program ends; a second close of the window is the
// same question still.
TEST_F(WindowKeys, ASecondQuitWhileTheQuestionWaitsKeepsTheSetAndEnds) {
    int saves = 0;
    int keeps = 0;
    window_->WorkIs({[] { return true; },
                     [&saves] {
                         ++saves;
                         return std::string();
                     },
                     [&keeps] {
                         ++keeps;
                         return std::string("RECOV_01.ZQN");
                     }});
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    event.window.windowID = SDL_GetWindowID(window_->Window());
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    event = SDL_Event{};
    event.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    std::optional<int> exitCode;
    try {
        window_->AwaitKeys(display_);
    } catch (const platform::Halt& halt) {
        exitCode = halt.exitCode;
    }
    EXPECT_EQ(exitCode, std::optional<int>(0));
    EXPECT_EQ(keeps, 1);
    EXPECT_EQ(saves, 0);
}

TEST_F(WindowKeys, WithoutUnsavedEditsTheWindowClosesAtOnce) {
    int saves = 0;
    window_->WorkIs({[] { return false; },
                     [&saves] {
                         ++saves;
                         return std::string();
                     }});
    SDL_Event event{};
    event.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    PushText("a");
    try {
        window_->AwaitKeys(display_);
        ADD_FAILURE() << "the close was not taken";
    } catch (const platform::Halt& halt) {
        EXPECT_EQ(halt.exitCode, 0);
    }
    EXPECT_EQ(saves, 0);
}

// The same window drawn through a software renderer and through its window
// surface: the two must show the same output.
class WindowOutput : public WindowKeys, public ::testing::WithParamInterface<bool> {
protected:
    WindowOutput() { renderer_ = GetParam() ? nullptr : "software"; }
    void PushPointer(int x, int y) const {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = SDL_GetWindowID(window_->Window());
        event.motion.x = x;
        event.motion.y = y;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    void PushLeave() const {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = SDL_WINDOWEVENT_LEAVE;
        event.window.windowID = SDL_GetWindowID(window_->Window());
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    // Where the readout's strip is drawn, if anywhere.
    host::NoticePlace StripNow() const {
        int width = 0;
        int height = 0;
        OutputSize(width, height);
        return host::PlaceReadout(window_->ReadoutLines(), width, height, OutputPicture());
    }
    void ExpectPictureAllBlue() const {
        const host::PicturePlace picture = OutputPicture();
        const auto shown = PresentedPixels(picture);
        EXPECT_TRUE(std::all_of(shown.begin(), shown.end(),
                                [](std::uint32_t pixel) { return pixel == Colour(1); }));
    }
};

// Every output pixel: black around the picture, and in it the display
// stretched exactly as a screenshot of that size stretches it.
TEST_P(WindowOutput, ThePictureIsTheDisplayStretchedAsAScreenshotIs) {
    EXPECT_EQ(window_->DrawsOnSurface(), GetParam());
    display_.mode = platform::DisplayMode::Graphics;
    platform::Image& page = display_.pages[display_.visualPage];
    for (int y = 0; y < platform::kScreenHeight; ++y) {
        for (int x = 0; x < platform::kScreenWidth; ++x) {
            page[static_cast<std::size_t>(y) * platform::kScreenWidth + x] =
                static_cast<std::uint8_t>((x / 3 + y / 2 + (x * y) % 7) % 16);
        }
    }
    // A tall window (nearest pixels, as screenshots), then fullscreen (sharp,
    // as the composer draws it, on the renderer as on the surface).
    for (const bool fullscreen : {false, true}) {
        SCOPED_TRACE(fullscreen ? "fullscreen" : "window");
        if (fullscreen) PushKey(SDLK_F11);
        if (!fullscreen) UseTallWindow();
        EXPECT_TRUE(KeysAfterAWait().empty());
        ASSERT_EQ(window_->Fullscreen(), fullscreen);
        int width = 0;
        int height = 0;
        OutputSize(width, height);
        const host::PicturePlace picture = OutputPicture();
        std::array<std::uint32_t, 16> colours{};
        for (int i = 0; i < 16; ++i) colours[i] = Colour(i);
        std::vector<std::uint32_t> expected(static_cast<std::size_t>(width) * height);
        if (fullscreen) {
            host::ComposeOutput(page, picture, host::PictureScaling::Sharp, {}, colours,
                                expected.data(), width, width, height);
        } else {
            const platform::Image stretched = host::StretchedPicture(page, picture.width,
                                                                     picture.height);
            for (int y = 0; y < picture.height; ++y) {
                for (int x = 0; x < picture.width; ++x) {
                    expected[static_cast<std::size_t>(y + picture.y) * width + x + picture.x] =
                        Colour(stretched[static_cast<std::size_t>(y) * picture.width + x]);
                }
            }
        }
        const auto shown = PresentedPixels(host::PicturePlace{0, 0, width, height});
        int wrong = 0;
        for (std::size_t i = 0; i < shown.size(); ++i) wrong += shown[i] != expected[i];
        EXPECT_EQ(wrong, 0) << width << " x " << height;
    }
}

// The plot's readout for the display pixel under the pointer: in the title,
// and in the letterbox below the picture where there is one, never over the
// picture; gone when the pointer leaves the picture or the window, or the
// plot its readout.
TEST_P(WindowOutput, ThePointerIsReadOutInTheTitleAndTheLetterboxNeverOverThePicture) {
    std::vector<std::pair<int, int>> asked;
    window_->ReadoutIs({[&asked](int x, int y) {
        asked.emplace_back(x, y);
        return std::vector<std::string>{"x = " + std::to_string(x), "y = " + std::to_string(y)};
    }});
    EXPECT_EQ(Title(), "zqgraph");  // no pointer over the window yet

    for (const bool tall : {false, true}) {
        SCOPED_TRACE(tall ? "tall window" : "window");
        if (tall) UseTallWindow();
        EXPECT_TRUE(KeysAfterAWait().empty());
        const host::PicturePlace picture = OutputPicture();
        // Display column 100 and row 175 of 350 rows stretched to 480.
        ASSERT_EQ(picture.width, 640);
        ASSERT_EQ(picture.height, 480);
        PushPointer(picture.x + 100, picture.y + 240);
        EXPECT_TRUE(KeysAfterAWait().empty());
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.back(), std::make_pair(100, 175));
        EXPECT_EQ(Title(), "zqgraph -  x = 100  y = 175");
        const host::NoticePlace strip = StripNow();
        EXPECT_EQ(strip.inLetterbox, tall);
        if (tall) {
            EXPECT_EQ(strip.lines, (std::vector<std::string>{"x = 100", "y = 175"}));
            EXPECT_GE(strip.box.y, picture.y + picture.height);
            EXPECT_GT(NoticeTextPixels(strip.box, 15), 50u);  // no curve: white
        }
        ExpectPictureAllBlue();

        // The bottom right pixel of the display.
        PushPointer(picture.x + picture.width - 1, picture.y + picture.height - 1);
        EXPECT_TRUE(KeysAfterAWait().empty());
        EXPECT_EQ(asked.back(), std::make_pair(639, 349));
        EXPECT_EQ(Title(), "zqgraph -  x = 639  y = 349");
    }

    // Off the picture (the letterbox below it), nothing, and the strip goes.
    const host::PicturePlace picture = OutputPicture();
    const host::NoticePlace strip = StripNow();
    PushPointer(picture.x + 10, picture.y + picture.height);
    EXPECT_TRUE(KeysAfterAWait().empty());
    EXPECT_EQ(Title(), "zqgraph");
    EXPECT_TRUE(window_->ReadoutLines().empty());
    EXPECT_EQ(NoticeTextPixels(strip.box, 15), 0u);

    PushPointer(picture.x + 5, picture.y + 5);
    EXPECT_TRUE(KeysAfterAWait().empty());
    EXPECT_NE(Title(), "zqgraph");
    PushLeave();
    EXPECT_TRUE(KeysAfterAWait().empty());
    EXPECT_EQ(Title(), "zqgraph");

    // The plot left: the pointer reads nothing more.
    PushPointer(picture.x + 5, picture.y + 5);
    EXPECT_TRUE(KeysAfterAWait().empty());
    EXPECT_NE(Title(), "zqgraph");
    window_->ReadoutIs({});
    EXPECT_EQ(Title(), "zqgraph");
    EXPECT_TRUE(KeysAfterAWait().empty());
    EXPECT_EQ(NoticeTextPixels(strip.box, 15), 0u);
    ExpectPictureAllBlue();
}

// A readout that reads nothing at a pixel (off the plot's window) leaves the
// title alone; the F12 notice has the title and the letterbox while it is up.
TEST_P(WindowOutput, TheNoticeComesBeforeTheReadout) {
    window_->ReadoutIs({[](int x, int) {
        return x < 320 ? std::vector<std::string>{} : std::vector<std::string>{"right half"};
    }});
    UseTallWindow();
    const host::PicturePlace picture = OutputPicture();
    PushPointer(picture.x + 10, picture.y + 10);
    EXPECT_TRUE(KeysAfterAWait().empty());
    EXPECT_EQ(Title(), "zqgraph");
    PushPointer(picture.x + 400, picture.y + 10);
    EXPECT_TRUE(KeysAfterAWait().empty());
    EXPECT_EQ(Title(), "zqgraph -  right half");
    PushKey(SDLK_F12);
    EXPECT_TRUE(KeysAfterAWait().empty());
    EXPECT_EQ(Title().rfind("zqgraph - saved ", 0), 0u) << Title();
    const host::NoticePlace notice = NoticeNow();
    EXPECT_TRUE(notice.inLetterbox);
    EXPECT_GT(NoticeTextPixels(notice.box), 50u);
}

INSTANTIATE_TEST_SUITE_P(RendererAndSurface, WindowOutput, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "window_surface" : "renderer");
});

}  // namespace
