#pragma once
// What a graphics page says, for a host that reads the screen aloud: the
// texts the drawing library wrote on it, kept while their letters show.
// A text written over an older one takes its place (in the background
// colour it only erases); one whose box holds no pixel of its colour any
// more (cleared, or painted over) is gone.
#include <string>
#include <vector>

#include "platform/display_adapter.hpp"
#include "platform/host.hpp"

namespace platform {

// One line of a page: its texts left to right, a smaller text raised above
// it after a "^" and one lowered after a "_".
struct ShownLine {
    std::string text;
    int colour = 0;  // the colour most of its letters have
    // The letters of text, from markStart to markEnd, are in another
    // colour than the line's own (the field chosen in a line, say); both 0
    // when none are.
    std::size_t markStart = 0, markEnd = 0;
    friend bool operator==(const ShownLine&, const ShownLine&) = default;
};

class ShownWords {
public:
    void Written(const GraphicsWords& words);
    // Forgets every page's texts (the display went back to text mode).
    void Clear() { words_.clear(); }

    // The page's lines, top to bottom; drops the texts the page no longer
    // shows.
    std::vector<ShownLine> LinesOf(const DisplayAdapter& display, int page);

private:
    std::vector<GraphicsWords> words_;  // in the order written
};

}  // namespace platform
