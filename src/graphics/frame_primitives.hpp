#pragma once
// Drawing in world coordinates through a screen frame.
#include <optional>
#include <span>
#include <string_view>

#include "graphics/text_style.hpp"
#include "model/calibration_record.hpp"

namespace graphics {

void FrameLine(const model::CalibrationRecord& frame, double x1, double y1, double x2, double y2);
// Draws the line only when both ends lie inside the window.
void FrameLineInside(const model::CalibrationRecord& frame, double x1, double y1, double x2,
                     double y2);
// The same through a frame's mapping read once, for many lines in one frame.
void FrameLine(const model::FrameMapping& mapping, double x1, double y1, double x2, double y2);
void FrameLineInside(const model::FrameMapping& mapping, double x1, double y1, double x2,
                     double y2);
// A pixel of the screen.
struct Pixel {
    int x = 0;
    int y = 0;
};

// The pixel FrameLine draws a world point at; none when the frame maps
// nothing (a window of no width or height), and FrameLine draws nothing.
std::optional<Pixel> FramePixel(const model::FrameMapping& mapping, double x, double y);
void FrameRectangle(const model::CalibrationRecord& frame, double x1, double y1, double x2,
                    double y2, int colour, int thickness);
void FrameFloodFill(const model::CalibrationRecord& frame, double x, double y, int borderColour,
                    int fillColour, int pattern);
// FrameFloodFill at each point in turn, in the point's colour: the same
// pixels, with the rows split once for all the fills.
struct FrameFillSeed {
    double x = 0, y = 0;
    int colour = 0;
};
void FrameFloodFills(const model::CalibrationRecord& frame, std::span<const FrameFillSeed> seeds,
                     int borderColour, int pattern);
// At most 40 characters, anchored at a world point.
void FrameText(const model::CalibrationRecord& frame, const TextStyle& style, double x, double y,
               std::string_view text);
// An arc of a tilted, rotated ellipse as a chain of segments; angles in
// degrees.
void FrameArc(const model::CalibrationRecord& frame, double cx, double cy, double radius,
              double tilt, double rotation, double start, double end, int segmentsPerTurn,
              int colour, int thickness);

}  // namespace graphics
