// The keys a waiting plot leaves to the window. Space plays the plot's sound,
// on SDL's "disk" audio driver, which writes what it plays into a file the
// test reads back: the samples the plot hands over, unchanged. No sound
// device is needed, and without one the window says so once. The trace keys
// move the trace point: read out as the pointer's point is, marked over the
// picture, its tone heard.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/sdl_host.hpp"
#include "host/window_picture.hpp"
#include "platform/keyboard.hpp"
#include "support/environment_settings.hpp"
#include "support/sdl_key_event.hpp"
#include "support/png_reading.hpp"
#include "support/temporary_folder.hpp"

namespace {

using platform::KeyPress;

// A sound no silence or other sound looks like: every sample differs from
// its neighbours, left and right of opposite signs.
platform::StereoSamples Recognisable() {
    platform::StereoSamples sound;
    for (int i = 0; i < 4410; ++i) {
        sound.samples.push_back(static_cast<std::int16_t>(i * 37 % 20000 + 1));
        sound.samples.push_back(static_cast<std::int16_t>(-(i * 53 % 20000 + 1)));
    }
    return sound;
}

class WindowPlotKeys : public ::testing::Test {
protected:
    void SetUp() override {
        Set("SDL_VIDEODRIVER", "dummy");
        Set("SDL_RENDER_DRIVER", nullptr);
        Set("SDL_AUDIODRIVER", "disk");
        Set("SDL_DISKAUDIOFILE", played_.c_str());
        // A buffer a millisecond: the sound is written in a blink.
        Set("SDL_DISKAUDIODELAY", "1");
        Set("ZQ_PICTURES_DIR", folder_.String().c_str());
    }
    void TearDown() override {
        window_.reset();
        environment_.Restore();
    }
    void Set(const std::string& name, const char* value) { environment_.Set(name, value); }
    // Opens the window, and offers a plot whose sound is `sound`.
    bool OpenWithPlot(platform::StereoSamples sound) {
        window_.emplace([this] { return now_; });
        if (!window_->DisplayFailure().empty()) return false;
        platform::PointerReadout readout;
        readout.linesAt = [](int, int) { return std::vector<std::string>{"x = 1"}; };
        readout.sound = [this, sound = std::move(sound)] {
            ++asked_;
            return sound;
        };
        readout.trace = [this](platform::TraceMove move) {
            moves_.push_back(move);
            platform::TracePoint point;
            point.lines = {"move " + std::to_string(moves_.size())};
            point.x = 100;
            point.y = move == platform::TraceMove::End ? -1 : 175;
            point.tone = tone_;
            return point;
        };
        window_->ReadoutIs(std::move(readout));
        return true;
    }
    void PushText(const char* text) const {
        ASSERT_TRUE(testing_support::PushTextInput(window_->Window(), text)) << SDL_GetError();
    }
    void PushKey(SDL_Keycode key, bool repeat = false) const {
        ASSERT_TRUE(testing_support::PushKeyDown(
            window_->Window(), key, KMOD_NONE,
            repeat ? testing_support::KeyRepeat::Yes : testing_support::KeyRepeat::No))
            << SDL_GetError();
    }
    void PushEnter() const { PushKey(SDLK_RETURN); }
    void PushPointer(int x, int y) const {
        ASSERT_TRUE(testing_support::PushPointerMove(window_->Window(), x, y)) << SDL_GetError();
    }
    // Where the window's surface shows the picture.
    host::PicturePlace Picture() const {
        SDL_Surface* surface = SDL_GetWindowSurface(window_->Window());
        return surface == nullptr ? host::PicturePlace{}
                                  : host::PlacePicture(surface->w, surface->h);
    }
    // An output pixel of the window's surface, as 0xRRGGBB.
    std::uint32_t Shown(int x, int y) const {
        SDL_Surface* surface = SDL_GetWindowSurface(window_->Window());
        std::uint32_t pixel = 0;
        if (surface == nullptr) return pixel;
        const auto* from = static_cast<const unsigned char*>(surface->pixels) +
                           static_cast<std::ptrdiff_t>(y) * surface->pitch +
                           x * surface->format->BytesPerPixel;
        EXPECT_EQ(SDL_ConvertPixels(1, 1, surface->format->format, from, surface->pitch,
                                    SDL_PIXELFORMAT_RGB888, &pixel, 4),
                  0);
        return pixel & 0xFFFFFF;
    }
    std::string Title() const { return SDL_GetWindowTitle(window_->Window()); }
    // The program waits for a key: what the window gives it of those queued.
    std::vector<KeyPress> KeysAfterAWait() {
        PushText("z");  // ends the wait whatever came before
        std::vector<KeyPress> keys = window_->AwaitKeys(display_);
        EXPECT_FALSE(keys.empty());
        if (!keys.empty() && keys.back() == KeyPress{'z', false}) keys.pop_back();
        return keys;
    }
    // The samples the disk driver has written, once they hold `sound` (or
    // the patience runs out).
    bool PlayedHolds(const platform::StereoSamples& sound) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            const std::string bytes = testing_support::FileContent(played_);
            std::vector<std::int16_t> played(bytes.size() / 2);
            std::copy_n(bytes.data(), played.size() * 2, reinterpret_cast<char*>(played.data()));
            if (std::search(played.begin(), played.end(), sound.samples.begin(),
                            sound.samples.end()) != played.end()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < end);
        return false;
    }

