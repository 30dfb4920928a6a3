// SDL is opened when a window is first asked for, not when the program
// starts: a headless run (every test and scripted session) then loads no
// window system at all, where SDL would bring in X11, Wayland, PulseAudio and
// D-Bus before main. The program is compiled against SDL's headers but not
// linked to it; these definitions stand for the SDL functions the window
// uses and forward to the library once it is loaded. Without the library
// SDL_Init fails and SDL_GetError says why, so the window host reports it as
// a graphics error like any other.
#include <SDL.h>
#include <dlfcn.h>

#include <cctype>
#include <cstring>
#include <string>

namespace {

// The soname of the SDL2 runtime library. The plain libSDL2.so link usually comes only with the
// development package, so a machine that merely runs programs may not have it.
constexpr const char* kLibraryName = "libSDL2-2.0.so.0";

// The outcome of the one attempt to load SDL. Either handle is set and problem is empty, or handle
// is null and problem holds the reason.
struct Library {
    // Never passed to dlclose: each forwarder keeps the address it found in a static, and closing
    // the library would leave those addresses dangling.
    void* handle = nullptr;
    // SDL_GetError hands out a pointer into this string, so the text must stay unchanged once the
    // load has been tried.
    std::string problem;
};

// Loaded once, on the first call of any SDL function; never unloaded.
const Library& TheLibrary() {
    // A function's static is initialised once even when several threads arrive together. A failed
    // load is remembered too, so installing SDL while the program runs has no effect until it is
    // started again.
    static const Library library = [] {
        Library loaded;
        // RTLD_NOW resolves the library's symbols here, so one that cannot be satisfied fails the
        // load with a message instead of ending the program at a later call. RTLD_LOCAL keeps
        // SDL's names out of the global symbol scope, where this program has functions of the same
        // names.
        loaded.handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
        if (loaded.handle == nullptr) {
            // dlerror clears its message as it returns it, so it is called once and kept. It may
            // return null, which must not be appended to a std::string.
            const char* why = dlerror();
            loaded.problem = std::string("cannot load ") + kLibraryName + ": " +
                             (why != nullptr ? why : "unknown error");
        }
        return loaded;
    }();
    return library;
}

// Looks up one SDL function by name, loading the library if this is the first call. Null means
// either that there is no library or that the loaded one lacks this function, as an older SDL2
// may; forwarders treat both cases alike. Function must be the exact pointer type, since the cast
// checks nothing.
template <typename Function>
Function Find(const char* name) {
    void* handle = TheLibrary().handle;
    // The null test has to come before dlsym: glibc takes a null handle as RTLD_DEFAULT and
    // searches the program's global scope, where it could find the forwarder itself, which would
    // then call itself without end.
    return handle == nullptr ? nullptr : reinterpret_cast<Function>(dlsym(handle, name));
}

}  // namespace

