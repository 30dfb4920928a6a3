#pragma once
// What the drawing library paints, told to a recorder as it happens: every
// line, pixel and filled rectangle, in absolute screen pixels, with the page,
// the colour and the clip box the painter kept to. A vector picture is made
// from it, so lines keep the real end points the drawing meant before they
// were rounded to pixels. With no recorder installed nothing is told.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display_adapter.hpp"
#include "platform/painter.hpp"
#include "platform/point.hpp"

namespace platform {

enum class ShapeKind : std::uint8_t {
    Line,       // from (x1, y1) to (x2, y2)
    Pixel,      // at (x1, y1)
    Rectangle,  // every pixel from (x1, y1) to (x2, y2), edges included
};

struct DrawnShape {
    ShapeKind kind = ShapeKind::Line;
    int page = 0;
    int colour = 0;
    bool thick = false;                        // a line three pixels wide
    bool textStroke = false;                   // a stroke of a stroked letter
    ClipBox clip;                              // where the painter may paint
    long long x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // as painted
    // Where a line's ends lie before rounding; the painted ends when the
    // drawing had no fractions to keep.
    Point from, to;
};

// A piece of text as written, besides its strokes or pixels: a picture can
// carry its words as words. Absolute screen pixels.
struct WrittenText {
    int page = 0;
    int colour = 0;
    double left = 0, baseline = 0;  // where the first letter starts, on its baseline
    double width = 0, capHeight = 0;
    std::string text;
};

// Keeps every shape and text in the order drawn. Plain data, told without
// a virtual call: the drawing primitives tell it on every step.
struct ShapeRecording {
    std::vector<DrawnShape> shapes;
    std::vector<WrittenText> texts;
};

// Every pixel from (left, top) to (right, bottom) in one colour.
DrawnShape FilledRectangle(int page, int colour, const ClipBox& clip, long long left, long long top,
                           long long right, long long bottom);

// The machine's recorder; null stops recording. A new machine has none.
void InstallDrawingRecorder(ShapeRecording* recorder);
// For the drawing library: tells the recorder, if there is one.
void TellRecorder(const DrawnShape& shape);
void TellRecorder(const WrittenText& text);
bool RecorderInstalled();
// The text told last, when it was `written`, reads otherwise than its
// letters show (a stand-in letter for a sign the font lacks): it is kept
// with this reading.
void RetellLastText(const std::string& written, const std::string& reading);
// The shape told last belongs to the letters (a bar that makes a letter a
// sign): it is kept as a stroke of a letter.
void RetellLastShapeAsLetter();

// Paints the shape as the drawing library painted it.
void PaintShape(Canvas canvas, const DrawnShape& shape);

// Which shapes of the recording own at least one pixel of the page, and the
// pixels no shape explains (drawn by something that tells no recorder), as
// one-pixel-high rectangles along the rows.
struct ShapesOnPage {
    std::vector<bool> shows;  // by the recording's index
    std::vector<DrawnShape> unexplained;
};
ShapesOnPage WhatShows(const std::vector<DrawnShape>& shapes, int page, const Image& picture);

// What of a page's recording still shows on the page: the shapes that own at
// least one pixel of it (a later shape painted over all the others), in the
// order drawn, and the pixels the shapes do not explain (drawn by something
// that tells no recorder), each as a one-pixel rectangle after them.
std::vector<DrawnShape> VisibleShapes(const std::vector<DrawnShape>& shapes, int page,
                                      const Image& picture);

}  // namespace platform
