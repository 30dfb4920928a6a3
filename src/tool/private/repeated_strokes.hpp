#pragma once
// Runs of letters' strokes that a file draws more than once, each kept once
// as a glyph of a font of the file's own. The plots of a sheet of one set
// share their axes' numbers and their captions: cairo writes the font into
// a PDF as a Type 3 font, so the file holds each run's strokes once and
// shows the run by reference wherever it stands. The ink is the strokes',
// drawn with the same pen.
#include <cairo.h>

#include <cstddef>
#include <map>
#include <optional>
#include <vector>

#include "platform/point.hpp"

namespace tool {

// A run's strokes, each from its start to its end, in pixels from where the
// run is shown.
struct RunStroke {
    platform::Point from, to;
};
using StrokeRun = std::vector<RunStroke>;

// The first stroke of the run that neither carries on from the one before
// nor is carried on by the next: a run's glyph leaves it out, and it is
// drawn as a line. Readers differ on whether a glyph's strokes take the
// text's colour or the pen's; the line gives the pen the text's colour, and
// each stroke is drawn once, with the same ends and joins. None: the run
// has no glyph.
std::optional<std::size_t> LoneStroke(const StrokeRun& run);

class RepeatedStrokes {
public:
    // A run the file will draw.
    void Count(const StrokeRun& run);
    // Gives the context a face whose glyphs are the runs counted more than
    // once that have a lone stroke, drawn without it with a pen one unit
    // across, square ends and round joins, as letters' strokes are; at a
    // font size of 1 a glyph's units are the context's. Cairo keeps the
    // face as long as it needs it.
    void Attach(cairo_t* cr) const;

private:
    struct Counted {
        StrokeRun run;
        int times = 0;
    };
    std::map<std::vector<long long>, Counted> runs_;  // by their strokes to 1/1024 unit
};

// The glyph that draws the run on this context, where its face has one.
std::optional<unsigned long> RepeatedGlyph(cairo_t* cr, const StrokeRun& run);
// Shows the glyphs of the context's face, read as no text.
void ShowRepeated(cairo_t* cr, const std::vector<cairo_glyph_t>& glyphs);

}  // namespace tool
