/*
 * Draws runs of strokes that come up more than once as glyphs of a cairo font built at run time,
 * instead of stroking each one again. Every run is counted first; attaching then builds the font
 * from the counts and hangs it on the context, where lookup and showing find it. A run counted
 * after that is not in the font, and a lookup with no font attached finds nothing. Each glyph
 * lacks one stroke of its run, which the caller draws itself as a line.
 */
#include "tool/private/repeated_strokes.hpp"

#include <algorithm>
#include <cmath>

#include "tool/private/cairo_library.hpp"

namespace tool {
namespace {

// Cairo tells user data apart by the key's address, so the values don't matter: this one finds the
// glyphs on the face, the next the face on the context.
const cairo_user_data_key_t kGlyphs{};
const cairo_user_data_key_t kFace{};

// The key under which runs count as the same, in steps of 1/1024 so that rounding noise from a
// run's place on the page doesn't part them: 0.5 and 0.5001 both give 512. The order and direction
// of the strokes count too.
std::vector<long long> ShapeOf(const StrokeRun& run) {
    std::vector<long long> shape;
    shape.reserve(run.size() * 4);
    const auto rounded = [](double value) { return std::llround(value * 1024); };
    for (const RunStroke& stroke : run) {
        shape.insert(shape.end(), {rounded(stroke.from.x), rounded(stroke.from.y),
                                   rounded(stroke.to.x), rounded(stroke.to.y)});
    }
    return shape;
}

// The face's glyphs: their runs, and each run's glyph by its shape.
struct Glyphs {
    std::vector<StrokeRun> runs;
    // The key is the shape of the whole run, the value an index into runs, where the run is kept
    // without its lone stroke.
    std::map<std::vector<long long>, unsigned long> byShape;
};

void DeleteGlyphs(void* glyphs) { delete static_cast<Glyphs*>(glyphs); }
void ReleaseFace(void* face) {
    Cairo().cairo_font_face_destroy(static_cast<cairo_font_face_t*>(face));
}

cairo_status_t RenderGlyph(cairo_scaled_font_t* font, unsigned long glyph, cairo_t* cr,
                           cairo_text_extents_t*) {
    const auto* glyphs = static_cast<const Glyphs*>(Cairo().cairo_font_face_get_user_data(
        Cairo().cairo_scaled_font_get_font_face(font), &kGlyphs));
    if (glyphs == nullptr || glyph >= glyphs->runs.size()) return CAIRO_STATUS_USER_FONT_ERROR;
    // The glyph's context doesn't take over the caller's pen, so this repeats the one DrawShapes
    // sets.
    Cairo().cairo_set_line_width(cr, 1.0);
    Cairo().cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    Cairo().cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const StrokeRun& run = glyphs->runs[glyph];
    for (std::size_t i = 0; i < run.size(); ++i) {
        // Carrying on where the last stroke ended, as the pen does.
        if (i == 0 || run[i - 1].to.x != run[i].from.x || run[i - 1].to.y != run[i].from.y)
            Cairo().cairo_move_to(cr, run[i].from.x, run[i].from.y);
        Cairo().cairo_line_to(cr, run[i].to.x, run[i].to.y);
    }
    Cairo().cairo_stroke(cr);
    return CAIRO_STATUS_SUCCESS;
}

// The face's size for cairo: a glyph reaches as far from where it is shown
// as the farthest stroke's end, and a pen's half more. Cairo clips what it
// shows to that reach.
cairo_status_t InitFace(cairo_scaled_font_t* font, cairo_t*, cairo_font_extents_t* extents) {
    const auto* glyphs = static_cast<const Glyphs*>(Cairo().cairo_font_face_get_user_data(
        Cairo().cairo_scaled_font_get_font_face(font), &kGlyphs));
    double reach = 1;
    for (const StrokeRun& run : glyphs != nullptr ? glyphs->runs : std::vector<StrokeRun>{}) {
        for (const RunStroke& stroke : run) {
            reach = std::max({reach, std::fabs(stroke.from.x), std::fabs(stroke.from.y),
                              std::fabs(stroke.to.x), std::fabs(stroke.to.y)});
        }
    }
    // The added 1 leaves room for the square caps, whose corners lie about 0.71 from a stroke's
    // end. A farthest coordinate of 7.5 gives 8.5.
    extents->ascent = extents->descent = extents->height = extents->max_x_advance = reach + 1;
    extents->max_y_advance = 0;
    return CAIRO_STATUS_SUCCESS;
}

const Glyphs* GlyphsOf(cairo_t* cr) {
    auto* face = static_cast<cairo_font_face_t*>(Cairo().cairo_get_user_data(cr, &kFace));
    if (face == nullptr) return nullptr;
    return static_cast<const Glyphs*>(Cairo().cairo_font_face_get_user_data(face, &kGlyphs));
}

bool Joined(const RunStroke& before, const RunStroke& after) {
    return before.to.x == after.from.x && before.to.y == after.from.y;
}

}  // namespace

// The first stroke that meets neither neighbour, so that drawing it apart breaks no join. For A-B,
// B-C, D-E it is 2; a run of one stroke gives 0, and its glyph is then empty.
std::optional<std::size_t> LoneStroke(const StrokeRun& run) {
    for (std::size_t i = 0; i < run.size(); ++i) {
        const bool carriesOn = i > 0 && Joined(run[i - 1], run[i]);
        const bool carriedOn = i + 1 < run.size() && Joined(run[i], run[i + 1]);
        if (!carriesOn && !carriedOn) return i;
    }
    return std::nullopt;
}

void RepeatedStrokes::Count(const StrokeRun& run) {
    Counted& counted = runs_[ShapeOf(run)];
    // The first run seen stands for all of its shape, with its coordinates unrounded.
    if (counted.times++ == 0) counted.run = run;
}

void RepeatedStrokes::Attach(cairo_t* cr) const {
    auto* glyphs = new Glyphs;
    for (const auto& [shape, counted] : runs_) {
        const std::optional<std::size_t> lone = LoneStroke(counted.run);
        if (counted.times < 2 || !lone) continue;
        // Taken before the push below, so it is the index the run is about to get.
        glyphs->byShape[shape] = glyphs->runs.size();
        StrokeRun drawn = counted.run;
        drawn.erase(drawn.begin() + static_cast<std::ptrdiff_t>(*lone));
        glyphs->runs.push_back(std::move(drawn));
    }
    cairo_font_face_t* face = Cairo().cairo_user_font_face_create();
    Cairo().cairo_user_font_face_set_init_func(face, InitFace);
    Cairo().cairo_user_font_face_set_render_glyph_func(face, RenderGlyph);
    // The face keeps its glyphs, and the context the face, for as long as
    // cairo holds them: a PDF's fonts are written when it is finished.
    if (Cairo().cairo_font_face_set_user_data(face, &kGlyphs, glyphs, DeleteGlyphs) !=
        CAIRO_STATUS_SUCCESS) {
        // The face didn't take the glyphs, so they are freed here; once it has, destroying the
        // face frees them.
        delete glyphs;
        Cairo().cairo_font_face_destroy(face);
        return;
    }
    if (Cairo().cairo_set_user_data(cr, &kFace, face, ReleaseFace) != CAIRO_STATUS_SUCCESS)
        Cairo().cairo_font_face_destroy(face);
}

std::optional<unsigned long> RepeatedGlyph(cairo_t* cr, const StrokeRun& run) {
    const Glyphs* glyphs = GlyphsOf(cr);
    if (glyphs == nullptr || glyphs->byShape.empty()) return std::nullopt;
    const auto found = glyphs->byShape.find(ShapeOf(run));
    if (found == glyphs->byShape.end()) return std::nullopt;
    return found->second;
}

void ShowRepeated(cairo_t* cr, const std::vector<cairo_glyph_t>& glyphs) {
    auto* face = static_cast<cairo_font_face_t*>(Cairo().cairo_get_user_data(cr, &kFace));
    if (glyphs.empty() || face == nullptr) return;
    Cairo().cairo_save(cr);
    Cairo().cairo_set_font_face(cr, face);
    // At size 1 a glyph's unit is the context's own, so strokes keep their length and the pen its
    // width.
    Cairo().cairo_set_font_size(cr, 1);
    // The words laid under the letters say what they mean.
    const auto count = static_cast<int>(glyphs.size());
    const cairo_text_cluster_t unread{0, count};
    Cairo().cairo_show_text_glyphs(cr, "", 0, glyphs.data(), count, &unread, 1,
                                   static_cast<cairo_text_cluster_flags_t>(0));
    Cairo().cairo_restore(cr);
}

}  // namespace tool
