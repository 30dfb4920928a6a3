#include "host/sdl_host.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <ctime>
#include <optional>
#include <thread>

#include "host/readout_strip.hpp"
#include "host/sdl_renderer_output.hpp"
#include "host/screenshot.hpp"
#include "host/sdl_keys.hpp"
#include "host/sdl_lost_display.hpp"
#include "host/sdl_settings.hpp"
#include "host/trace_mark.hpp"
#include "host/window_picture.hpp"
#include "platform/halt.hpp"
#include "platform/keyboard.hpp"

namespace host {
namespace {

using platform::KeyPress;

// A key test looks at the clock only every so many calls: a drawing makes
// one after every step, tens of thousands in a plot.
constexpr int kPollsPerClockReading = 32;

}  // namespace

SdlHost::SdlHost(Clock clock) : pace_(kPollsPerClockReading), clock_(std::move(clock)) {
    for (std::size_t i = 0; i < colours_.size(); ++i) {
        const platform::Rgb& c = platform::kPalette[i];
        colours_[i] = 0xFF000000u | (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) |
                      std::uint32_t{c.blue};
    }
    Open();
    if (!failure_.empty()) Close();
}

SdlHost::~SdlHost() { Close(); }

void SdlHost::Open() {
    // Closing the window sends its window event only, not a quit event as
    // well, so that unsaved edits are asked about once.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    KeepGoingAfterFailedRequests();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        failure_ = SDL_GetError();
        if (failure_.empty()) failure_ = "the video system could not be started";
        return;
    }
    sdlStarted_ = true;

    // With no display SDL falls back to a driver that shows nothing; that is
    // no window at all unless it was asked for.
    if (const std::string invisible = UnaskedInvisibleDriver(); !invisible.empty()) {
        failure_ = "no display found (" + invisible + " video driver)";
        return;
    }

    const WindowSize size = OpeningSize();
    window_ = SDL_CreateWindow("zqgraph", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               size.width, size.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
        failure_ = std::string("cannot open a window: ") + SDL_GetError();
        return;
    }
    SDL_SetWindowMinimumSize(window_, 320, 240);
    SDL_StartTextInput();
    WatchForLostDisplay(&work_);
    if (!RendererAskedFor()) {
        // The driver's own surface or none: SDL would otherwise put the
        // surface on a renderer of its own, and start OpenGL for it.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
            onSurface_ = true;
            SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
            SDL_UpdateWindowSurface(window_);
            return;
        }
    }
    failure_ = rendered_.Open(window_);
}

void SdlHost::Close() {
    if (window_ != nullptr) StopWatchingForLostDisplay();
    sound_.Close();
    rendered_.Close();
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    window_ = nullptr;
    onSurface_ = false;
    if (sdlStarted_) SDL_Quit();
    sdlStarted_ = false;
    lastDisplay_ = nullptr;
}

bool SdlHost::Usable() const { return failure_.empty() && (onSurface_ || rendered_.Opened()); }

std::string SdlHost::DisplayFailure() { return failure_; }

int SdlHost::DetectedDriver() { return 9; }

std::uint64_t SdlHost::Now() const { return clock_ ? clock_() : SDL_GetTicks64(); }

void SdlHost::RestoreTitle() {
    if (window_ == nullptr) return;
    std::string title = "zqgraph";
    if (question_) {
        title += " - unsaved changes";
    } else if (!notice_.lines.empty()) {
        title = noticeTitle_;
    } else if (!readoutLines_.empty()) {
        title += " -";
        for (const std::string& line : readoutLines_) title += "  " + line;
    }
    SDL_SetWindowTitle(window_, title.c_str());
}

