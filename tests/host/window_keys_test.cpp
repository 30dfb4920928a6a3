// The window's own keys, F11, Alt+Enter and F12, and F12's notice.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "host/sdl_host.hpp"
#include "host/window_notice.hpp"
#include "host/window_picture.hpp"
#include "support/png_reading.hpp"
#include "support/window_fixture.hpp"

namespace {

using platform::KeyPress;
using testing_support::Colour;
using testing_support::EntriesOf;
using testing_support::WindowKeys;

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
    const auto [width, height] = OutputSize();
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

}  // namespace
