#pragma once
// The stroked fonts 1 to 4 (triplex, small, sans-serif, gothic), made from
// the Hershey vector faces (.jhf files). Glyph coordinates are font units
// with y up from the baseline; capitals are kCapHeight units tall.
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

constexpr int kFirstStrokedFont = 1;
constexpr int kLastStrokedFont = 4;

struct StrokePoint {
    int x = 0, y = 0;
};

// A path's points, and a glyph's paths, lie in their font's own lists.
using StrokePath = std::span<const StrokePoint>;

struct StrokedGlyph {
    int width = 0;  // advance, in font units
    std::span<const StrokePath> paths;
};

// The glyphs see into the font's lists, so a font is moved, never copied.
struct StrokedFont {
    StrokedFont() = default;
    StrokedFont(const StrokedFont&) = delete;
    StrokedFont& operator=(const StrokedFont&) = delete;
    StrokedFont(StrokedFont&&) = default;
    StrokedFont& operator=(StrokedFont&&) = default;

    int capHeight = 21;
    double pixelsPerUnit = 1.0;  // the size at a scale of 1:1
    std::array<StrokedGlyph, 256> glyphs;
    // Every path's points, path after path, and every glyph's paths: two
    // lists a face, not two for each glyph, so a face is read at once.
    std::vector<StrokePoint> points;
    std::vector<StrokePath> paths;
};

struct StrokedFonts {
    std::array<StrokedFont, kLastStrokedFont> fonts;  // font n at n - 1
};

// Where the faces are read from: Debian's Hershey font folder, which the web
// build fills from the same files at build time.
inline constexpr const char* kStrokedFontFolder = "/usr/share/hershey-fonts";

// Loads the four faces from the folder; on failure fonts is null and failure
// says which file.
struct FontLoad {
    std::shared_ptr<const StrokedFonts> fonts;
    std::string failure;
};
FontLoad LoadStrokedFonts(const std::string& folder);
FontLoad LoadStrokedFonts();  // from kStrokedFontFolder

// A .jhf face: one glyph a line (a line may be wrapped), the first for
// character 32 and the others in order. No value when a line is damaged.
constexpr int kFirstJhfCharacter = 32;
std::optional<StrokedFont> ReadJhfFont(std::string_view text);

}  // namespace platform
