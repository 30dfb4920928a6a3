#pragma once
// A window on SDL's dummy video driver (which, unlike the offscreen one,
// loads no graphics stack that leaks), in a folder of its own: key events go
// through the same queue and handling as typed ones, and what it presented is
// read back pixel by pixel.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/sdl_host.hpp"
#include "host/window_notice.hpp"
#include "host/window_picture.hpp"
#include "platform/colour.hpp"
#include "platform/display_adapter.hpp"
#include "support/environment_settings.hpp"
#include "support/sdl_key_event.hpp"
#include "support/temporary_folder.hpp"

namespace testing_support {

inline std::uint32_t Colour(int index) {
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
        ASSERT_TRUE(testing_support::PushTextInput(window_->Window(), text)) << SDL_GetError();
    }
    // The program waits for a key: the window takes what is queued.
    std::vector<platform::KeyPress> KeysAfterAWait() {
        PushText("z");  // ends the wait whatever came before
        std::vector<platform::KeyPress> keys = window_->AwaitKeys(display_);
        EXPECT_FALSE(keys.empty());
        if (!keys.empty() && keys.back() == platform::KeyPress{'z', false}) keys.pop_back();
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
    struct Extent {
        int width = 0;
        int height = 0;
    };
    Extent OutputSize() const {
        Extent size;
        if (SDL_Renderer* renderer = SDL_GetRenderer(window_->Window())) {
            SDL_GetRendererOutputSize(renderer, &size.width, &size.height);
        } else if (SDL_Surface* surface = SDL_GetWindowSurface(window_->Window())) {
            size = {surface->w, surface->h};
        }
        return size;
    }
    host::PicturePlace OutputPicture() const {
        const auto [width, height] = OutputSize();
        return host::PlacePicture(width, height);
    }
    // Where the notice up now is drawn.
    host::NoticePlace NoticeNow() const {
        const auto [width, height] = OutputSize();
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

}  // namespace testing_support
