// The window's output: the picture stretched as a screenshot is, through a
// software renderer and through the window surface alike, and the plot's
// readout in the title and the letterbox.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/readout_strip.hpp"
#include "host/sdl_host.hpp"
#include "host/window_frame.hpp"
#include "host/window_notice.hpp"
#include "host/window_picture.hpp"
#include "support/window_fixture.hpp"

namespace {

using testing_support::Colour;
using testing_support::EntriesOf;
using testing_support::WindowKeys;

// The same window drawn through a software renderer and through its window
// surface: the two must show the same output.
class WindowOutput : public WindowKeys, public ::testing::WithParamInterface<bool> {
protected:
    WindowOutput() { renderer_ = GetParam() ? nullptr : "software"; }
    void PushPointer(int x, int y) const {
        ASSERT_TRUE(testing_support::PushPointerMove(window_->Window(), x, y)) << SDL_GetError();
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
        const auto [width, height] = OutputSize();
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
        const auto [width, height] = OutputSize();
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
