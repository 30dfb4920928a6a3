#pragma once
// A TrueType face without its hinting: the programs that fit outlines to a
// screen's pixels (the fpgm, prep and cvt tables and each glyph's
// instructions). A PDF embeds a subset of each face it shows, hinting and
// all, though no page is drawn with it: DejaVu Sans's is more than half of
// what a sheet embeds.
#include <optional>
#include <string>

namespace tool {

// The face with every glyph's instructions left out (the bytes after them
// moved up and the glyph's end filled with zeros, so that no glyph moves)
// and without the fpgm, prep and cvt tables; the outlines and metrics are
// the same. Nothing when the bytes are not a TrueType face it can read.
std::optional<std::string> PlainTrueType(std::string face);

}  // namespace tool
