#pragma once
// The stroked fonts 1 to 4 (triplex, small, sans-serif, gothic), made from
// the Hershey vector faces. Glyph coordinates are font units with y up from
// the baseline; capitals are kCapHeight units tall.
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace platform {

constexpr int kFirstStrokedFont = 1;
constexpr int kLastStrokedFont = 4;

struct StrokePoint {
    int x = 0, y = 0;
};

struct StrokedGlyph {
    int width = 0;  // advance, in font units
    std::vector<std::vector<StrokePoint>> paths;
};

struct StrokedFont {
    int capHeight = 21;
    double pixelsPerUnit = 1.0;  // the size at a scale of 1:1
    std::array<StrokedGlyph, 256> glyphs;
};

struct StrokedFonts {
    std::array<StrokedFont, kLastStrokedFont> fonts;  // font n at n - 1
};

// Loads the four faces; on failure fonts is null and failure says which.
struct FontLoad {
    std::shared_ptr<const StrokedFonts> fonts;
    std::string failure;
};
FontLoad LoadStrokedFonts();

}  // namespace platform
