#pragma once
// The words of a vector picture as a reader's text: in a PDF as text under
// what is drawn, in an SVG as text elements that paint nothing (cairo draws
// an SVG's letters as outlines), so that a search finds them.
#include <cairo.h>

#include <string>
#include <vector>

namespace tool {

// Words shown, where an SVG file lays them as text: the baseline's start,
// the letters' size and the words' width, in the file's units.
struct PlacedWords {
    double x = 0, y = 0, size = 0, width = 0;
    std::string text;
};
using WordLayer = std::vector<PlacedWords>;

// An SVG's drawing keeps its words in the layer; a PDF's has none.
void AttachWordLayer(cairo_t* cr, WordLayer* layer);
// The layer's words as text elements before the SVG's end tag.
void InsertWordLayer(std::string& svg, const WordLayer& layer);

// Lays the words as a reader's text over the box from (left, baseline),
// width wide, capitals capHeight tall, showing nothing: in a PDF in the
// current colour, under what is drawn next; in an SVG as text that paints
// nothing.
void LayWords(cairo_t* cr, const std::string& text, double left, double baseline, double width,
              double capHeight);

// Shows the text at the current point, as cairo_show_text does, and in an
// SVG also lays it as text.
void ShowWords(cairo_t* cr, const std::string& text);

// A sheet's own words (its title, labels and footer), each character in the
// first of the installed faces that draws it: DejaVu Sans, then WenQuanYi
// Micro Hei (CJK), then Symbola (signs and emoji). Emoji variation
// selectors and joiners are left out: these faces draw each sign alone.
void ShowInFaces(cairo_t* cr, const std::string& text, double size, cairo_font_weight_t weight);
double WidthInFaces(cairo_t* cr, const std::string& text, double size, cairo_font_weight_t weight);

// The characters of the text that none of those faces draws, each once, in
// order; nothing when cairo cannot be opened.
std::vector<char32_t> MissingCharacters(const std::string& text, cairo_font_weight_t weight);

}  // namespace tool
