#include "platform/stroked_font.hpp"

#include <fstream>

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

// In a .jhf file a coordinate is a letter counted from 'R'; y grows
// downwards and the baseline lies 9 below the origin.
constexpr int kOrigin = 'R';
constexpr int kBaseline = 9;

// Where a glyph's paths and a path's points lie in the font's lists, while
// the lists still grow.
struct Stretch {
    std::size_t first = 0, count = 0;
};

// Reads the text of a .jhf file one glyph at a time into one list of points
// and one of paths. A glyph's line may be wrapped, so line ends inside a
// glyph are skipped.
class JhfReader {
public:
    explicit JhfReader(std::string_view text) : text_(text) {}

    bool AtEnd() {
        while (at_ < text_.size() && (text_[at_] == '\n' || text_[at_] == '\r')) ++at_;
        return at_ >= text_.size();
    }

    // The next glyph, or false when its line is damaged.
    bool NextGlyph(std::vector<StrokePoint>& points, std::vector<Stretch>& paths, int& width,
                   Stretch& glyphPaths) {
        int number = 0, pairs = 0;
        if (!Number(5, number) || !Number(3, pairs) || pairs < 1) return false;
        char left = 0, right = 0;
        if (!Next(left) || !Next(right)) return false;
        width = right - left;
        glyphPaths = Stretch{paths.size(), 0};
        Stretch path{points.size(), 0};
        auto endPath = [&] {
            if (path.count == 0) return;
            paths.push_back(path);
            ++glyphPaths.count;
        };
        for (int i = 1; i < pairs; ++i) {
            char x = 0, y = 0;
            if (!Next(x) || !Next(y)) return false;
            if (x == ' ' && y == 'R') {  // the pen goes up
                endPath();
                path = Stretch{points.size(), 0};
                continue;
            }
            points.push_back({x - left, kBaseline - (y - kOrigin)});
            ++path.count;
        }
        endPath();
        (void)number;  // the Hershey number of the glyph, not needed here
        return true;
    }

private:
    bool Next(char& c) {
        while (at_ < text_.size() && (text_[at_] == '\n' || text_[at_] == '\r')) ++at_;
        if (at_ >= text_.size()) return false;
        c = text_[at_++];
        return c >= ' ' && c <= '~';
    }

    // A right-aligned number in a field of this many characters.
    bool Number(int digits, int& value) {
        value = 0;
        bool any = false;
        for (int i = 0; i < digits; ++i) {
            char c = 0;
            if (!Next(c)) return false;
            if (c == ' ' && !any) continue;
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
            any = true;
        }
        return any;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// The whole file, or nothing when it cannot be read.
std::optional<std::string> FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    std::string text(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(text.data(), size)) return std::nullopt;
    return text;
}

}  // namespace

std::optional<StrokedFont> ReadJhfFont(std::string_view text) {
    StrokedFont font;
    // Each point takes two characters of the text.
    font.points.reserve(text.size() / 2);
    std::vector<Stretch> paths;
    std::array<Stretch, 256> glyphPaths{};
    JhfReader reader(text);
    int code = kFirstJhfCharacter;
    while (!reader.AtEnd()) {
        if (code >= static_cast<int>(font.glyphs.size())) break;
        if (!reader.NextGlyph(font.points, paths, font.glyphs[code].width, glyphPaths[code])) {
            return std::nullopt;
        }
        ++code;
    }
    if (code == kFirstJhfCharacter) return std::nullopt;
    // The lists are whole now: the glyphs may see into them.
    font.paths.reserve(paths.size());
    for (const Stretch& path : paths) {
        font.paths.push_back(StrokePath(font.points).subspan(path.first, path.count));
    }
    for (std::size_t c = 0; c < font.glyphs.size(); ++c) {
        font.glyphs[c].paths = std::span<const StrokePath>(font.paths)
                                   .subspan(glyphPaths[c].first, glyphPaths[c].count);
    }
    return font;
}

FontLoad LoadStrokedFonts(const std::string& folder) {
    auto fonts = std::make_shared<StrokedFonts>();
    for (std::size_t f = 0; f < kFaces.size(); ++f) {
        const std::string fileName = std::string(kFaces[f].name) + ".jhf";
        const std::optional<std::string> text = FileText(folder + "/" + fileName);
        if (!text) return {nullptr, "Font file not found (" + fileName + ")"};
        std::optional<StrokedFont> font = ReadJhfFont(*text);
        if (!font) return {nullptr, "Font file damaged (" + fileName + ")"};
        font->pixelsPerUnit = kFaces[f].pixelsPerUnit;
        fonts->fonts[f] = std::move(*font);
    }
    return {fonts, ""};
}

FontLoad LoadStrokedFonts() { return LoadStrokedFonts(kStrokedFontFolder); }

}  // namespace platform
