/*
 * Loads cairo at run time, fills one shared table with the addresses of its functions, and chooses
 * the sans face for text on a cairo context. OpenCairo has to succeed before SelectSans, which
 * calls through that table. SelectSans takes its faces from two caches filled on first use, one
 * read by FreeType straight from the font files and one from altered copies held in memory.
 * ReleaseCairoCaches undoes this from the users down to what they use: cairo's faces, FreeType's
 * faces, then FreeType itself.
 */
#include "tool/private/cairo_library.hpp"

#include <dlfcn.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>

#include "tool/plain_face.hpp"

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
    // Set before the first attempt, so a failure is remembered too: tried with a null cairoFace
    // means none to be had, and the file is not opened again for the next text.
    bool tried = false;
    void* face = nullptr;  // FreeType's
    cairo_font_face_t* cairoFace = nullptr;
    // Must stay unchanged for as long as face lives, because FT_New_Memory_Face keeps the pointer
    // and makes no copy.
    std::string bytes;  // a face read into memory, which FreeType reads from
};
void* freeType = nullptr;
SansFace sans[2];
SansFace plainSans[2];  // without their hinting

// Makes the one FreeType handle that both caches share. FT_New_Face stands for all the FreeType
// calls here, since OpenCairo clears it when one of them is missing. A failed start leaves the
// handle null, so the next call tries again.
bool StartFreeType() {
    const CairoLibrary& library = Library();
    if (library.FT_New_Face == nullptr || library.cairo_ft_font_face_create_for_ft_face == nullptr)
        return false;
    if (freeType == nullptr && library.FT_Init_FreeType(&freeType) != 0) freeType = nullptr;
    return freeType != nullptr;
}

constexpr const char* kSansFiles[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                       "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};

cairo_font_face_t* SansFromFile(int bold) {
    SansFace& sansFace = sans[bold];
    if (sansFace.tried) return sansFace.cairoFace;
    sansFace.tried = true;
    const CairoLibrary& library = Library();
    if (!StartFreeType()) return nullptr;
    if (library.FT_New_Face(freeType, kSansFiles[bold], 0, &sansFace.face) != 0) {
        sansFace.face = nullptr;
        return nullptr;
    }
    // The cairo face uses the FreeType face without owning it, so both are kept and
    // ReleaseCairoCaches frees each.
    sansFace.cairoFace = library.cairo_ft_font_face_create_for_ft_face(sansFace.face, 0);
    return sansFace.cairoFace;
}

cairo_font_face_t* PlainSans(int bold) {
    SansFace& sansFace = plainSans[bold];
    if (sansFace.tried) return sansFace.cairoFace;
    sansFace.tried = true;
    const CairoLibrary& library = Library();
    if (library.FT_New_Memory_Face == nullptr || !StartFreeType()) return nullptr;
    std::ifstream file(kSansFiles[bold], std::ios::binary | std::ios::ate);
    // The file was opened at its end, so tellg gives its size. It gives -1 for a file that did not
    // open, which becomes an empty buffer, and the read below then fails.
    std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(0, file.tellg())), '\0');
    file.seekg(0);
    if (!file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return nullptr;
    std::optional<std::string> plain = PlainTrueType(std::move(bytes));
    if (!plain) return nullptr;
    // Stored in the cache before FreeType gets the address, since a local string would be gone
    // when this returns.
    sansFace.bytes = std::move(*plain);
    if (library.FT_New_Memory_Face(
            freeType, reinterpret_cast<const unsigned char*>(sansFace.bytes.data()),
            static_cast<long>(sansFace.bytes.size()), 0, &sansFace.face) != 0) {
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

// Later calls return at once after a success. After a failure opened stays false, so the next call
// starts over. The handles are never closed, because the table's addresses point into the loaded
// libraries.
platform::Outcome<> OpenCairo() {
    if (opened) return platform::Done{};
    void* cairo = dlopen("libcairo.so.2", RTLD_NOW | RTLD_LOCAL);
    if (cairo == nullptr) {
        const char* error = dlerror();
        return platform::FailedBecause(error != nullptr ? error : "libcairo.so.2 cannot be loaded");
    }
    CairoLibrary& library = Library();
    const char* missing = nullptr;
// Expands to one lookup for each name in ZQ_CAIRO_CALLS. After the first missing name the rest are
// skipped, so the message names that one.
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
    // RTLD_NOLOAD gives the FreeType already in the process and loads none, as the faces made with
    // it are handed to cairo.
    if (void* freetype = dlopen("libfreetype.so.6", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD)) {
        const bool found = Find(freetype, "FT_Init_FreeType", library.FT_Init_FreeType) &&
                           Find(freetype, "FT_New_Face", library.FT_New_Face) &&
                           Find(freetype, "FT_New_Memory_Face", library.FT_New_Memory_Face) &&
                           Find(freetype, "FT_Done_Face", library.FT_Done_Face) &&
                           Find(freetype, "FT_Done_FreeType", library.FT_Done_FreeType) &&
                           Find(cairo, "cairo_ft_font_face_create_for_ft_face",
                                library.cairo_ft_font_face_create_for_ft_face);
        // All or none: without the full set no FreeType face is ever made, so the release calls
        // are never reached through a null pointer.
        if (!found) library.FT_New_Face = nullptr;
    }
    opened = true;
    return platform::Done{};
}

const CairoLibrary& Cairo() { return Library(); }

// Tries up to three sources in turn: the plain face for a PDF target, the face from the font file,
// and last cairo's own search by family name. A PDF whose plain face cannot be had therefore still
// gets the ordinary file's face.
void SelectSans(cairo_t* cr, cairo_font_weight_t weight) {
    const int bold = weight == CAIRO_FONT_WEIGHT_BOLD ? 1 : 0;
    const bool pdf = Library().cairo_surface_get_type(Library().cairo_get_target(cr)) ==
                     CAIRO_SURFACE_TYPE_PDF;
    if (cairo_font_face_t* face = pdf ? PlainSans(bold) : nullptr) {
        Library().cairo_set_font_face(cr, face);
        return;
    }
    if (cairo_font_face_t* face = SansFromFile(bold)) {
        Library().cairo_set_font_face(cr, face);
        return;
    }
    Library().cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, weight);
}

void ReleaseCairoCaches() {
    if (!opened) return;
    for (SansFace* faces : {sans, plainSans}) {
        for (int bold = 0; bold < 2; ++bold) {
            if (faces[bold].cairoFace != nullptr)
                Library().cairo_font_face_destroy(faces[bold].cairoFace);
        }
    }
    Library().cairo_debug_reset_static_data();
    // Only once cairo has let go of them.
    for (SansFace* faces : {sans, plainSans}) {
        for (int bold = 0; bold < 2; ++bold) {
            if (faces[bold].face != nullptr) Library().FT_Done_Face(faces[bold].face);
            // Frees the bytes, which is why FT_Done_Face comes first, and clears tried, so that a
            // later SelectSans reads the face afresh.
            faces[bold] = {};
        }
    }
    if (freeType != nullptr) Library().FT_Done_FreeType(freeType);
    freeType = nullptr;
    if (Library().FcFini != nullptr) Library().FcFini();
}

}  // namespace tool