void SdlHost::ReadoutIs(platform::PointerReadout readout) {
    readout_ = std::move(readout);
    // A plot's sound ends with the plot.
    if (!readout_.linesAt && plotWait_ != PlotWait::None) sound_.Stop();
    plotWait_ = readout_.linesAt ? PlotWait::Waiting : PlotWait::None;
    if (trace_) pictureLost_ = true;  // its mark goes
    trace_.reset();
    keysRead_ = false;
    // A pointer resting on the window has sent no motion yet.
    if (readout_.linesAt && !pointerInside_ && window_ != nullptr &&
        SDL_GetMouseFocus() == window_) {
        SDL_GetMouseState(&pointerX_, &pointerY_);
        pointerInside_ = true;
    }
    UpdateReadout();
}

std::pair<int, int> SdlHost::WindowToOutput(int x, int y) const {
    int windowWidth = 0, windowHeight = 0;
    if (window_ != nullptr) SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    const Extent output = OutputSize();
    if (windowWidth <= 0 || windowHeight <= 0) return {-1, -1};
    return {static_cast<int>(static_cast<long long>(x) * output.width / windowWidth),
            static_cast<int>(static_cast<long long>(y) * output.height / windowHeight)};
}

void SdlHost::UpdateReadout() {
    std::vector<std::string> lines;
    if (readout_.linesAt && pointerInside_ && window_ != nullptr && !keysRead_) {
        // Then to the display pixel shown there.
        const auto [x, y] = WindowToOutput(pointerX_, pointerY_);
        const Extent output = OutputSize();
        if (const auto pixel = DisplayPixelAt(PlacePicture(output.width, output.height), x, y)) {
            lines = readout_.linesAt(pixel->x, pixel->y);
        }
    }
    // The pointer and the trace share the readout: the one moved last reads,
    // the trace point also while the pointer reads nothing.
    if (lines.empty() && trace_) lines = trace_->lines;
    if (lines == readoutLines_) return;
    readoutLines_ = std::move(lines);
    RestoreTitle();
    pictureLost_ = true;  // the strip in the letterbox
}

std::vector<KeyPress> SdlHost::TakeKeys() {
    std::vector<KeyPress> keys;
    keys.swap(keys_);
    return keys;
}

void SdlHost::Pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) Take(event);
}

void SdlHost::CloseRequested() {
    if (question_) return;  // asked already
    if (!work_.pending || !work_.pending()) throw platform::Halt{0};
    question_ = CloseQuestion{currentFile_, 0, {}};
    RestoreTitle();
    pictureLost_ = true;
    const CloseAnswer answer = AskBeforeClosing();
    question_.reset();
    RestoreTitle();
    pictureLost_ = true;
    if (answer != CloseAnswer::GoBack) throw platform::Halt{0};
}

CloseAnswer SdlHost::AskBeforeClosing() {
    // The window's events go on meanwhile, so its window manager sees it
    // answer; the program's keys wait.
    for (;;) {
        if (lastDisplay_ != nullptr) Show(*lastDisplay_);
        SDL_Event event;
        if (SDL_WaitEvent(&event) == 0) {
            KeepUnansweredWork(work_,
                               std::string("waiting for an answer failed: ") + SDL_GetError());
            throw platform::Halt{1};
        }
        // A second quit signal while the question waits: no one answers.
        if (event.type == SDL_QUIT) {
            KeepUnansweredWork(work_, "asked to quit while the close question waits");
            throw platform::Halt{0};
        }
        std::optional<CloseAnswer> answer;
        if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
            const auto [x, y] = WindowToOutput(event.button.x, event.button.y);
            const Extent output = OutputSize();
            answer = AnswerAt(
                PlaceCloseQuestion(*question_, PlacePicture(output.width, output.height)), x, y);
        } else if (event.type == SDL_KEYDOWN || event.type == SDL_TEXTINPUT) {
            for (const KeyPress key : MeaningOfKeyEvent(event).keys) {
                if (!answer) answer = AnswerOfKey(*question_, key);
            }
            pictureLost_ = true;  // the highlight may have moved
        } else if (!(event.type == SDL_WINDOWEVENT &&
                     event.window.event == SDL_WINDOWEVENT_CLOSE)) {
            Take(event);
        }
        if (answer != CloseAnswer::Save) {
            if (answer) return *answer;
            continue;
        }
        // Asked to keep the work, the user hears why it failed and chooses again.
        question_->problem = work_.save ? work_.save() : "nothing to save with";
        if (question_->problem.empty()) return CloseAnswer::Save;
        pictureLost_ = true;
    }
}

