#include "tool/private/tick_rows.hpp"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>
#include <utility>

#include "tool/private/cairo_library.hpp"

namespace tool {
namespace {

using platform::DrawnShape;

double Centre(long long pixel) { return static_cast<double>(pixel) + 0.5; }

// Longer lines (the grid's) stay lines: a row of them would be one stroke
// as wide as the box. Shorter ones (a dotted line's dots) too: a viewer
// widens a thin line to a whole pixel, so that they show at any zoom, and
// does not widen a dash.
constexpr long long kShortestTick = 2, kLongestTick = 16;  // pixels from end to end
constexpr std::size_t kFewestInARow = 3;

bool OnScreen(const DrawnShape& line) {
    const auto within = [](long long value, long long size) { return value >= 0 && value < size; };
    return within(line.x1, platform::kScreenWidth) && within(line.x2, platform::kScreenWidth) &&
           within(line.y1, platform::kScreenHeight) && within(line.y2, platform::kScreenHeight);
}

}  // namespace

TickRows RowsOfTicks(const std::vector<const DrawnShape*>& lines) {
    // By direction and ends: the lines that could share a row.
    std::map<std::tuple<bool, long long, long long>, std::vector<const DrawnShape*>> candidates;
    TickRows made;
    for (const DrawnShape* line : lines) {
        const bool upright = line->x1 == line->x2 && line->y1 != line->y2;
        const bool across = line->y1 == line->y2 && line->x1 != line->x2;
        const long long from = upright ? std::min(line->y1, line->y2)
                                       : std::min(line->x1, line->x2);
        const long long to = upright ? std::max(line->y1, line->y2) : std::max(line->x1, line->x2);
        if ((!upright && !across) || line->thick || !OnScreen(*line) || to - from > kLongestTick ||
            to - from < kShortestTick) {
            made.others.push_back(line);
            continue;
        }
        candidates[{upright, from, to}].push_back(line);
    }
    for (auto& [key, members] : candidates) {
        const auto [upright, from, to] = key;
        TickRow row{upright, from, to, {}};
        for (const DrawnShape* line : members) row.at.push_back(upright ? line->x1 : line->y1);
        std::sort(row.at.begin(), row.at.end());
        row.at.erase(std::unique(row.at.begin(), row.at.end()), row.at.end());
        if (row.at.size() < kFewestInARow) {
            made.others.insert(made.others.end(), members.begin(), members.end());
            continue;
        }
        made.rows.push_back(std::move(row));
    }
    return made;
}

void StrokeTickRow(cairo_t* cr, const TickRow& row, double width, double penRowHeight) {
    // In the pen's space a mark from a to b (pixel centres) with square
    // ends covers [a - width / 2, b + width / 2] along it and width across:
    // exactly a dash of the line through the marks' middles.
    const double across = row.upright ? 1 : penRowHeight;  // units a step along the row
    const double along = row.upright ? penRowHeight : 1;   // units a step along a mark
    const double start = Centre(row.from) * along - width / 2;
    const double end = Centre(row.to) * along + width / 2;
    const double middle = (start + end) / 2;
    // Marks that touch or overlap make one dash.
    std::vector<double> dashes;
    double dashStart = Centre(row.at.front()) * across - width / 2;
    for (std::size_t i = 0; i < row.at.size(); ++i) {
        const double right = Centre(row.at[i]) * across + width / 2;
        const double next = i + 1 < row.at.size() ? Centre(row.at[i + 1]) * across - width / 2
                                                  : right + width;
        if (next <= right) continue;
        dashes.push_back(right - dashStart);
        dashes.push_back(next - right);
        dashStart = next;
    }
    const double first = Centre(row.at.front()) * across - width / 2;
    const double last = Centre(row.at.back()) * across + width / 2;
    Cairo().cairo_save(cr);
    Cairo().cairo_scale(cr, 1, 1 / penRowHeight);
    if (row.upright) {
        Cairo().cairo_move_to(cr, first, middle);
        Cairo().cairo_line_to(cr, last, middle);
    } else {
        Cairo().cairo_move_to(cr, middle, first);
        Cairo().cairo_line_to(cr, middle, last);
    }
    Cairo().cairo_set_line_width(cr, end - start);
    Cairo().cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    Cairo().cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), 0);
    Cairo().cairo_stroke(cr);
    Cairo().cairo_restore(cr);
}

}  // namespace tool