// Each forwarder looks its function up once; without the library it gives
// the value SDL gives for a failure.
#define ZQ_SDL_FORWARD(result, name, parameters, arguments, failed) \
    result name parameters {                                        \
        static const auto real = Find<decltype(&name)>(#name);      \
        if (real == nullptr) return failed;                         \
        return real arguments;                                      \
    }
// With no result to return, a call without the real function does nothing. Output parameters stay
// as they were, so a caller of SDL_GetWindowSize, for one, must set its variables beforehand if it
// reads them afterwards.
#define ZQ_SDL_FORWARD_VOID(name, parameters, arguments)       \
    void name parameters {                                     \
        static const auto real = Find<decltype(&name)>(#name); \
        if (real != nullptr) real arguments;                   \
    }

extern "C" {

// The name serves twice: decltype takes the pointer type from SDL's own header, and #name makes
// the string for dlsym. As the definitions have C linkage, a parameter list that differs from the
// header's does not compile. The last argument is pasted into the return statement, so it is
// evaluated only when the function is missing and may use the parameters, as SDL_tolower's does.
ZQ_SDL_FORWARD(int, SDL_Init, (Uint32 flags), (flags), -1)
ZQ_SDL_FORWARD_VOID(SDL_Quit, (void), ())
ZQ_SDL_FORWARD(Uint32, SDL_WasInit, (Uint32 flags), (flags), 0)
ZQ_SDL_FORWARD(int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
ZQ_SDL_FORWARD_VOID(SDL_QuitSubSystem, (Uint32 flags), (flags))

const char* SDL_GetError(void) {
    // Looking the function up also triggers the load, so problem is already filled in when the
    // next line reads it, even if this is the first SDL call made.
    static const auto real = Find<decltype(&SDL_GetError)>("SDL_GetError");
    // The result is never null. If the library did load but lacks this function, problem is empty
    // and the caller gets an empty string.
    if (real == nullptr) return TheLibrary().problem.c_str();
    return real();
}

// SDL also returns null for a hint that is not set, so without the library every hint reads as
// unset.
ZQ_SDL_FORWARD(const char*, SDL_GetHint, (const char* name), (name), nullptr)
ZQ_SDL_FORWARD(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value),
               SDL_FALSE)
ZQ_SDL_FORWARD(const char*, SDL_GetCurrentVideoDriver, (void), (), nullptr)
ZQ_SDL_FORWARD(int, SDL_GetDisplayUsableBounds, (int displayIndex, SDL_Rect* rect),
               (displayIndex, rect), -1)

ZQ_SDL_FORWARD(SDL_Window*, SDL_CreateWindow,
               (const char* title, int x, int y, int w, int h, Uint32 flags),
               (title, x, y, w, h, flags), nullptr)
ZQ_SDL_FORWARD_VOID(SDL_DestroyWindow, (SDL_Window * window), (window))
ZQ_SDL_FORWARD_VOID(SDL_SetWindowMinimumSize, (SDL_Window * window, int w, int h), (window, w, h))
ZQ_SDL_FORWARD_VOID(SDL_SetWindowTitle, (SDL_Window * window, const char* title), (window, title))
ZQ_SDL_FORWARD(const char*, SDL_GetWindowTitle, (SDL_Window * window), (window), "")
ZQ_SDL_FORWARD(int, SDL_ShowMessageBox, (const SDL_MessageBoxData* messageboxdata, int* buttonid),
               (messageboxdata, buttonid), -1)
ZQ_SDL_FORWARD(int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags),
               -1)
ZQ_SDL_FORWARD(Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window), 0)
ZQ_SDL_FORWARD(Uint32, SDL_GetWindowID, (SDL_Window * window), (window), 0)

ZQ_SDL_FORWARD_VOID(SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
ZQ_SDL_FORWARD_VOID(SDL_SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h))
ZQ_SDL_FORWARD_VOID(SDL_GetWindowSizeInPixels, (SDL_Window * window, int* w, int* h),
                    (window, w, h))
ZQ_SDL_FORWARD(SDL_Surface*, SDL_GetWindowSurface, (SDL_Window * window), (window), nullptr)
ZQ_SDL_FORWARD(int, SDL_UpdateWindowSurface, (SDL_Window * window), (window), -1)
ZQ_SDL_FORWARD(int, SDL_FillRect, (SDL_Surface * surface, const SDL_Rect* rect, Uint32 colour),
               (surface, rect, colour), -1)
ZQ_SDL_FORWARD(Uint32, SDL_MapRGB, (const SDL_PixelFormat* format, Uint8 r, Uint8 g, Uint8 b),
               (format, r, g, b), 0)
ZQ_SDL_FORWARD(int, SDL_ConvertPixels,
               (int width, int height, Uint32 sourceFormat, const void* source, int sourcePitch,
                Uint32 destinationFormat, void* destination, int destinationPitch),
               (width, height, sourceFormat, source, sourcePitch, destinationFormat, destination,
                destinationPitch),
               -1)
ZQ_SDL_FORWARD(SDL_Window*, SDL_GetMouseFocus, (void), (), nullptr)
ZQ_SDL_FORWARD(Uint32, SDL_GetMouseState, (int* x, int* y), (x, y), 0)

ZQ_SDL_FORWARD(SDL_Renderer*, SDL_CreateRenderer, (SDL_Window * window, int index, Uint32 flags),
               (window, index, flags), nullptr)
ZQ_SDL_FORWARD_VOID(SDL_DestroyRenderer, (SDL_Renderer * renderer), (renderer))
ZQ_SDL_FORWARD(SDL_Renderer*, SDL_GetRenderer, (SDL_Window * window), (window), nullptr)
ZQ_SDL_FORWARD(int, SDL_GetRendererOutputSize, (SDL_Renderer * renderer, int* w, int* h),
               (renderer, w, h), -1)
ZQ_SDL_FORWARD(int, SDL_SetRenderDrawColor,
               (SDL_Renderer * renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a),
               (renderer, r, g, b, a), -1)
ZQ_SDL_FORWARD(int, SDL_RenderClear, (SDL_Renderer * renderer), (renderer), -1)
ZQ_SDL_FORWARD(int, SDL_RenderCopy,
               (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Rect* source,
                const SDL_Rect* destination),
               (renderer, texture, source, destination), -1)
ZQ_SDL_FORWARD_VOID(SDL_RenderPresent, (SDL_Renderer * renderer), (renderer))
ZQ_SDL_FORWARD(int, SDL_RenderReadPixels,
               (SDL_Renderer * renderer, const SDL_Rect* rect, Uint32 format, void* pixels,
                int pitch),
               (renderer, rect, format, pixels, pitch), -1)

ZQ_SDL_FORWARD(SDL_Texture*, SDL_CreateTexture,
               (SDL_Renderer * renderer, Uint32 format, int access, int w, int h),
               (renderer, format, access, w, h), nullptr)
ZQ_SDL_FORWARD_VOID(SDL_DestroyTexture, (SDL_Texture * texture), (texture))
ZQ_SDL_FORWARD(int, SDL_LockTexture,
               (SDL_Texture * texture, const SDL_Rect* rect, void** pixels, int* pitch),
               (texture, rect, pixels, pitch), -1)
ZQ_SDL_FORWARD_VOID(SDL_UnlockTexture, (SDL_Texture * texture), (texture))
ZQ_SDL_FORWARD(int, SDL_SetTextureScaleMode, (SDL_Texture * texture, SDL_ScaleMode mode),
               (texture, mode), -1)

ZQ_SDL_FORWARD(SDL_AudioDeviceID, SDL_OpenAudioDevice,
               (const char* device, int iscapture, const SDL_AudioSpec* desired,
                SDL_AudioSpec* obtained, int allowed_changes),
               (device, iscapture, desired, obtained, allowed_changes), 0)
ZQ_SDL_FORWARD_VOID(SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev))
ZQ_SDL_FORWARD(int, SDL_QueueAudio, (SDL_AudioDeviceID dev, const void* data, Uint32 len),
               (dev, data, len), -1)
