#pragma once
// The drawing conventions of the pages that show formulas (the edit screens
// and the plots), and the formula caption: "F(x) = " or "G(x) = " and the
// function's form with its constants, simplified to read like ordinary
// algebra.
#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/text_style.hpp"
#include "model/calibration_record.hpp"
#include "model/function_set.hpp"
#include "platform/colour.hpp"

namespace graphics {

constexpr int kCurrentColour = platform::kWhite;  // what the user works on now
constexpr int kRaise = 7;                         // pixels an exponent stands above its text

// The drawing state of a page of formulas: the standard frame, solid thin
// lines, and text in the small font at 1.5, left and top aligned, in colour.
void SetFormulaDrawing(model::CalibrationRecord& frame, TextStyle& style, std::int16_t colour);
// A new page of formulas: the page cleared, then its drawing state.
void BeginFormulaPage(model::CalibrationRecord& frame, TextStyle& style, std::int16_t colour);
// Clears the full-width band around the text line at y.
void ClearBand(std::int16_t y);
// Up to 10 characters at three quarters of the style's size.
void DrawSmallText(const model::CalibrationRecord& frame, TextStyle& style, std::string_view text);
// Exponent p_k of the function's current form, raised; nothing when it is 1.
void DrawExponent(const model::CalibrationRecord& frame, TextStyle& style,
                  const model::FunctionSet& set, model::Function which, int k);
// Whether a caption clears the band around its line first. An edit screen
// redraws its captions over their old selves; a plot writes each once, over
// whatever its box, grid and curves put there on a calibrated screen.
enum class CaptionBand { Cleared, Kept };

// The caption of F, or of G for any other function, from the current position.
void DrawFormulaCaption(model::CalibrationRecord frame, TextStyle style, model::Function which,
                        const model::FunctionSet& set, CaptionBand band = CaptionBand::Cleared);

// The caption of F, G or H as plain text, a raised part after "^" and a
// lowered one after "_": "F(x) = -0.25x^2 + -0.5x + 1", for those who
// cannot see the drawn one.
std::string FormulaCaptionText(model::Function which, const model::FunctionSet& set);

// "H(x) = F(x) + G(x)" and the other combinations, as the editor lists them
// and a plot writes them; empty for a code that names none.
std::string_view HCombinationCaption(int combination);

// p_k of a slot as a value; not a number when its denominator is 0.
double ExponentValue(const model::FormSlot& slot, int k);

}  // namespace graphics