void SdlHost::Take(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: CloseRequested(); break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE: CloseRequested(); break;
                case SDL_WINDOWEVENT_LEAVE:
                    pointerInside_ = false;
                    UpdateReadout();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    pictureLost_ = true;
                    UpdateReadout();  // the picture moved under the pointer
                    break;
                default: break;
            }
            break;
        case SDL_MOUSEMOTION:
            pointerInside_ = true;
            keysRead_ = false;
            pointerX_ = event.motion.x;
            pointerY_ = event.motion.y;
            UpdateReadout();
            break;
        case SDL_TEXTINPUT:
        case SDL_KEYDOWN: {
            KeyEventMeaning meaning = MeaningOfKeyEvent(event);
            if (meaning.windowKey == WindowKey::ToggleFullscreen) ToggleFullscreen();
            if (meaning.windowKey == WindowKey::SaveScreenshot) TakeScreenshot();
            // A held Space comes as repeated key-downs, each with its text:
            // the sound starts over only when Space is pressed anew.
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_SPACE) {
                spaceHeld_ = event.key.repeat != 0;
            }
            TakeKeysOf(meaning.keys);
            break;
        }
        default: break;
    }
}

bool SdlHost::Fullscreen() const {
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlHost::ToggleFullscreen() {
    if (window_ == nullptr) return;
    // The desktop's own mode: no mode switch, the picture is letterboxed.
    const Uint32 wanted = Fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(window_, wanted) != 0) {
        std::fprintf(stderr, "zqgraph: cannot change to or from fullscreen: %s\n", SDL_GetError());
    }
    pictureLost_ = true;
}

void SdlHost::TakeScreenshot() {
    if (window_ == nullptr || lastDisplay_ == nullptr) return;
    const char* pictures = std::getenv("ZQ_PICTURES_DIR");
    ScreenshotNotice said = SaveWindowScreenshot(*lastDisplay_, pictures != nullptr ? pictures : "",
                                                 std::time(nullptr));
    Tell(std::move(said.lines), std::move(said.title));
}

void SdlHost::Tell(std::vector<std::string> lines, std::string title) {
    notice_.lines = std::move(lines);
    noticeTitle_ = std::move(title);
    notice_.endsAt = Now() + kNoticeMilliseconds;
    RestoreTitle();
    pictureLost_ = true;
}

void SdlHost::TakeKeysOf(const std::vector<KeyPress>& keys) {
    PlotWaitKeys split = SplitPlotWaitKeys(keys, plotWait_);
    plotWait_ = split.wait;
    for (const PlotKeyAction& action : split.actions) {
        if (action.kind == PlotKeyKind::Trace) {
            MoveTrace(action.move);
        } else if (readout_.sound && !spaceHeld_) {
            Play(readout_.sound());
        }
    }
    keys_.insert(keys_.end(), split.forProgram.begin(), split.forProgram.end());
}

void SdlHost::Play(const platform::StereoSamples& sound) {
    if (const std::string said = sound_.Play(sound); !said.empty()) {
        Tell({said}, "zqgraph - " + said);
    }
}

void SdlHost::MoveTrace(platform::TraceMove move) {
    if (!readout_.trace) return;
    trace_ = readout_.trace(move);
    keysRead_ = true;
    pictureLost_ = true;  // the mark moved
    UpdateReadout();
    if (!trace_->tone.samples.empty()) Play(trace_->tone);
}

void SdlHost::EndNoticeIfDue() {
    if (notice_.lines.empty() || NoticeShowing(notice_, Now())) return;
    notice_ = WindowNotice{};
    RestoreTitle();
    pictureLost_ = true;
}