ZQ_SDL_FORWARD_VOID(SDL_ClearQueuedAudio, (SDL_AudioDeviceID dev), (dev))
ZQ_SDL_FORWARD(Uint32, SDL_GetQueuedAudioSize, (SDL_AudioDeviceID dev), (dev), 0)
ZQ_SDL_FORWARD_VOID(SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pause_on), (dev, pause_on))

ZQ_SDL_FORWARD_VOID(SDL_StartTextInput, (void), ())
ZQ_SDL_FORWARD(int, SDL_PollEvent, (SDL_Event * event), (event), 0)
ZQ_SDL_FORWARD(int, SDL_WaitEvent, (SDL_Event * event), (event), 0)
ZQ_SDL_FORWARD(int, SDL_WaitEventTimeout, (SDL_Event * event, int timeout), (event, timeout), 0)
ZQ_SDL_FORWARD(int, SDL_PushEvent, (SDL_Event * event), (event), -1)
ZQ_SDL_FORWARD(Uint64, SDL_GetTicks64, (void), (), 0)
ZQ_SDL_FORWARD(SDL_Scancode, SDL_GetScancodeFromKey, (SDL_Keycode key), (key), SDL_SCANCODE_UNKNOWN)

// Plain C library work; without SDL the C library does it.
ZQ_SDL_FORWARD(int, SDL_tolower, (int x), (x), std::tolower(x))

size_t SDL_strlcpy(char* destination, const char* source, size_t size) {
    // The fallback below keeps the contract of strlcpy: source must end in a null byte,
    // destination must have room for size bytes, and the result is the full length of source. A
    // result of size or more therefore tells the caller that the text was cut.
    static const auto real = Find<decltype(&SDL_strlcpy)>("SDL_strlcpy");
    if (real != nullptr) return real(destination, source, size);
    const size_t length = std::strlen(source);
    // With size 0 nothing is written, not even the terminator. The test also keeps size - 1 from
    // wrapping round to the largest size_t, which would let the whole source be copied.
    if (size > 0) {
        // One byte is held back for the terminator. Copying "window" with size 4 takes the smaller
        // of 6 and 3, stores "win" and a null byte, and returns 6.
        const size_t copied = length < size - 1 ? length : size - 1;
        std::memcpy(destination, source, copied);
        destination[copied] = '\0';
    }
    return length;
}

}  // extern "C"
