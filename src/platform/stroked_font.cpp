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

    // A glyph read: its width and where its paths stand in the list.
    struct Glyph {
        int width = 0;
        Stretch paths;
    };

    // The next glyph, its points and paths added to the lists, or nothing
    // when its line is damaged.
    std::optional<Glyph> NextGlyph(std::vector<StrokePoint>& points, std::vector<Stretch>& paths) {
        const std::optional<int> number = Number(5);  // its Hershey number, not needed here
        const std::optional<int> pairs = Number(3);
        if (!number || !pairs || *pairs < 1) return std::nullopt;
        const std::optional<char> left = Next();
        const std::optional<char> right = Next();
        if (!left || !right) return std::nullopt;
        Glyph glyph{*right - *left, Stretch{paths.size(), 0}};
        Stretch path{points.size(), 0};
        auto endPath = [&] {
            if (path.count == 0) return;
            paths.push_back(path);
            ++glyph.paths.count;
        };
        for (int i = 1; i < *pairs; ++i) {
            const std::optional<char> x = Next();
            const std::optional<char> y = Next();
            if (!x || !y) return std::nullopt;
            if (*x == ' ' && *y == 'R') {  // the pen goes up
                endPath();
                path = Stretch{points.size(), 0};
                continue;
            }
            points.push_back({*x - *left, kBaseline - (*y - kOrigin)});
            ++path.count;
        }
        endPath();
        return glyph;
    }

private:
    // The next printable character, past line ends.
    std::optional<char> Next() {
        while (at_ < text_.size() && (text_[at_] == '\n' || text_[at_] == '\r')) ++at_;
        if (at_ >= text_.size()) return std::nullopt;
        const char c = text_[at_++];
        if (c < ' ' || c > '~') return std::nullopt;
        return c;
    }

    // A right-aligned number in a field of this many characters.
    std::optional<int> Number(int digits) {
        int value = 0;
        bool any = false;
        for (int i = 0; i < digits; ++i) {
            const std::optional<char> c = Next();
            if (!c) return std::nullopt;
            if (*c == ' ' && !any) continue;
            if (*c < '0' || *c > '9') return std::nullopt;
            value = value * 10 + (*c - '0');
            any = true;
        }
        if (!any) return std::nullopt;
        return value;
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
        const auto glyph = reader.NextGlyph(font.points, paths);
        if (!glyph) return std::nullopt;
        font.glyphs[code].width = glyph->width;
        glyphPaths[code] = glyph->paths;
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
