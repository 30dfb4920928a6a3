#pragma once
// Random geometric pictures: rose curves with coloured petals, polygons
// with all their diagonals, and a grid of confocal ellipses and hyperbolas.
#include <array>

#include "model/calibration_record.hpp"
#include "platform/point.hpp"

namespace patterns {

// A polygon of n sides uses n + 1 vertices, the last equal to the first.
using VertexList = std::array<platform::Point, 41>;

// Where a rose takes the second colour of its petals from: the generator
// seeded afresh from the clock (the title's picture), or the sequence drawn
// so far, which keeps the pictures of item P independent of each other.
enum class PetalSeed { FromClock, FromSequence };

// Main-menu item P: pictures until a key is pressed, all drawn from the one
// sequence the generator was seeded with at start-up; then the main menu.
void MathPatterns(model::CalibrationRecord frame);

// One picture each on the current page, then a pause of a second.
void RosePattern(model::CalibrationRecord frame);  // the petals from the clock
void RosePattern(model::CalibrationRecord frame, PetalSeed petalSeed);
void PolygonPattern(model::CalibrationRecord frame);
void EllipticGridPattern(model::CalibrationRecord frame);

void DrawRoseCurve(const model::CalibrationRecord& frame, double rotation, double cx, double cy,
                   double offset, double amplitude, int lobes, int lineColour, int fillColour,
                   int thickness, int shape, PetalSeed petalSeed = PetalSeed::FromClock);
void PolygonVertices(const model::CalibrationRecord& frame, double cx, double cy, double radius,
                     int n, VertexList& vertices);
void PolygonWithDiagonals(const model::CalibrationRecord& frame, int n, int fillColour,
                          int diagonalColour);
void EllipticGrid(const model::CalibrationRecord& frame, int lineColour, int fillColour);

}  // namespace patterns
