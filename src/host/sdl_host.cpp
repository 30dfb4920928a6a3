#include "host/sdl_host.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string_view>
#include <thread>

#include "host/screenshot.hpp"
#include "host/window_picture.hpp"
#include "platform/halt.hpp"
#include "platform/keyboard.hpp"

namespace host {
namespace {

using platform::KeyPress;

// While the program draws, the window shows it at most this often, and not
// before the drawing has gone on that long since the last wait: presenting
// must not hold a drawing up, and a short one is shown, complete, at the
// wait that follows it.
constexpr std::uint64_t kFrameMilliseconds = 33;
// A key test looks at the clock only every so many calls: a drawing makes
// one after every step, tens of thousands in a plot.
constexpr int kPollsPerClockReading = 32;

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return SDL_tolower(static_cast<unsigned char>(x)) ==
                      SDL_tolower(static_cast<unsigned char>(y));
           });
}

// Whether the SDL_VIDEODRIVER setting (a comma-separated list) names driver.
bool DriverAskedFor(const char* driver) {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (asked == nullptr) return false;
    std::string_view rest = asked;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        if (SameName(rest.substr(0, comma), driver)) return true;
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return false;
}

// Whether the user asked SDL for a renderer: by its name, or for the window
// surface to be put on one.
bool RendererAskedFor() {
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr) return true;
    const char* accelerated = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    return accelerated != nullptr && !SameName(accelerated, "0") &&
           !SameName(accelerated, "false") && !SameName(accelerated, "software");
}

// The opening size: the largest 640 x 480 times a half-step scale that fits in
// about 80 % of the desktop, never below 640 x 480.
void OpeningSize(int& width, int& height) {
    width = 640;
    height = 480;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
    const double roomWidth = usable.w * 0.8;
    const double roomHeight = usable.h * 0.8;
    for (double scale = 1.5; 640 * scale <= roomWidth && 480 * scale <= roomHeight; scale += 0.5) {
        width = static_cast<int>(640 * scale);
        height = static_cast<int>(480 * scale);
    }
}

enum class WindowKey { None, ToggleFullscreen, SaveScreenshot };

// Keys the window keeps for itself; the program never sees them.
WindowKey WindowKeyOf(const SDL_Keysym& key) {
    if (key.sym == SDLK_F11) return WindowKey::ToggleFullscreen;
    if ((key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT) != 0) {
        return WindowKey::ToggleFullscreen;
    }
    if (key.sym == SDLK_F12) return WindowKey::SaveScreenshot;
    return WindowKey::None;
}

std::optional<KeyPress> KeyOf(const SDL_Keysym& key) {
    auto extended = [](int scanCode) {
        return KeyPress{static_cast<std::uint8_t>(scanCode), true};
    };
    switch (key.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyPress{platform::kKeyEnter, false};
        case SDLK_ESCAPE: return KeyPress{platform::kKeyEscape, false};
        case SDLK_BACKSPACE: return KeyPress{platform::kKeyBackspace, false};
        case SDLK_TAB: return KeyPress{platform::kKeyTab, false};
        case SDLK_UP: return extended(platform::kScanUp);
        case SDLK_DOWN: return extended(platform::kScanDown);
        case SDLK_LEFT: return extended(platform::kScanLeft);
        case SDLK_RIGHT: return extended(platform::kScanRight);
        case SDLK_HOME: return extended(platform::kScanHome);
        case SDLK_END: return extended(platform::kScanEnd);
        case SDLK_PAGEUP: return extended(platform::kScanPageUp);
        case SDLK_PAGEDOWN: return extended(platform::kScanPageDown);
        case SDLK_INSERT: return extended(platform::kScanInsert);
        case SDLK_DELETE: return extended(platform::kScanDelete);
        default: break;
    }
    if (key.sym >= SDLK_F1 && key.sym <= SDLK_F10) {
        return extended(platform::kScanF1 + (key.sym - SDLK_F1));
    }
    return std::nullopt;
}

}  // namespace

