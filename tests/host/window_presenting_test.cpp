// When the window shows the program's picture: at every wait, but not at a
// wait that keys typed ahead end at once, so that a burst of keys is worked
// off without a picture for each. On SDL's dummy video driver, with the
// software renderer so that the test can read back what was shown.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <cstdint>
#include <string>
#include <vector>

#include "host/sdl_host.hpp"
#include "platform/keyboard.hpp"
#include "platform/machine.hpp"
#include "support/environment_settings.hpp"

namespace {

class WindowPresenting : public ::testing::Test {
protected:
    void SetUp() override {
        Set("SDL_VIDEODRIVER", "dummy");
        Set("SDL_RENDER_DRIVER", "software");
        window_.emplace();
        if (!window_->DisplayFailure().empty()) {
            GTEST_SKIP() << "no SDL window on the dummy driver: " << window_->DisplayFailure();
        }
        platform::StartMachine(*window_);
        Display().cursorRow = -1;  // no cursor in the way of the colours
    }
    void TearDown() override {
        window_.reset();
        environment_.Restore();
    }
    void Set(const std::string& name, const char* value) { environment_.Set(name, value); }
    platform::DisplayAdapter& Display() { return platform::TheMachine().display; }

    // The colour in the middle of the window, as last presented.
    std::uint32_t ShownColour() const {
        SDL_Renderer* renderer = SDL_GetRenderer(window_->Window());
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(renderer, &width, &height);
        const SDL_Rect middle{width / 2, height / 2, 1, 1};
        std::uint32_t pixel = 0;
        EXPECT_EQ(SDL_RenderReadPixels(renderer, &middle, SDL_PIXELFORMAT_RGB888, &pixel, 4), 0)
            << SDL_GetError();
        return pixel & 0xFFFFFF;
    }
    static std::uint32_t Colour(int index) {
        const platform::Rgb& c = platform::kPalette[index];
        return (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
    }

    std::optional<host::SdlHost> window_;
    testing_support::EnvironmentSettings environment_;
};

TEST_F(WindowPresenting, AWaitShowsThePictureUnlessKeysTypedAheadEndItAtOnce) {
    platform::FillText(Display(), 0x1F);  // white on blue
    window_->Waiting(Display(), platform::WaitKind::KeyRead);
    EXPECT_EQ(ShownColour(), Colour(1));

    // Keys are waiting: the next waits end at once, and show nothing new.
    platform::TypeKeys({{'a', false}, {'b', false}});
    platform::FillText(Display(), 0x4F);  // white on red
    for (const platform::WaitKind kind :
         {platform::WaitKind::KeyRead, platform::WaitKind::LineInput,
          platform::WaitKind::PauseEnd}) {
        window_->Waiting(Display(), kind);
        EXPECT_EQ(ShownColour(), Colour(1));
    }

    // Once they are read, a wait shows the picture as it stands.
    EXPECT_EQ(platform::NextKeyCode(), 'a');
    EXPECT_EQ(platform::NextKeyCode(), 'b');
    window_->Waiting(Display(), platform::WaitKind::KeyRead);
    EXPECT_EQ(ShownColour(), Colour(4));
}

// A drawing tests for keys between its steps: whatever is typed meanwhile,
// named keys and characters mixed, reaches the program, in the order typed,
// while it still draws.
TEST_F(WindowPresenting, KeysTypedWhileTheProgramDrawsArriveInTheOrderTyped) {
    SDL_Window* window = window_->Window();
    auto keyDown = [window](SDL_Keycode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.windowID = SDL_GetWindowID(window);
        event.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    };
    auto text = [window](const char* typed) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = SDL_GetWindowID(window);
        SDL_strlcpy(event.text.text, typed, sizeof event.text.text);
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    };
    platform::FillText(Display(), 0x1F);
    window_->Waiting(Display(), platform::WaitKind::KeyRead);
    std::vector<platform::KeyPress> arrived;
    // Up to ten seconds of a drawing that tests for keys all the time.
    auto drawUntil = [&](std::size_t count) {
        const std::uint64_t start = SDL_GetTicks64();
        while (arrived.size() < count && SDL_GetTicks64() - start < 10000) {
            for (const platform::KeyPress key : window_->Poll(Display())) arrived.push_back(key);
        }
    };
    keyDown(SDLK_DOWN);
    text("ab");
    keyDown(SDLK_RETURN);
    drawUntil(4);
    keyDown(SDLK_ESCAPE);
    text("c");
    keyDown(SDLK_UP);
    drawUntil(7);
    const std::vector<platform::KeyPress> typed = {
        {80, true}, {'a', false}, {'b', false}, {13, false}, {27, false}, {'c', false}, {72, true}};
    EXPECT_EQ(arrived, typed);
}

}  // namespace