    testing_support::TemporaryFolder folder_;
    std::string played_ = (folder_ / "played.raw").string();
    testing_support::EnvironmentSettings environment_;
    std::uint64_t now_ = 1000;
    std::optional<host::SdlHost> window_;
    platform::DisplayAdapter display_;
    int asked_ = 0;                           // how often the window asked for the plot's sound
    std::vector<platform::TraceMove> moves_;  // the trace's moves asked for
    platform::StereoSamples tone_;            // each trace point's tone
};

TEST_F(WindowPlotKeys, SpaceWhileAPlotWaitsPlaysItsSamplesAndIsNeverTheProgramsKey) {
    const platform::StereoSamples sound = Recognisable();
    if (!OpenWithPlot(sound)) GTEST_SKIP() << "no SDL window: " << window_->DisplayFailure();
    PushText(" a ");
    EXPECT_EQ(KeysAfterAWait(), (std::vector<KeyPress>{{'a', false}}));
    EXPECT_EQ(asked_, 2);
    EXPECT_TRUE(window_->NoticeLines().empty());
    EXPECT_TRUE(PlayedHolds(sound)) << "the disk driver never played the plot's samples";

    // Space held: its repeats start nothing over; pressed anew, it does.
    for (const bool repeat : {false, true, true, false}) {
        PushKey(SDLK_SPACE, repeat);
        PushText(" ");
    }
    EXPECT_TRUE(KeysAfterAWait().empty());
    EXPECT_EQ(asked_, 4);
}

// Enter leaves the plot: a Space typed with it or after it is the program's
// again, and nothing plays; so is a Space once no plot waits.
TEST_F(WindowPlotKeys, FromEnterOnSpaceIsTheProgramsKey) {
    if (!OpenWithPlot(Recognisable())) GTEST_SKIP() << "no SDL window";
    PushEnter();
    PushText(" ");
    EXPECT_EQ(KeysAfterAWait(),
              (std::vector<KeyPress>{{platform::kKeyEnter, false}, {' ', false}}));
    PushText(" ");
    EXPECT_EQ(KeysAfterAWait(), (std::vector<KeyPress>{{' ', false}}));
    window_->ReadoutIs({});
    PushText(" ");
    EXPECT_EQ(KeysAfterAWait(), (std::vector<KeyPress>{{' ', false}}));
    EXPECT_EQ(asked_, 0);
}