SdlHost::SdlHost(CloseQuestion askBeforeClosing, Clock clock)
    : clock_(std::move(clock)), askBeforeClosing_(std::move(askBeforeClosing)) {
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
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        failure_ = SDL_GetError();
        if (failure_.empty()) failure_ = "the video system could not be started";
        return;
    }
    sdlStarted_ = true;

    // With no display SDL falls back to a driver that shows nothing; that is
    // no window at all unless it was asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    for (const char* invisible : {"offscreen", "dummy"}) {
        if (driver != nullptr && SameName(driver, invisible) && !DriverAskedFor(invisible)) {
            failure_ = std::string("no display found (") + invisible + " video driver)";
            return;
        }
    }

    int width = 0;
    int height = 0;
    OpeningSize(width, height);
    window_ = SDL_CreateWindow("zqgraph", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
        failure_ = std::string("cannot open a window: ") + SDL_GetError();
        return;
    }
    SDL_SetWindowMinimumSize(window_, 320, 240);
    SDL_StartTextInput();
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
    OpenRenderer();
}

bool SdlHost::OpenRenderer() {
    // No vsync: presenting must not hold up a drawing.
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) {
        failure_ = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 platform::kScreenWidth, platform::kScreenHeight);
    if (texture_ == nullptr) {
        failure_ = std::string("cannot make the picture: ") + SDL_GetError();
        return false;
    }
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    return true;
}

void SdlHost::Close() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    onSurface_ = false;
    if (sdlStarted_) SDL_Quit();
    sdlStarted_ = false;
    lastDisplay_ = nullptr;
}

bool SdlHost::Usable() const { return failure_.empty() && (onSurface_ || texture_ != nullptr); }

std::string SdlHost::DisplayFailure() { return failure_; }

int SdlHost::DetectedDriver() { return 9; }

std::uint64_t SdlHost::Now() const { return clock_ ? clock_() : SDL_GetTicks64(); }

void SdlHost::RestoreTitle() {
    if (window_ == nullptr) return;
    std::string title = "zqgraph";
    if (!notice_.lines.empty()) {
        title = noticeTitle_;
    } else if (!readoutLines_.empty()) {
        title += " -";
        for (const std::string& line : readoutLines_) title += "  " + line;
    }
    SDL_SetWindowTitle(window_, title.c_str());
}

void SdlHost::ReadoutIs(platform::PointerReadout readout) {
    readout_ = std::move(readout);
    // A pointer resting on the window has sent no motion yet.
    if (readout_.linesAt && !pointerInside_ && window_ != nullptr &&
        SDL_GetMouseFocus() == window_) {
        SDL_GetMouseState(&pointerX_, &pointerY_);
        pointerInside_ = true;
    }
    UpdateReadout();
}

void SdlHost::UpdateReadout() {
    std::vector<std::string> lines;
    if (readout_.linesAt && pointerInside_ && window_ != nullptr) {
        // Window coordinates to output pixels, which differ on a screen of
        // high density, then to the display pixel shown there.
        int windowWidth = 0, windowHeight = 0, outputWidth = 0, outputHeight = 0;
        SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
        OutputSize(outputWidth, outputHeight);
        if (windowWidth > 0 && windowHeight > 0) {
            const int x = static_cast<int>(static_cast<long long>(pointerX_) * outputWidth /
                                           windowWidth);
            const int y = static_cast<int>(static_cast<long long>(pointerY_) * outputHeight /
                                           windowHeight);
            int px = 0, py = 0;
            if (DisplayPixelAt(PlacePicture(outputWidth, outputHeight, Fullscreen()), x, y, px,
                               py)) {
                lines = readout_.linesAt(px, py);
            }
        }
    }
    if (lines == readoutLines_) return;
    readoutLines_ = std::move(lines);
    if (!titleChanged_) RestoreTitle();
    pictureLost_ = true;  // the strip in the letterbox
}

std::vector<KeyPress> SdlHost::TakeKeys() {
    std::vector<KeyPress> keys;
    keys.swap(keys_);
    // How to go on after a close stays in the title until the user goes on.
    if (titleChanged_ && !keys.empty()) {
        titleChanged_ = false;
        RestoreTitle();
    }
    return keys;
}

void SdlHost::Pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) Take(event);
}

