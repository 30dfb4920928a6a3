#include "host/sdl_lost_display.hpp"

#include <dlfcn.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace host {
namespace {

// Xlib's handler of a lost connection takes nothing of ours: the work it
// keeps is the one window's, set while the window is open.
const platform::UnsavedWork* watchedWork = nullptr;

using LostConnectionHandler = int (*)(void* display);
using SetLostConnectionHandler = LostConnectionHandler (*)(LostConnectionHandler);

// Xlib ends the process once this returns; ending here says how.
int DisplayLost(void*) {
    if (watchedWork != nullptr)
        KeepUnansweredWork(*watchedWork, "the connection to the display is lost");
    std::fflush(stderr);
    std::_Exit(1);
}

void SetHandler(LostConnectionHandler handler) {
    // SDL has loaded Xlib when its X11 driver runs; otherwise nothing to watch.
    void* x11 = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (x11 == nullptr) return;
    if (auto set = reinterpret_cast<SetLostConnectionHandler>(::dlsym(x11, "XSetIOErrorHandler"))) {
        set(handler);
    }
    ::dlclose(x11);
}

void HangUp(int) { ::raise(SIGTERM); }

using FailedRequestHandler = int (*)(void* display, void* error);
using SetFailedRequestHandler = FailedRequestHandler (*)(FailedRequestHandler);

// Xlib's own handler of a failed request ends the process with exit code 1.
// SDL's wake-up of a window that is closing fails so, harmlessly, as SDL
// ends; the program goes on, and ends as it would have.
int RequestFailed(void*, void*) {
    std::fputs("zqgraph: a request to the display failed; going on\n", stderr);
    return 0;
}

}  // namespace

void KeepUnansweredWork(const platform::UnsavedWork& work, const std::string& why) {
    if (!work.pending || !work.pending() || !work.keep) return;
    const std::string name = work.keep();
    if (name.empty()) {
        std::fprintf(stderr, "zqgraph: %s; the unsaved changes could not be kept\n", why.c_str());
    } else {
        std::fprintf(stderr, "zqgraph: %s; the unsaved changes are kept in %s\n", why.c_str(),
                     name.c_str());
    }
}

void KeepGoingAfterFailedRequests() {
    // SDL keeps the handler it finds and puts it back at its end, before its
    // last requests are answered: so Xlib is loaded and told now, where SDL
    // will speak X, and stays loaded for SDL to find it so.
    if (std::getenv("DISPLAY") == nullptr) return;
    void* x11 = ::dlopen("libX11.so.6", RTLD_NOW);
    if (x11 == nullptr) return;
    if (auto set = reinterpret_cast<SetFailedRequestHandler>(::dlsym(x11, "XSetErrorHandler"))) {
        set(&RequestFailed);
    }
}

void WatchForLostDisplay(const platform::UnsavedWork* work) {
    watchedWork = work;
    SetHandler(&DisplayLost);
    // Only where SDL turns SIGTERM into a quit event of the window.
    struct sigaction terminate {};
    if (::sigaction(SIGTERM, nullptr, &terminate) == 0 && terminate.sa_handler != SIG_DFL &&
        terminate.sa_handler != SIG_IGN) {
        struct sigaction hangUp {};
        hangUp.sa_handler = &HangUp;
        ::sigemptyset(&hangUp.sa_mask);
        ::sigaction(SIGHUP, &hangUp, nullptr);
    }
}

void StopWatchingForLostDisplay() {
    watchedWork = nullptr;
    SetHandler(nullptr);  // Xlib's own again
    struct sigaction hangUp {};
    if (::sigaction(SIGHUP, nullptr, &hangUp) == 0 && hangUp.sa_handler == &HangUp) {
        std::signal(SIGHUP, SIG_DFL);
    }
}

}  // namespace host
