/*
 * Turns shapes given in world coordinates into screen points through a calibration frame and hands
 * them to the platform's drawing calls. Rectangles and arcs are chains of FrameLine calls, and the
 * line functions that take a record read its mapping and pass on to those that take a mapping.
 * FrameLine sets neither colour nor line style, so whoever calls it must have set them. A window
 * without area gets no drawing.
 */
#include "graphics/frame_primitives.hpp"

#include <cmath>
#include <vector>

#include "model/numeric_helpers.hpp"
#include "platform/graphics_drawing.hpp"
#include "platform/graphics_text.hpp"

namespace graphics {
namespace {

constexpr std::size_t kMaxTextLength = 40;
// The arc's own value of pi, as its degrees have always been converted.
constexpr double kArcPi = 3.141592654;
// No arc needs more segments; the bound keeps a wild call finite.
constexpr double kMaxArcSegments = 100000;

// A window of no width or height (only a damaged file can give one) maps
// nothing anywhere.
bool HasArea(const model::CalibrationRecord& frame) {
    // Only equal edges fail: a window whose maximum lies below its minimum still has area.
    return model::ToDouble(frame.windowXMax) != model::ToDouble(frame.windowXMin) &&
           model::ToDouble(frame.windowYMax) != model::ToDouble(frame.windowYMin);
}

bool HasArea(const model::FrameMapping& mapping) {
    return mapping.windowXMax != mapping.windowXMin && mapping.windowYMax != mapping.windowYMin;
}

}  // namespace

void FrameLine(const model::CalibrationRecord& frame, double x1, double y1, double x2, double y2) {
    FrameLine(model::MappingOf(frame), x1, y1, x2, y2);
}

// Shares its area test and mapping with FrameLine, so the two must change together to keep
// agreeing on the pixel.
std::optional<Pixel> FramePixel(const model::FrameMapping& mapping, double x, double y) {
    if (!HasArea(mapping)) return std::nullopt;
    const platform::Point real = model::WorldToScreenRotated(x, y, mapping);
    return Pixel{platform::ToPixel(real.x), platform::ToPixel(real.y)};
}

void FrameLine(const model::FrameMapping& mapping, double x1, double y1, double x2, double y2) {
    // The ends are not tested against the window here; FrameLineInside does that.
    if (!HasArea(mapping)) return;
    const platform::Point from = model::WorldToScreenRotated(x1, y1, mapping);
    const platform::Point to = model::WorldToScreenRotated(x2, y2, mapping);
    // Painted at the pixels FramePixel gives; a vector picture draws
    // through the points themselves.
    platform::LineBetween(from.x, from.y, to.x, to.y);
}

void FrameLineInside(const model::CalibrationRecord& frame, double x1, double y1, double x2,
                     double y2) {
    FrameLineInside(model::MappingOf(frame), x1, y1, x2, y2);
}

void FrameLineInside(const model::FrameMapping& mapping, double x1, double y1, double x2,
                     double y2) {
    // A segment with one end outside is dropped whole, not cut at the edge, so a curve drawn in
    // short pieces can stop up to one piece short of the window's border.
    if (model::InsideWindow(mapping, x1, y1) && model::InsideWindow(mapping, x2, y2)) {
        FrameLine(mapping, x1, y1, x2, y2);
    }
}

void FrameRectangle(const model::CalibrationRecord& frame, double x1, double y1, double x2,
                    double y2, int colour, int thickness) {
    platform::SetColor(colour);
    platform::SetLineStyle(platform::kSolidLine, 0, thickness);
    // Four separate lines, each starting at the corner where the last one ended, because every
    // corner goes through the frame's rotation and the sides need not be level on the screen.
    FrameLine(frame, x1, y1, x2, y1);
    FrameLine(frame, x2, y1, x2, y2);
    FrameLine(frame, x2, y2, x1, y2);
    FrameLine(frame, x1, y2, x1, y1);
}

void FrameFloodFill(const model::CalibrationRecord& frame, double x, double y, int borderColour,
                    int fillColour, int pattern) {
    // Tested before the fill style is set, so a refused seed leaves the platform's style as it
    // was.
    if (!HasArea(frame) || !model::InsideWindow(frame, x, y)) return;
    // The seed is mapped without the frame's rotation.
    const int px = platform::ToPixel(model::WorldToScreen(x, 'x', frame));
    const int py = platform::ToPixel(model::WorldToScreen(y, 'y', frame));
    platform::SetFillStyle(pattern, fillColour);
    platform::FloodFill(px, py, borderColour);
}

void FrameFloodFills(const model::CalibrationRecord& frame, std::span<const FrameFillSeed> seeds,
                     int borderColour, int pattern) {
    if (!HasArea(frame)) return;
    std::vector<platform::FillSeed> pixels;
    pixels.reserve(seeds.size());
    for (const FrameFillSeed& seed : seeds) {
        // A seed outside the window is left out without stopping the others, which keep their
        // order.
        if (!model::InsideWindow(frame, seed.x, seed.y)) continue;
        pixels.push_back({platform::ToPixel(model::WorldToScreen(seed.x, 'x', frame)),
                          platform::ToPixel(model::WorldToScreen(seed.y, 'y', frame)),
                          seed.colour});
    }
    platform::FloodFills(pixels, borderColour, pattern);
}

void FrameText(const model::CalibrationRecord& frame, const TextStyle& style, double x, double y,
               std::string_view text) {
    platform::SetColor(style.colour);
    platform::SetLineStyle(platform::kSolidLine, 0, platform::kNormalWidth);
    // The size is a whole number of tenths: a factor of 1.4 gives 14 over 10, and anything finer
    // than a tenth is lost.
    const int n = platform::ToPixel(10 * style.sizeFactor * 1.0);
    platform::SetUserCharSize(n, 10, n, 10);
    platform::SetTextStyle(style.font, platform::kHorizontalDirection, platform::kUserCharSize);
    platform::SetTextJustify(style.horizJustify, style.vertJustify);
    // The style is already current by now, even when no text follows.
    if (!HasArea(frame)) return;
    // The anchor turns with the frame, but the text itself stays horizontal.
    const platform::Point at = model::WorldToScreenRotated(x, y, frame);
    platform::OutTextXY(platform::ToPixel(at.x), platform::ToPixel(at.y),
                        text.substr(0, kMaxTextLength));
}

void FrameArc(const model::CalibrationRecord& frame, double cx, double cy, double radius,
              double tilt, double rotation, double start, double end, int segmentsPerTurn,
              int colour, int thickness) {
    platform::SetColor(colour);
    platform::SetLineStyle(platform::kSolidLine, 0, thickness);
    // The rotation is not converted: it goes to TurnAbout as given.
    const double toRadians = kArcPi / 180;
    tilt *= toRadians;
    start *= toRadians;
    end *= toRadians;
    // Zero segments would divide by zero below. A centre outside the window drops the whole arc,
    // even a part that would reach inside.
    if (segmentsPerTurn == 0 || !model::InsideWindow(frame, cx, cy)) return;
    const double d = 2 * kArcPi / segmentsPerTurn;
    // With 36 segments a turn, d is 10 degrees: an arc from 0 to 90 takes 9 segments, while one
    // from 0 to 94 also rounds to 9 and ends at 90.
    const double count = std::round((end - start) / d);
    // Written as a negated test so that a count that is not a number is refused too.
    if (!(count >= 0) || count > kMaxArcSegments) return;
    // TurnAbout, not RotateAbout: that one puts every point less than 0.00001
    // across from the centre onto the vertical through it, which flattens
    // the circles of small windows.
    auto pointAt = [&](double t) {
        return model::TurnAbout(rotation, cx + radius * std::cos(t),
                                cy + radius * std::sin(tilt) * std::sin(t), cx, cy);
    };
    const model::FrameMapping mapping = model::MappingOf(frame);
    platform::Point q = pointAt(start);
    // The first pass joins the start to itself, so count segments need count + 1 passes and a
    // count of 0 still makes one FrameLine call.
    for (int i = 0; i <= static_cast<int>(count); ++i) {
        const platform::Point r = pointAt(i * d + start);
        FrameLine(mapping, q.x, q.y, r.x, r.y);
        q = r;
    }
}

}  // namespace graphics