void SdlHost::CloseRequested() {
    if (work_.pending && work_.pending()) {
        switch (askBeforeClosing_(window_, currentFile_)) {
            case CloseAnswer::GoBack:
                pictureLost_ = true;  // the dialog stood over it
                return;
            case CloseAnswer::CannotAsk:
                SDL_SetWindowTitle(window_, "zqgraph - unsaved changes: J saves them, H quits");
                titleChanged_ = true;
                return;
            case CloseAnswer::Save: work_.save(); break;  // J's errors end the program
            case CloseAnswer::Discard: break;
        }
    }
    throw platform::Halt{0};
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
            pointerX_ = event.motion.x;
            pointerY_ = event.motion.y;
            UpdateReadout();
            break;
        case SDL_TEXTINPUT:
            // Bytes of non-ASCII characters are all 128 and above.
            for (const char* at = event.text.text; *at != '\0'; ++at) {
                const auto byte = static_cast<unsigned char>(*at);
                if (byte >= 32 && byte <= 126) keys_.push_back(KeyPress{byte, false});
            }
            break;
        case SDL_KEYDOWN:
            switch (WindowKeyOf(event.key.keysym)) {
                // A held window key acts once.
                case WindowKey::ToggleFullscreen:
                    if (event.key.repeat == 0) ToggleFullscreen();
                    break;
                case WindowKey::SaveScreenshot:
                    if (event.key.repeat == 0) TakeScreenshot();
                    break;
                case WindowKey::None:
                    // Auto-repeat counts: users hold the arrow keys.
                    if (const auto key = KeyOf(event.key.keysym)) keys_.push_back(*key);
                    break;
            }
            break;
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
    const std::time_t when = std::time(nullptr);
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    const std::string programFolder = error ? std::string(".") : here.string();

    // Where the user keeps pictures, if the installed command said so; a
    // folder that takes none is never made, the program's folder takes it.
    const char* asked = std::getenv("ZQ_PICTURES_DIR");
    std::string folder = asked != nullptr && *asked != '\0' ? asked : "";
    std::string refusal;
    ScreenshotResult saved;
    if (!folder.empty()) {
        saved = SaveScreenshot(*lastDisplay_, folder, when);
        if (!saved.problem.empty()) {
            std::fprintf(stderr, "zqgraph: %s; saving in %s instead\n", saved.problem.c_str(),
                         programFolder.c_str());
            refusal = "(" + folder + ": " + saved.reason + ")";
            folder.clear();
        }
    }
    if (folder.empty()) {
        folder = programFolder;
        saved = SaveScreenshot(*lastDisplay_, ".", when);
    }

    if (saved.problem.empty()) {
        notice_.lines = {"Saved " + saved.name, "in " + folder};
        if (!refusal.empty()) notice_.lines.push_back(refusal);
        noticeTitle_ = "zqgraph - saved " + saved.name + " in " + folder;
    } else {
        std::fprintf(stderr, "zqgraph: %s\n", saved.problem.c_str());
        notice_.lines = {"The picture could not be saved",
                         "(" + folder + ": " + saved.reason + ")"};
        if (!refusal.empty()) notice_.lines.insert(notice_.lines.begin() + 1, refusal);
        noticeTitle_ = "zqgraph - the picture could not be saved";
    }
    notice_.endsAt = Now() + kNoticeMilliseconds;
    if (!titleChanged_) RestoreTitle();
    pictureLost_ = true;
}

void SdlHost::EndNoticeIfDue() {
    if (notice_.lines.empty() || NoticeShowing(notice_, Now())) return;
    notice_ = WindowNotice{};
    if (!titleChanged_) RestoreTitle();
    pictureLost_ = true;
}

std::vector<OutputBox> SdlHost::TextBoxes(int outputWidth, int outputHeight,
                                          const PicturePlace& picture) const {
    std::vector<OutputBox> boxes;
    // The readout goes only where it covers nothing of the picture, and
    // never cut short; the notice, up for a moment, has the letterbox first.
    const bool notice = !notice_.lines.empty();
    const std::vector<std::string>& lines = notice ? notice_.lines : readoutLines_;
    if (lines.empty()) return boxes;
    const NoticePlace place = PlaceNotice(lines, outputWidth, outputHeight, picture);
    if (!notice && (!place.inLetterbox || place.lines != lines)) return boxes;
    platform::Image pixels = NoticePicture(place);
    if (pixels.empty()) return boxes;
    boxes.push_back(OutputBox{place.box, place.scale, std::move(pixels)});
    return boxes;
}

