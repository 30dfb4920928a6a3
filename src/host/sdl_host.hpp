#pragma once
// The program's window: the display shown as a 4:3 picture in a resizable SDL2
// window, keys from the keyboard. Only the window's units in src/host/ are
// built against SDL's headers; SDL itself is opened at run time.
// The window keeps three keys for itself: F11 and Alt+Enter switch
// fullscreen on and off, F12 saves the picture in the folder ZQ_PICTURES_DIR
// names (the installed command sets it), else in the program's folder, and
// says where in a notice for two seconds.
// Closed with edits not yet saved, it asks first, in the window itself:
// save, discard, or go back.
// While a plot waits, the point under the pointer is read out in the title,
// and in the letterbox below the picture where it fits; Space plays the
// plot's sound, and the arrows, Home, End, PageUp and PageDown move a trace
// point, read out as the pointer's point is and marked over the picture
// (none of these keys is the program's then).
// The window is drawn through SDL's window surface where the video driver
// has one of its own (X11), scaled here: it opens at once, where a renderer
// would first start OpenGL, in software on a machine without a GPU. Asked
// for a renderer (SDL_RENDER_DRIVER), or without such a surface, it draws
// through a renderer.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/close_question.hpp"
#include "host/plot_wait_keys.hpp"
#include "host/presenting_pace.hpp"
#include "host/sdl_renderer_output.hpp"
#include "host/sdl_sound.hpp"
#include "host/window_frame.hpp"
#include "host/window_notice.hpp"
#include "host/window_picture.hpp"
#include "platform/display_adapter.hpp"
#include "platform/host.hpp"

struct SDL_Window;
union SDL_Event;

namespace host {

class SdlHost final : public platform::Host {
public:
    // Milliseconds on a steady clock; SDL's unless a test brings its own.
    using Clock = std::function<std::uint64_t()>;

    // Opens the window; never throws. When no window can be had, the reason
    // is in DisplayFailure() and every other call is harmless.
    explicit SdlHost(Clock clock = {});
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    std::string DisplayFailure() override;
    int DetectedDriver() override;
    std::vector<platform::KeyPress> Poll(const platform::DisplayAdapter& display) override;
    void Waiting(const platform::DisplayAdapter& display, platform::WaitKind kind) override;
    std::vector<platform::KeyPress> AwaitKeys(const platform::DisplayAdapter& display) override;
    std::vector<platform::KeyPress> PauseBegins(const platform::DisplayAdapter& display,
                                                bool bufferEmpty) override;
    std::vector<platform::KeyPress> Sleep(int milliseconds) override;
    std::int64_t MillisecondsSinceMidnight() override;
    void Ended(const platform::DisplayAdapter& display, int exitCode) override;
    void CurrentFileIs(const std::string& fileName) override { currentFile_ = fileName; }
    void WorkIs(platform::UnsavedWork work) override { work_ = std::move(work); }
    void ReadoutIs(platform::PointerReadout readout) override;

    // The window itself, or null when there is none (tests look at it).
    SDL_Window* Window() const { return window_; }
    bool Fullscreen() const;
    // The notice's lines while it is up, else none.
    std::vector<std::string> NoticeLines() const { return notice_.lines; }
    // The close question's lines while it is up, else none.
    std::vector<std::string> QuestionLines() const {
        return question_ ? CloseQuestionLines(*question_) : std::vector<std::string>{};
    }
    // Where the trace point is marked, once a key has moved it.
    std::optional<platform::TracePoint> TracePointShown() const { return trace_; }
    // What the pointer (or the trace point) reads off the plot now, else none.
    std::vector<std::string> ReadoutLines() const { return readoutLines_; }
    // Whether the window is drawn through its window surface, not a renderer.
    bool DrawsOnSurface() const { return onSurface_; }

private:
    bool Usable() const;
    void Open();
    void Close();
    // Takes every event SDL has queued; throws platform::Halt{0} when the
    // window is closed.
    void Pump();
    void Take(const SDL_Event& event);
    // Ends the program unless unsaved edits make the user go back.
    void CloseRequested();
    // Asks in the window until the user answers; a Save that fails is
    // said in the question, which stays.
    CloseAnswer AskBeforeClosing();
    // Window coordinates to output pixels, which differ on a screen of
    // high density.
    std::pair<int, int> WindowToOutput(int x, int y) const;
    void ToggleFullscreen();
    void TakeScreenshot();
    // Puts up a notice, in the title and over the window, for a while.
    void Tell(std::vector<std::string> lines, std::string title);
    // The keys of one event: a plot's own to the plot, the rest queued
    // for the program.
    void TakeKeysOf(const std::vector<platform::KeyPress>& keys);
    // Plays a sound; the first that cannot be heard says why.
    void Play(const platform::StereoSamples& sound);
    // The trace point moved by a key: read out, marked, and heard.
    void MoveTrace(platform::TraceMove move);
    std::uint64_t Now() const;
    // The title the window has when nothing else claims it.
    void RestoreTitle();
    // Takes the notice down once its time is up; then the picture is drawn
    // again without it.
    void EndNoticeIfDue();
    // The text boxes over the output: the notice, else the readout where
    // the letterbox holds it.
    std::vector<OutputBox> TextBoxes(int outputWidth, int outputHeight,
                                     const PicturePlace& picture) const;
    // The readout of the pointer's place, the title and the strip with it.
    void UpdateReadout();
    // The window's size in output pixels.
    Extent OutputSize() const;
    bool ShowOnSurface(const platform::Image& image);
    bool ShowWithRenderer(const platform::Image& image);
    PictureScaling Scaling(const PicturePlace& place) const;
    // Puts the display in the window, unless the window already shows it.
    void Show(const platform::DisplayAdapter& display);
    std::vector<platform::KeyPress> TakeKeys();

    std::string failure_;
    bool sdlStarted_ = false;
    SDL_Window* window_ = nullptr;
    RendererOutput rendered_;  // unless it draws on the window surface
    std::array<std::uint32_t, 16> colours_{};
    bool onSurface_ = false;
    std::vector<std::uint32_t> converted_;  // for a surface of another pixel format

    // The display the program last handed us, so a pause can show it; the
    // program keeps it alive as long as the host.
    const platform::DisplayAdapter* lastDisplay_ = nullptr;
    PresentingPace pace_;
    bool pictureLost_ = false;    // exposed or resized since the last picture
    platform::Image shownImage_;  // with the cursor drawn in

    Clock clock_;
    WindowNotice notice_;
    std::string noticeTitle_;

    platform::PointerReadout readout_;
    std::vector<std::string> readoutLines_;
    bool pointerInside_ = false;
    int pointerX_ = 0, pointerY_ = 0;  // in window coordinates

    std::vector<platform::KeyPress> keys_;
    PlotWait plotWait_ = PlotWait::None;
    std::optional<platform::TracePoint> trace_;  // once a key has moved it
    bool keysRead_ = false;                      // the trace moved since the pointer last did
    bool spaceHeld_ = false;                     // the last Space pressed is a held key's repeat
    SdlSound sound_;

    std::optional<CloseQuestion> question_;  // up while the close asks
    platform::UnsavedWork work_;
    std::string currentFile_;
};

}  // namespace host
