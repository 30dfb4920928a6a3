#include "platform/stroked_font.hpp"

extern "C" {
#include <hersheyfont.h>
}

namespace platform {
namespace {

struct Face {
    const char* name;
    double pixelsPerUnit;
};

// One place for the face and size of each font: at 1:1 the small font's
// capitals are about 7 pixels high, the triplex ones about 22.
constexpr std::array<Face, kLastStrokedFont> kFaces = {{
    {"rowmant", 22.0 / 21.0},  // 1 triplex
    {"rowmans", 7.0 / 21.0},   // 2 small
    {"futural", 1.0},          // 3 sans-serif
    {"gothiceng", 1.0},        // 4 gothic
}};

StrokedGlyph CopyGlyph(const hershey_glyph& source) {
    StrokedGlyph glyph;
    glyph.width = source.width;
    for (const hershey_path* path = source.paths; path != nullptr; path = path->next) {
        std::vector<StrokePoint> points;
        for (unsigned i = 0; i < path->nverts; ++i) {
            points.push_back({path->verts[i].x, path->verts[i].y});
        }
        glyph.paths.push_back(std::move(points));
    }
    return glyph;
}

}  // namespace

FontLoad LoadStrokedFonts() {
    auto fonts = std::make_shared<StrokedFonts>();
    for (std::size_t f = 0; f < kFaces.size(); ++f) {
        hershey_font* face = hershey_font_load(kFaces[f].name);
        if (face == nullptr) {
            return {nullptr, std::string("Font file not found (") + kFaces[f].name + ".jhf)"};
        }
        StrokedFont& font = fonts->fonts[f];
        font.pixelsPerUnit = kFaces[f].pixelsPerUnit;
        for (int c = 0; c < 256; ++c) {
            font.glyphs[c] = CopyGlyph(face->glyphs[c]);
        }
        hershey_font_free(face);
    }
    return {fonts, ""};
}

}  // namespace platform