void SdlHost::DrawBox(const OutputBox& box) {
    const int width = box.place.width / box.scale;
    const int height = box.place.height / box.scale;
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture == nullptr) return;  // the picture is still right without it
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(pixels) +
                                                         static_cast<std::ptrdiff_t>(y) * pitch);
            for (int x = 0; x < width; ++x) {
                row[x] = colours_[box.pixels[static_cast<std::size_t>(y) * width + x] & 0x0F];
            }
        }
        SDL_UnlockTexture(texture);
        const SDL_Rect where{box.place.x, box.place.y, box.place.width, box.place.height};
        SDL_RenderCopy(renderer_, texture, nullptr, &where);
    }
    SDL_DestroyTexture(texture);
}

void SdlHost::OutputSize(int& width, int& height) const {
    width = 0;
    height = 0;
    if (onSurface_) {
        if (window_ != nullptr) SDL_GetWindowSizeInPixels(window_, &width, &height);
    } else if (renderer_ != nullptr) {
        SDL_GetRendererOutputSize(renderer_, &width, &height);
    }
}

bool SdlHost::ShowOnSurface(const platform::Image& image) {
    // Made anew after a resize; SDL keeps it otherwise.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return false;
    const int width = surface->w;
    const int height = surface->h;
    const PicturePlace place = PlacePicture(width, height, Fullscreen());
    const std::vector<OutputBox> boxes = TextBoxes(width, height, place);
    const SDL_PixelFormat& format = *surface->format;
    // Our colours are 0xAARRGGBB; a surface of that layout takes them as
    // they are, any other through SDL's conversion.
    const bool direct = format.BytesPerPixel == 4 && format.Rmask == 0xFF0000 &&
                        format.Gmask == 0xFF00 && format.Bmask == 0xFF && surface->pitch % 4 == 0;
    if (direct) {
        ComposeOutput(image, place, boxes, colours_, static_cast<std::uint32_t*>(surface->pixels),
                      surface->pitch / 4, width, height);
    } else {
        converted_.resize(static_cast<std::size_t>(width) * height);
        ComposeOutput(image, place, boxes, colours_, converted_.data(), width, width, height);
        if (SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ARGB8888, converted_.data(), width * 4,
                              format.format, surface->pixels, surface->pitch) != 0) {
            return false;
        }
    }
    return SDL_UpdateWindowSurface(window_) == 0;
}

bool SdlHost::ShowWithRenderer(const platform::Image& image) {
    void* pixels = nullptr;
    int pitch = 0;
    const bool locked = SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0;
    if (locked) {
        auto rowAt = [&](int y) {
            return reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(pixels) +
                                                    static_cast<std::ptrdiff_t>(y) * pitch);
        };
        for (int y = 0; y < platform::kScreenHeight; ++y) {
            std::uint32_t* row = rowAt(y);
            const std::uint8_t* source = image.data() + y * platform::kScreenWidth;
            for (int x = 0; x < platform::kScreenWidth; ++x) row[x] = colours_[source[x] & 0x0F];
        }
        SDL_UnlockTexture(texture_);
    }

    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const PicturePlace place = PlacePicture(width, height, Fullscreen());
    const SDL_Rect picture{place.x, place.y, place.width, place.height};

    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &picture);
    for (const OutputBox& box : TextBoxes(width, height, place)) DrawBox(box);
    SDL_RenderPresent(renderer_);
    return locked;
}

void SdlHost::Show(const platform::DisplayAdapter& display) {
    EndNoticeIfDue();
    platform::Image image = WindowPicture(display);
    lastPictureTicks_ = Now();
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
    if (++pollsSinceClock_ < kPollsPerClockReading) return {};
    pollsSinceClock_ = 0;
    if (Now() - lastPictureTicks_ < kFrameMilliseconds) return TakeKeys();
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
    lastPictureTicks_ = Now();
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
        if (wantPicture && now - lastPictureTicks_ >= kFrameMilliseconds) {
            Show(*lastDisplay_);
            drawnSince = false;
            now = Now();
        }
        if (now >= deadline) break;
        std::uint64_t wakeAt = deadline;
        if (lastDisplay_ != nullptr && (drawnSince || pictureLost_)) {
            wakeAt = std::min(wakeAt, std::max(now + 1, lastPictureTicks_ + kFrameMilliseconds));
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