std::vector<OutputBox> SdlHost::TextBoxes(int outputWidth, int outputHeight,
                                          const PicturePlace& picture) const {
    std::vector<OutputBox> boxes;
    if (trace_) boxes = TraceMarkBoxes(trace_->x, trace_->y, picture);
    // The readout goes only where it covers nothing of the picture, and
    // never cut short; the notice, up for a moment, has the letterbox first.
    const bool notice = !notice_.lines.empty();
    if (notice || !readoutLines_.empty()) {
        const NoticePlace place = notice ? PlaceNotice(notice_.lines, outputWidth, outputHeight,
                                                       picture)
                                         : PlaceReadout(readoutLines_, outputWidth, outputHeight,
                                                        picture);
        platform::Image pixels = notice ? NoticePicture(place) : ReadoutPicture(place);
        if (!pixels.empty()) boxes.push_back(OutputBox{place.box, place.scale, std::move(pixels)});
    }
    if (question_) {
        const CloseQuestionPlace place = PlaceCloseQuestion(*question_, picture);
        platform::Image pixels = CloseQuestionPicture(*question_, place);
        if (!pixels.empty()) boxes.push_back(OutputBox{place.box, place.scale, std::move(pixels)});
    }
    return boxes;
}

Extent SdlHost::OutputSize() const {
    Extent output;
    if (onSurface_) {
        if (window_ != nullptr) SDL_GetWindowSizeInPixels(window_, &output.width, &output.height);
    } else if (rendered_.Opened()) {
        SDL_GetRendererOutputSize(rendered_.Renderer(), &output.width, &output.height);
    }
    return output;
}

bool SdlHost::ShowOnSurface(const platform::Image& image) {
    // Made anew after a resize; SDL keeps it otherwise.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return false;
    const int width = surface->w;
    const int height = surface->h;
    const PicturePlace place = PlacePicture(width, height);
    const std::vector<OutputBox> boxes = TextBoxes(width, height, place);
    const SDL_PixelFormat& format = *surface->format;
    // Our colours are 0xAARRGGBB; a surface of that layout takes them as
    // they are, any other through SDL's conversion.
    const bool direct = format.BytesPerPixel == 4 && format.Rmask == 0xFF0000 &&
                        format.Gmask == 0xFF00 && format.Bmask == 0xFF && surface->pitch % 4 == 0;
    if (direct) {
        ComposeOutput(image, place, Scaling(place), boxes, colours_,
                      static_cast<std::uint32_t*>(surface->pixels), surface->pitch / 4, width,
                      height);
    } else {
        converted_.resize(static_cast<std::size_t>(width) * height);
        ComposeOutput(image, place, Scaling(place), boxes, colours_, converted_.data(), width,
                      width, height);
        if (SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ARGB8888, converted_.data(), width * 4,
                              format.format, surface->pixels, surface->pitch) != 0) {
            return false;
        }
    }
    return SDL_UpdateWindowSurface(window_) == 0;
}

PictureScaling SdlHost::Scaling(const PicturePlace& place) const {
    return Fullscreen() ? FullscreenScaling(place) : PictureScaling::Nearest;
}

bool SdlHost::ShowWithRenderer(const platform::Image& image) {
    const Extent output = OutputSize();
    const PicturePlace place = PlacePicture(output.width, output.height);
    return rendered_.Show(image, place, Scaling(place),
                          TextBoxes(output.width, output.height, place), colours_);
}

void SdlHost::Show(const platform::DisplayAdapter& display) {
    EndNoticeIfDue();
    platform::Image image = WindowPicture(display);
    pace_.Restart(static_cast<double>(Now()));
    if (!pictureLost_ && image == shownImage_) return;
    const bool shown = onSurface_ ? ShowOnSurface(image) : ShowWithRenderer(image);
    // A picture that could not be drawn is tried again next time.
    if (shown)
        shownImage_ = std::move(image);
    else
        shownImage_.clear();
    pictureLost_ = false;
}

