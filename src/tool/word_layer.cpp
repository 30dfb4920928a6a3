/*
 * Shows text through cairo, trying several font faces for characters the first one lacks, and
 * keeps a record of the words for SVG output. A layer attached to the cairo context as user data
 * is found again by the drawing calls, which add each string's device position, size and width to
 * it. It must therefore be attached before anything is drawn, and written into the finished SVG
 * text afterwards. Without a layer the same calls only draw.
 */
#include "tool/private/word_layer.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdio>

#include "tool/private/cairo_library.hpp"
#include "tool/private/caption_text.hpp"

namespace tool {
namespace {

// Cairo tells user data apart by the key's address, so setting and getting must both use this one
// object; its contents don't matter.
const cairo_user_data_key_t kWordLayer{};

std::string EscapedForXml(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

// The words as SVG text elements that paint nothing, before the end tag.
void LayLayer(std::string& svg, const WordLayer& layer) {
    // The last end tag is the outermost one, so the group lands inside the root element and after
    // everything painted. Without an end tag, or with no words, the SVG stays as it was.
    const std::size_t end = svg.rfind("</svg>");
    if (end == std::string::npos || layer.empty()) return;
    std::string words = "<g fill-opacity=\"0\" font-family=\"DejaVu Sans\">\n";
    char number[160];
    for (const PlacedWords& placed : layer) {
        std::snprintf(number, sizeof number,
                      "<text x=\"%.3f\" y=\"%.3f\" font-size=\"%.3f\" textLength=\"%.3f\" "
                      "lengthAdjust=\"spacingAndGlyphs\">",
                      placed.x, placed.y, placed.size, placed.width);
        words += number + EscapedForXml(placed.text) + "</text>\n";
    }
    words += "</g>\n";
    svg.insert(end, words);
}

constexpr double kDejaVuCapitals = 0.73;  // DejaVu Sans's capitals, of its size

// In order of preference. SelectFace sends index 0 to SelectSans, so only the later names are read
// from here.
constexpr const char* kFaces[] = {"DejaVu Sans", "WenQuanYi Micro Hei", "Symbola"};
constexpr int kNoFace = -1;

void SelectFace(cairo_t* cr, int face, cairo_font_weight_t weight) {
    if (face <= 0) {
        SelectSans(cr, weight);
        return;
    }
    Cairo().cairo_select_font_face(cr, kFaces[face], CAIRO_FONT_SLANT_NORMAL, weight);
}

// Glyph index 0 is a font's missing-glyph mark, so one such glyph means the face lacks the
// character. The probed face stays selected on the context, which is why callers select again
// before they draw or measure.
bool FaceDraws(cairo_t* cr, int face, cairo_font_weight_t weight, const std::string& character) {
    SelectFace(cr, face, weight);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    const cairo_status_t status = Cairo().cairo_scaled_font_text_to_glyphs(
        Cairo().cairo_get_scaled_font(cr), 0, 0, character.c_str(),
        static_cast<int>(character.size()), &glyphs, &count, nullptr, nullptr, nullptr);
    bool draws = status == CAIRO_STATUS_SUCCESS && count > 0;
    for (int i = 0; draws && i < count; ++i) draws = glyphs[i].index != 0;
    Cairo().cairo_glyph_free(glyphs);
    return draws;
}

// Variation selectors and the zero-width joiner: with no shape of their own, they would otherwise
// split runs or be listed as missing.
bool LeftOut(char32_t c) { return c == 0xFE0E || c == 0xFE0F || c == 0x200D; }

struct FaceRun {
    int face = kNoFace;
    std::string text;
};

// The text in runs of one face each; a character no face draws is in a run
// of kNoFace.
std::vector<FaceRun> FaceRuns(cairo_t* cr, const std::string& text, cairo_font_weight_t weight) {
    std::vector<FaceRun> runs;
    const auto decoded = DecodedUtf8(text);
    // Text that does not decode stays whole, as one run of the first face.
    if (!decoded) return {{0, text}};
    for (const char32_t c : *decoded) {
        if (LeftOut(c)) continue;
        const std::string character = Utf8Of(c);
        int face = kNoFace;
        // Plain ASCII is always the first face's.
        if (c < 0x80) face = 0;
        for (int f = 0; face == kNoFace && f < static_cast<int>(std::size(kFaces)); ++f) {
            if (FaceDraws(cr, f, weight, character)) face = f;
        }
        // A run grows while the face stays the same: if only the second face draws the middle one
        // of three characters, the runs have faces 0, 1, 0.
        if (runs.empty() || runs.back().face != face) runs.push_back({face, ""});
        runs.back().text += character;
    }
    return runs;
}

}  // namespace

// The caller moves to the start first; each run then begins at the current point the previous one
// left.
void ShowInFaces(cairo_t* cr, const std::string& text, double size, cairo_font_weight_t weight) {
    for (const FaceRun& run : FaceRuns(cr, text, weight)) {
        SelectFace(cr, run.face, weight);
        Cairo().cairo_set_font_size(cr, size);
        ShowWords(cr, run.text);
    }
}

double WidthInFaces(cairo_t* cr, const std::string& text, double size, cairo_font_weight_t weight) {
    double width = 0;
    for (const FaceRun& run : FaceRuns(cr, text, weight)) {
        SelectFace(cr, run.face, weight);
        Cairo().cairo_set_font_size(cr, size);
        cairo_text_extents_t extents{};
        Cairo().cairo_text_extents(cr, run.text.c_str(), &extents);
        width += extents.x_advance;
    }
    return width;
}

// Each character is listed once, in order of first appearance. The list is also empty when cairo
// cannot be opened.
std::vector<char32_t> MissingCharacters(const std::string& text, cairo_font_weight_t weight) {
    if (!OpenCairo()) return {};
    cairo_surface_t* surface = Cairo().cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = Cairo().cairo_create(surface);
    Cairo().cairo_set_font_size(cr, 10);
    std::vector<char32_t> missing;
    for (const FaceRun& run : FaceRuns(cr, text, weight)) {
        if (run.face != kNoFace) continue;
        for (const char32_t c : DecodedUtf8(run.text).value_or(std::u32string())) {
            if (std::find(missing.begin(), missing.end(), c) == missing.end()) missing.push_back(c);
        }
    }
    Cairo().cairo_destroy(cr);
    Cairo().cairo_surface_destroy(surface);
    return missing;
}

// The context holds only the pointer and, with no destroy function given, never frees it: the
// layer must outlive the drawing.
void AttachWordLayer(cairo_t* cr, WordLayer* layer) {
    Cairo().cairo_set_user_data(cr, &kWordLayer, layer, nullptr);
}

void InsertWordLayer(std::string& svg, const WordLayer& layer) { LayLayer(svg, layer); }

void ShowWords(cairo_t* cr, const std::string& text) {
    auto* layer = static_cast<WordLayer*>(Cairo().cairo_get_user_data(cr, &kWordLayer));
    if (layer != nullptr && Cairo().cairo_has_current_point(cr)) {
        PlacedWords placed;
        Cairo().cairo_get_current_point(cr, &placed.x, &placed.y);
        cairo_text_extents_t extents{};
        Cairo().cairo_text_extents(cr, text.c_str(), &extents);
        double width = extents.x_advance, widthDown = 0;
        // Distances take the scale but not the translation: a width of 30 under a scale of 2 is
        // recorded as 60.
        Cairo().cairo_user_to_device_distance(cr, &width, &widthDown);
        cairo_matrix_t font{};
        Cairo().cairo_get_font_matrix(cr, &font);
        double sizeAcross = 0, size = font.yy;
        Cairo().cairo_user_to_device_distance(cr, &sizeAcross, &size);
        Cairo().cairo_user_to_device(cr, &placed.x, &placed.y);
        placed.width = width;
        // A flipped vertical axis makes the transformed size negative.
        placed.size = std::fabs(size);
        placed.text = text;
        if (placed.width > 0 && placed.size > 0) layer->push_back(placed);
    }
    // Drawn whether or not it was recorded; this also advances the current point for the next run.
    Cairo().cairo_show_text(cr, text.c_str());
}

void LayWords(cairo_t* cr, const std::string& text, double left, double baseline, double width,
              double capHeight) {
    // Written as negations so that NaN is turned away too.
    if (text.empty() || !(width > 0) || !(capHeight > 0)) return;
    // A capital height of 7.3 gives a font size of 10.
    const double size = capHeight / kDejaVuCapitals;
    auto* layer = static_cast<WordLayer*>(Cairo().cairo_get_user_data(cr, &kWordLayer));
    if (layer != nullptr) {
        // An SVG carries them as text elements only, their width given: no
        // font is loaded for them.
        PlacedWords placed{left, baseline, 0, width, text};
        double across = 0, down = size, widthDown = 0;
        Cairo().cairo_user_to_device(cr, &placed.x, &placed.y);
        Cairo().cairo_user_to_device_distance(cr, &across, &down);
        Cairo().cairo_user_to_device_distance(cr, &placed.width, &widthDown);
        placed.size = std::fabs(down);
        if (placed.width > 0 && placed.size > 0) layer->push_back(placed);
        return;
    }
    // Measured at size 1, the advance divides straight into the wanted width: an advance of 4 for
    // a width of 60 gives a horizontal scale of 15, while the vertical scale stays the font size.
    Cairo().cairo_set_font_size(cr, 1);
    cairo_text_extents_t measured{};
    Cairo().cairo_text_extents(cr, text.c_str(), &measured);
    if (measured.x_advance <= 0) return;
    cairo_matrix_t scale;
    Cairo().cairo_matrix_init_scale(&scale, width / measured.x_advance, size);
    Cairo().cairo_set_font_matrix(cr, &scale);
    Cairo().cairo_move_to(cr, left, baseline);
    Cairo().cairo_show_text(cr, text.c_str());
    // Showing text leaves a current point behind, which a following line would otherwise start
    // from.
    Cairo().cairo_new_path(cr);
}

}  // namespace tool
