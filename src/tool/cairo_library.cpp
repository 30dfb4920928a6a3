#include "tool/private/cairo_library.hpp"

#include <dlfcn.h>

namespace tool {
namespace {

CairoLibrary& Library() {
    static CairoLibrary library;
    return library;
}

bool opened = false;

// The function's address, or why there is none.
template <typename Function>
bool Find(void* handle, const char* name, Function& function, std::string& why) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (function == nullptr) why = std::string("libcairo.so.2 has no ") + name;
    return function != nullptr;
}

}  // namespace

bool OpenCairo(std::string& why) {
    if (opened) return true;
    void* cairo = dlopen("libcairo.so.2", RTLD_NOW | RTLD_LOCAL);
    if (cairo == nullptr) {
        const char* error = dlerror();
        why = error != nullptr ? error : "libcairo.so.2 cannot be loaded";
        return false;
    }
    CairoLibrary& library = Library();
    bool all = true;
#define ZQ_CAIRO_FIND(name) all = all && Find(cairo, #name, library.name, why);
    ZQ_CAIRO_CALLS(ZQ_CAIRO_FIND)
#undef ZQ_CAIRO_FIND
    if (!all) return false;
    // Loaded with cairo already; without it nothing is given back at the end.
    if (void* fontconfig = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD)) {
        library.FcFini = reinterpret_cast<void (*)()>(dlsym(fontconfig, "FcFini"));
    }
    opened = true;
    return true;
}

const CairoLibrary& Cairo() { return Library(); }

void ReleaseCairoCaches() {
    if (!opened) return;
    Library().cairo_debug_reset_static_data();
    if (Library().FcFini != nullptr) Library().FcFini();
}

}  // namespace tool