std::vector<KeyPress> SdlHost::Poll(const platform::DisplayAdapter& display) {
    if (!Usable()) return {};
    lastDisplay_ = &display;
    if (!pace_.ClockWorthReading()) return {};
    if (!pace_.FrameDue(static_cast<double>(Now()))) return TakeKeys();
    Pump();
    Show(display);
    return TakeKeys();
}

void SdlHost::Waiting(const platform::DisplayAdapter& display, platform::WaitKind) {
    if (!Usable()) return;
    lastDisplay_ = &display;
    Pump();
    // Keys typed ahead end this wait at once: showing each step of working
    // them off would hold them up. The picture is shown when they run out.
    if (!keys_.empty() || platform::KeysTypedAhead()) return;
    Show(display);
}

std::vector<KeyPress> SdlHost::AwaitKeys(const platform::DisplayAdapter& display) {
    if (!Usable()) throw platform::Halt{1};
    lastDisplay_ = &display;
    Pump();
    Show(display);
    while (keys_.empty()) {
        SDL_Event event;
        bool got = false;
        if (notice_.lines.empty()) {
            if (SDL_WaitEvent(&event) == 0) {
                std::fprintf(stderr, "zqgraph: waiting for a key failed: %s\n", SDL_GetError());
                throw platform::Halt{1};
            }
            got = true;
        } else {
            // The notice's end wakes the wait, so the picture is drawn
            // again without it.
            const std::uint64_t now = Now();
            const std::uint64_t left = notice_.endsAt > now ? notice_.endsAt - now : 0;
            got = SDL_WaitEventTimeout(
                      &event, static_cast<int>(std::min<std::uint64_t>(left, INT_MAX))) != 0;
        }
        if (got) {
            Take(event);
            Pump();
        }
        EndNoticeIfDue();
        if (pictureLost_) Show(display);
    }
    // What the program draws next gets a whole frame before it is shown.
    pace_.Restart(static_cast<double>(Now()));
    return TakeKeys();
}

std::vector<KeyPress> SdlHost::PauseBegins(const platform::DisplayAdapter& display, bool) {
    if (!Usable()) return {};
    lastDisplay_ = &display;
    Pump();
    Show(display);
    return TakeKeys();
}

std::vector<KeyPress> SdlHost::Sleep(int milliseconds) {
    if (!Usable()) {
        if (milliseconds > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        }
        return {};
    }
    const std::uint64_t deadline = Now() + static_cast<std::uint64_t>(std::max(milliseconds, 0));
    Pump();
    // The program may have drawn since the last picture: show it once more
    // during the wait, but no sooner than a frame after the last one.
    bool drawnSince = lastDisplay_ != nullptr;
    for (;;) {
        EndNoticeIfDue();
        std::uint64_t now = Now();
        const bool wantPicture = lastDisplay_ != nullptr && (drawnSince || pictureLost_);
        if (wantPicture && pace_.FrameDue(static_cast<double>(now))) {
            Show(*lastDisplay_);
            drawnSince = false;
            now = Now();
        }
        if (now >= deadline) break;
        std::uint64_t wakeAt = deadline;
        if (lastDisplay_ != nullptr && (drawnSince || pictureLost_)) {
            const auto frameAt = static_cast<std::uint64_t>(pace_.NextFrameAt());
            wakeAt = std::min(wakeAt, std::max(now + 1, frameAt));
        }
        // Never before now: the wait's length must not wrap around.
        if (!notice_.lines.empty()) wakeAt = std::min(wakeAt, std::max(now, notice_.endsAt));
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(wakeAt - now)) != 0) {
            Take(event);
            Pump();
        }
    }
    return TakeKeys();
}

std::int64_t SdlHost::MillisecondsSinceMidnight() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto milliseconds =
        duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * std::int64_t{1000} +
           milliseconds;
}

void SdlHost::Ended(const platform::DisplayAdapter& display, int) {
    if (Usable()) Show(display);
    Close();
}

}  // namespace host
