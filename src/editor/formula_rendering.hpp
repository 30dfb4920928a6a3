#pragma once
// The drawing conventions of the editor pages, and the formula caption:
// "F(x) = " or "G(x) = " and the function's form with its constants,
// simplified to read like ordinary algebra.
#include <cstdint>
#include <string_view>

#include "graphics/text_style.hpp"
#include "model/calibration_record.hpp"
#include "model/function_set.hpp"

namespace editor {

constexpr int kFColour = 14;
constexpr int kGColour = 9;
constexpr int kHColour = 13;
constexpr int kCurrentColour = 15;
constexpr int kRaise = 7;  // pixels an exponent stands above its text

// Starts an editor page (newPage) or re-applies its drawing state.
void BeginEditorPage(model::CalibrationRecord& frame, graphics::TextStyle& style,
                     std::int16_t colour, bool newPage);
// Clears the full-width band around the text line at y.
void ClearBand(std::int16_t y);
// Up to 10 characters at three quarters of the style's size.
void DrawSmallText(const model::CalibrationRecord& frame, graphics::TextStyle& style,
                   std::string_view text);
// Exponent p_k of the function's current form, raised; nothing when it is 1.
void DrawExponent(const model::CalibrationRecord& frame, graphics::TextStyle& style,
                  const model::FunctionSet& set, int which, int k);
// The caption of F (which 0) or G (which 1) from the current position.
void DrawFormulaCaption(model::CalibrationRecord frame, graphics::TextStyle style, int which,
                        const model::FunctionSet& set);

// p_k of a slot as a value; not a number when its denominator is 0.
double ExponentValue(const model::FormSlot& slot, int k);

}  // namespace editor
