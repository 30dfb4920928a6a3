#include "platform/stroked_font.hpp"

#include <cctype>
#include <fstream>
#include <iterator>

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

// Reads the text of a .jhf file one glyph at a time. A glyph's line may be
// wrapped, so line ends inside a glyph are skipped.
class JhfReader {
public:
    explicit JhfReader(std::string_view text) : text_(text) {}

    bool AtEnd() {
        while (at_ < text_.size() && (text_[at_] == '\n' || text_[at_] == '\r')) ++at_;
        return at_ >= text_.size();
    }

    // The next glyph, or false when its line is damaged.
    bool NextGlyph(StrokedGlyph& glyph) {
        int number = 0, pairs = 0;
        if (!Number(5, number) || !Number(3, pairs) || pairs < 1) return false;
        char left = 0, right = 0;
        if (!Next(left) || !Next(right)) return false;
        glyph = StrokedGlyph{};
        glyph.width = right - left;
        std::vector<StrokePoint> path;
        for (int i = 1; i < pairs; ++i) {
            char x = 0, y = 0;
            if (!Next(x) || !Next(y)) return false;
            if (x == ' ' && y == 'R') {  // the pen goes up
                if (!path.empty()) glyph.paths.push_back(std::move(path));
                path.clear();
                continue;
            }
            path.push_back({x - left, kBaseline - (y - kOrigin)});
        }
        if (!path.empty()) glyph.paths.push_back(std::move(path));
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
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
            value = value * 10 + (c - '0');
            any = true;
        }
        return any;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

std::optional<StrokedFont> ReadJhfFont(std::string_view text) {
    StrokedFont font;
    JhfReader reader(text);
    int code = kFirstJhfCharacter;
    while (!reader.AtEnd()) {
        if (code >= static_cast<int>(font.glyphs.size())) break;
        if (!reader.NextGlyph(font.glyphs[code++])) return std::nullopt;
    }
    if (code == kFirstJhfCharacter) return std::nullopt;
    return font;
}

FontLoad LoadStrokedFonts(const std::string& folder) {
    auto fonts = std::make_shared<StrokedFonts>();
    for (std::size_t f = 0; f < kFaces.size(); ++f) {
        const std::string fileName = std::string(kFaces[f].name) + ".jhf";
        std::ifstream in(folder + "/" + fileName, std::ios::binary);
        if (!in) return {nullptr, "Font file not found (" + fileName + ")"};
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::optional<StrokedFont> font = ReadJhfFont(text);
        if (!font) return {nullptr, "Font file damaged (" + fileName + ")"};
        font->pixelsPerUnit = kFaces[f].pixelsPerUnit;
        fonts->fonts[f] = std::move(*font);
    }
    return {fonts, ""};
}

FontLoad LoadStrokedFonts() { return LoadStrokedFonts(kStrokedFontFolder); }

}  // namespace platform
