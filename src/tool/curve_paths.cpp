/*
 * Turns the line pieces of a recorded drawing into curves fit for vector output. ShownShapes picks
 * the shapes that still show in the picture and fills the gaps within each curve. JoinedStretches
 * chains pieces that share an end into lists of points, and Simplified drops the points that
 * hardly bend the line. Points are compared exactly, so pieces link only when their ends have
 * equal coordinates.
 */
#include "tool/private/curve_paths.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tool {
namespace {

using platform::DrawnShape;
using platform::Point;

bool Same(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }

// The low four bits of the colour choose the entry in curves, so 0x1C looks at entry 12. Text
// strokes and thick lines are left out even in a curve's colour.
bool IsCurvePiece(const DrawnShape& shape, int page, const CurveColours& curves) {
    return shape.kind == platform::ShapeKind::Line && !shape.textStroke && !shape.thick &&
           shape.page == page && curves[static_cast<std::size_t>(shape.colour & 0x0F)];
}

// Either end may meet either end, as a piece can be recorded in both directions.
bool Linked(const DrawnShape& a, const DrawnShape& b) {
    return a.colour == b.colour &&
           (Same(a.from, b.to) || Same(a.from, b.from) || Same(a.to, b.to) || Same(a.to, b.from));
}

// A few stretches stay open at once: the progress bar's pieces, in the
// curve's colour, come between a curve's pieces.
constexpr std::size_t kOpenStretches = 4;

}  // namespace

// A curve's piece may be hidden under another shape and so not count as showing. Pieces are
// therefore gathered into stretches first, and a hidden piece between two showing ones is taken
// back in, which keeps the curve unbroken.
std::vector<DrawnShape> ShownShapes(const std::vector<DrawnShape>& recording, int page,
                                    const platform::Image& picture, const CurveColours& curves) {
    platform::ShapesOnPage what = platform::WhatShows(recording, page, picture);
    // Each stretch as the recording's indices of its pieces.
    std::vector<std::vector<std::size_t>> stretches;
    std::vector<std::size_t> open;  // stretches that may go on, the latest last
    for (std::size_t i = 0; i < recording.size(); ++i) {
        if (!IsCurvePiece(recording[i], page, curves)) continue;
        // Searches from the latest stretch back and compares with its last piece only, so a curve
        // goes on where it was left off.
        auto joins = std::find_if(open.rbegin(), open.rend(), [&](std::size_t s) {
            return Linked(recording[stretches[s].back()], recording[i]);
        });
        if (joins != open.rend()) {
            const std::size_t s = *joins;
            stretches[s].push_back(i);
            // A reverse iterator's base lies one past its element, so the step forward is needed
            // to erase the stretch that was found. It is then added at the end, which keeps the
            // least recently used one in front, to be dropped first.
            open.erase(std::next(joins).base());
            open.push_back(s);
            continue;
        }
        stretches.push_back({i});
        open.push_back(stretches.size() - 1);
        if (open.size() > kOpenStretches) open.erase(open.begin());
    }
    for (const std::vector<std::size_t>& stretch : stretches) {
        const auto first = std::find_if(stretch.begin(), stretch.end(),
                                        [&](std::size_t i) { return what.shows[i]; });
        const auto last = std::find_if(stretch.rbegin(), stretch.rend(),
                                       [&](std::size_t i) { return what.shows[i]; });
        // A stretch with no showing piece stays hidden. Otherwise all from the first to the last
        // showing one are marked: 0 1 0 0 1 0 becomes 0 1 1 1 1 0, with the hidden ends left out.
        if (first == stretch.end()) continue;
        for (auto it = first; it != last.base(); ++it) what.shows[*it] = true;
    }
    std::vector<DrawnShape> shown;
    for (std::size_t i = 0; i < recording.size(); ++i) {
        if (what.shows[i]) shown.push_back(recording[i]);
    }
    // These have no place in the recording's order, so they come last.
    shown.insert(shown.end(), what.unexplained.begin(), what.unexplained.end());
    return shown;
}

// Each piece is tried against the latest stretch only, so the order of the pieces matters. Pieces
// A-B and A-C first give A, B; the second piece meets the front, so the two points are swapped and
// the result is B, A, C.
std::vector<Stretch> JoinedStretches(const std::vector<Piece>& pieces) {
    std::vector<Stretch> stretches;
    for (const Piece& piece : pieces) {
        const bool dot = Same(piece.from, piece.to);
        if (!stretches.empty()) {
            Stretch& stretch = stretches.back();
            // The first piece's way round is known only from the second.
            if (stretch.size() == 2 && !Same(stretch.back(), piece.from) &&
                !Same(stretch.back(), piece.to) &&
                (Same(stretch.front(), piece.from) || Same(stretch.front(), piece.to))) {
                std::swap(stretch.front(), stretch.back());
            }
            if (Same(stretch.back(), piece.from)) {
                // A dot on the stretch's end would only repeat that point, so it is taken in
                // without adding one.
                if (!dot) stretch.push_back(piece.to);
                continue;
            }
            if (Same(stretch.back(), piece.to)) {
                stretch.push_back(piece.from);
                continue;
            }
        }
        stretches.push_back(dot ? Stretch{piece.from} : Stretch{piece.from, piece.to});
    }
    return stretches;
}

// Keeps both ends, then splits each span at its point farthest from the chord as long as that
// distance is above the tolerance. For (0,0), (1,1), (2,0) the middle lies 1 off: it stays with a
// tolerance of 0.5 and goes with 1. The list of open spans takes the place of recursion, so a long
// curve cannot exhaust the call stack.
Stretch Simplified(const Stretch& stretch, double tolerance) {
    if (stretch.size() < 3) return stretch;
    std::vector<bool> kept(stretch.size(), false);
    kept.front() = kept.back() = true;
    std::vector<std::pair<std::size_t, std::size_t>> spans = {{0, stretch.size() - 1}};
    while (!spans.empty()) {
        const auto [first, last] = spans.back();
        spans.pop_back();
        const Point& a = stretch[first];
        const Point& b = stretch[last];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length = std::hypot(dx, dy);
        // Below any distance, so that a span with no points between its ends is not split when the
        // tolerance is 0.
        double farthest = -1;
        std::size_t at = first;
        for (std::size_t i = first + 1; i < last; ++i) {
            const Point& p = stretch[i];
            // From the chord, or from its end when the chord has no length.
            const double distance = length > 0
                                        ? std::fabs(dx * (p.y - a.y) - dy * (p.x - a.x)) / length
                                        : std::hypot(p.x - a.x, p.y - a.y);
            if (distance > farthest) farthest = distance, at = i;
        }
        if (farthest > tolerance) {
            kept[at] = true;
            spans.push_back({first, at});
            spans.push_back({at, last});
        }
    }
    Stretch simplified;
    for (std::size_t i = 0; i < stretch.size(); ++i) {
        if (kept[i]) simplified.push_back(stretch[i]);
    }
    return simplified;
}

}  // namespace tool
