#include "tool/private/cairo_library.hpp"

#include <dlfcn.h>

#include <string>

namespace tool {
namespace {

CairoLibrary& Library() {
    static CairoLibrary library;
    return library;
}

bool opened = false;

// The faces read from their files, by weight (normal, bold): none yet, or
// none to be had.
struct SansFace {
    bool tried = false;
    void* face = nullptr;  // FreeType's
    cairo_font_face_t* cairoFace = nullptr;
};
void* freeType = nullptr;
SansFace sans[2];

constexpr const char* kSansFiles[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                       "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};

cairo_font_face_t* SansFromFile(int bold) {
    SansFace& sansFace = sans[bold];
    if (sansFace.tried) return sansFace.cairoFace;
    sansFace.tried = true;
    const CairoLibrary& library = Library();
    if (library.FT_New_Face == nullptr || library.cairo_ft_font_face_create_for_ft_face == nullptr)
        return nullptr;
    if (freeType == nullptr && library.FT_Init_FreeType(&freeType) != 0) {
        freeType = nullptr;
        return nullptr;
    }
    if (library.FT_New_Face(freeType, kSansFiles[bold], 0, &sansFace.face) != 0) {
        sansFace.face = nullptr;
        return nullptr;
    }
    sansFace.cairoFace = library.cairo_ft_font_face_create_for_ft_face(sansFace.face, 0);
    return sansFace.cairoFace;
}

// The function's address, or none.
template <typename Function>
bool Find(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

}  // namespace

platform::Outcome<> OpenCairo() {
    if (opened) return platform::Done{};
    void* cairo = dlopen("libcairo.so.2", RTLD_NOW | RTLD_LOCAL);
    if (cairo == nullptr) {
        const char* error = dlerror();
        return platform::FailedBecause(error != nullptr ? error : "libcairo.so.2 cannot be loaded");
    }
    CairoLibrary& library = Library();
    const char* missing = nullptr;
#define ZQ_CAIRO_FIND(name) \
    if (missing == nullptr && !Find(cairo, #name, library.name)) missing = #name;
    ZQ_CAIRO_CALLS(ZQ_CAIRO_FIND)
#undef ZQ_CAIRO_FIND
    if (missing != nullptr) {
        return platform::FailedBecause(std::string("libcairo.so.2 has no ") + missing);
    }
    // Loaded with cairo already; without it nothing is given back at the end.
    if (void* fontconfig = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD)) {
        library.FcFini = reinterpret_cast<void (*)()>(dlsym(fontconfig, "FcFini"));
    }
    if (void* freetype = dlopen("libfreetype.so.6", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD)) {
        const bool found = Find(freetype, "FT_Init_FreeType", library.FT_Init_FreeType) &&
                           Find(freetype, "FT_New_Face", library.FT_New_Face) &&
                           Find(freetype, "FT_Done_Face", library.FT_Done_Face) &&
                           Find(freetype, "FT_Done_FreeType", library.FT_Done_FreeType) &&
                           Find(cairo, "cairo_ft_font_face_create_for_ft_face",
                                library.cairo_ft_font_face_create_for_ft_face);
        if (!found) library.FT_New_Face = nullptr;
    }
    opened = true;
    return platform::Done{};
}

const CairoLibrary& Cairo() { return Library(); }

void SelectSans(cairo_t* cr, cairo_font_weight_t weight) {
    const int bold = weight == CAIRO_FONT_WEIGHT_BOLD ? 1 : 0;
    if (cairo_font_face_t* face = SansFromFile(bold)) {
        Library().cairo_set_font_face(cr, face);
        return;
    }
    Library().cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, weight);
}

void ReleaseCairoCaches() {
    if (!opened) return;
    for (SansFace& sansFace : sans) {
        if (sansFace.cairoFace != nullptr) Library().cairo_font_face_destroy(sansFace.cairoFace);
    }
    Library().cairo_debug_reset_static_data();
    // Only once cairo has let go of them.
    for (SansFace& sansFace : sans) {
        if (sansFace.face != nullptr) Library().FT_Done_Face(sansFace.face);
        sansFace = {};
    }
    if (freeType != nullptr) Library().FT_Done_FreeType(freeType);
    freeType = nullptr;
    if (Library().FcFini != nullptr) Library().FcFini();
}

}  // namespace tool