TEST_F(WindowPlotKeys, TheTraceKeysMoveThePointReadOutMarkedOverThePictureAndHeard) {
    using platform::TraceMove;
    tone_ = Recognisable();
    tone_.samples.resize(800);
    if (!OpenWithPlot({})) GTEST_SKIP() << "no SDL window";
    display_.mode = platform::DisplayMode::Graphics;  // all black
    PushKey(SDLK_RIGHT);
    PushKey(SDLK_DOWN);
    PushKey(SDLK_PAGEDOWN);
    EXPECT_TRUE(KeysAfterAWait().empty());
    EXPECT_EQ(moves_, (std::vector<TraceMove>{TraceMove::Right, TraceMove::NextCurve,
                                              TraceMove::NextPoint}));
    EXPECT_EQ(Title(), "zqgraph -  move 3");
    EXPECT_TRUE(PlayedHolds(tone_)) << "the trace point's tone was never played";

    // Display pixel (100, 175) of the picture: its mark's arms white, the
    // point itself as the picture has it.
    const host::PicturePlace picture = Picture();
    ASSERT_GT(picture.width, 0);
    const int unit = std::max(1, picture.width / 640);
    const int x = picture.x + static_cast<int>(201LL * picture.width / 1280);
    const int y = picture.y + static_cast<int>(351LL * picture.height / 700);
    EXPECT_EQ(Shown(x, y), 0u);
    EXPECT_EQ(Shown(x + 5 * unit, y), 0xFFFFFFu);
    EXPECT_EQ(Shown(x, y - 5 * unit), 0xFFFFFFu);
    // An F12 picture is the program's alone.
    PushKey(SDLK_F12);
    EXPECT_TRUE(KeysAfterAWait().empty());
    const auto saved = testing_support::EntriesOf(folder_.Path());
    const auto png = std::find_if(saved.begin(), saved.end(), [](const std::string& name) {
        return name.size() > 4 && name.substr(name.size() - 4) == ".png";
    });
    ASSERT_NE(png, saved.end());
    const auto picture12 = testing_support::ReadPng((folder_ / *png).string());
    ASSERT_TRUE(picture12);
    EXPECT_EQ(std::count(picture12->pixels.begin(), picture12->pixels.end(), 0xFFFFFFu), 0);
    now_ += host::kNoticeMilliseconds + 1;  // its notice gone

    // The pointer moved reads instead, until a key moves the trace again.
    PushPointer(x, y);
    EXPECT_TRUE(KeysAfterAWait().empty());
    EXPECT_EQ(Title(), "zqgraph -  x = 1");
    PushKey(SDLK_HOME);
    EXPECT_TRUE(KeysAfterAWait().empty());
    EXPECT_EQ(Title(), "zqgraph -  move 4");

    // Enter leaves: the keys after it are the program's, and the mark goes
    // with the plot.
    PushEnter();
    PushKey(SDLK_LEFT);
    EXPECT_EQ(KeysAfterAWait(),
              (std::vector<KeyPress>{{platform::kKeyEnter, false}, {platform::kScanLeft, true}}));
    EXPECT_EQ(moves_.size(), 4u);
    window_->ReadoutIs({});
    EXPECT_TRUE(KeysAfterAWait().empty());
    EXPECT_FALSE(window_->TracePointShown());
    EXPECT_EQ(Shown(x + 5 * unit, y), 0u);
    EXPECT_EQ(Title(), "zqgraph");
}

TEST_F(WindowPlotKeys, WithoutASoundDeviceTheWindowSaysSoOnceAndGoesOn) {
    Set("SDL_AUDIODRIVER", "no-such-driver");
    if (!OpenWithPlot(Recognisable())) GTEST_SKIP() << "no SDL window";
    PushText(" ");
    EXPECT_TRUE(KeysAfterAWait().empty());
    ASSERT_EQ(window_->NoticeLines().size(), 1u);
    EXPECT_EQ(window_->NoticeLines()[0].rfind("No sound: ", 0), 0u) << window_->NoticeLines()[0];
    EXPECT_EQ(std::string(SDL_GetWindowTitle(window_->Window())).rfind("zqgraph - No sound: ", 0),
              0u);
    now_ += host::kNoticeMilliseconds + 1;
    PushText(" ");
    EXPECT_TRUE(KeysAfterAWait().empty());
    EXPECT_TRUE(window_->NoticeLines().empty());
    EXPECT_EQ(std::string(SDL_GetWindowTitle(window_->Window())), "zqgraph");
}

}  // namespace
