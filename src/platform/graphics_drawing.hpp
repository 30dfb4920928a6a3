#pragma once
// Drawing on the active graphics page: viewport, colours, lines, the current
// position, pixels and flood fill. Coordinates are pixels relative to the
// viewport; everything is clipped to the viewport (when it clips) and to the
// screen, so no coordinate is ever out of bounds.
#include <span>

namespace platform {

constexpr int kSolidLine = 0;
constexpr int kNormalWidth = 1;
constexpr int kThickWidth = 3;

constexpr int kEmptyFill = 0;
constexpr int kSolidFill = 1;
constexpr int kLastFillPattern = 11;

void SetViewPort(int left, int top, int right, int bottom, bool clip);
void ClearViewPort();  // the viewport in the background colour

void SetColor(int colour);
int GetColor();
void SetBkColor(int colour);
int GetBkColor();
void SetLineStyle(int style, unsigned pattern, int thickness);
void SetFillStyle(int pattern, int colour);

void Line(int x1, int y1, int x2, int y2);
// A line between real points, painted between them rounded as ToPixel
// rounds; a drawing recorder sees the real points (the strokes of letters).
void StrokeLine(double x1, double y1, double x2, double y2);
// The same for a line of a drawing (not a letter): a recorder sees where
// its ends lie before rounding.
void LineBetween(double x1, double y1, double x2, double y2);
void LineTo(int x, int y);
void MoveTo(int x, int y);
void MoveRel(int dx, int dy);
int GetX();
int GetY();

void PutPixel(int x, int y, int colour);
int GetPixel(int x, int y);  // 0 outside the screen

// Fills the 4-connected area around (x, y) that holds no pixel of the
// border colour, with the fill style; nothing when (x, y) is of the border
// colour or outside the viewport.
void FloodFill(int x, int y, int border);
// FloodFill from each seed in turn, in the pattern and the seed's colour, as
// SetFillStyle and FloodFill would seed by seed, but with the rows split once
// for them all; the fill style is left as the last seed's.
struct FillSeed {
    int x = 0, y = 0, colour = 0;
};
void FloodFills(std::span<const FillSeed> seeds, int border, int pattern);

// A real pixel coordinate as the library takes it: rounded half away from
// zero, and held within a range that no arithmetic can overflow.
int ToPixel(double coordinate);

}  // namespace platform
