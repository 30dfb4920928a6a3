/*
 * Draws the edit screens and moves the selection on them. On F and G a move or exit first runs the
 * entry step on the typed text, and its result decides whether the move goes ahead. On H there is
 * no text: a move yields a new number, which is stored in the set and redrawn. The H highlight
 * relies on the current drawing colour being the list colour between calls.
 */
#include "editor/private/selection_screen.hpp"

#include <string_view>

#include "editor/private/constant_entry.hpp"
#include "editor/private/entry_fields.hpp"
#include "graphics/formula_caption.hpp"
#include "graphics/function_colour.hpp"
#include "platform/graphics_drawing.hpp"
#include "platform/graphics_text.hpp"

namespace editor {
namespace {

void DrawHCombination(int combination) {
    const std::string_view text = graphics::HCombinationCaption(combination);
    if (text.empty()) return;  // a damaged file's code has no place in the list
    // Lines stand 28 pixels apart, from y 133 for combination 1 to y 329 for combination 8.
    platform::MoveTo(100, 28 * combination + 105);
    platform::OutText(text);
}

// One step from current within 1..count.
int Step(int current, int count, Direction direction) {
    if (direction == Direction::Back && current > 1) return current - 1;
    if (direction == Direction::Forward && current < count) return current + 1;
    return current;
}

}  // namespace

void SetUpEditScreen(EditingState& state, const model::FunctionSet& set) {
    const auto colour = static_cast<std::int16_t>(graphics::FunctionColour(state.which));
    graphics::BeginFormulaPage(state.frame, state.style, colour);
    if (state.which == model::Function::H) {
        DrawHScreen(state.frame, state.style, set);
    } else {
        platform::MoveTo(40, 28);
        graphics::DrawFormulaCaption(state.frame, state.style, state.which, set);
        platform::MoveTo(10, 70);
        platform::OutText("Use arrow keys to select a function and constants:");
        // Drawing the list also records the entry fields, so it has to come before the first entry
        // step.
        DrawFormList(state, set);
        HighlightFormLine(state, set);
    }
    graphics::SetFormulaDrawing(state.frame, state.style, colour);
}

void DrawHScreen(model::CalibrationRecord& frame, graphics::TextStyle& style,
                 const model::FunctionSet& set) {
    platform::MoveTo(70, 28);
    graphics::DrawFormulaCaption(frame, style, model::Function::F, set);
    platform::MoveTo(70, 70);
    graphics::DrawFormulaCaption(frame, style, model::Function::G, set);
    platform::MoveTo(70, 105);
    platform::OutText("Select a function by using the arrow keys:");
    for (int combination = 1; combination <= 8; ++combination) DrawHCombination(combination);
    HighlightHLine(frame, style, set);
}

void DrawHLine(model::CalibrationRecord&, graphics::TextStyle&, const model::FunctionSet& set) {
    DrawHCombination(set.hCombination);
}

void HighlightHLine(model::CalibrationRecord& frame, graphics::TextStyle& style,
                    const model::FunctionSet& set) {
    // The colour lives both in the platform and in the style, so both are switched and both put
    // back; ShowHSelection later reads the restored one as its list colour.
    const int remembered = platform::GetColor();
    platform::SetColor(graphics::kCurrentColour);
    style.colour = graphics::kCurrentColour;
    graphics::ApplyTextStyle(frame, style);
    DrawHLine(frame, style, set);
    platform::SetColor(remembered);
    style.colour = static_cast<std::int16_t>(remembered);
    graphics::ApplyTextStyle(frame, style);
}

bool CanMove(int current, int count, Direction direction, bool ok) {
    if (!ok) return false;
    if (direction == Direction::Back) return current - 1 >= 1;
    return current + 1 <= count;
}

void MoveForm(EditingState& state, model::FunctionSet& set, Direction direction) {
    const bool ok = ProcessEntry(state, set, Showing::Again);
    if (!CanMove(state.form, model::kFormCount, direction, ok)) return;
    // Redraws the line being left while state.form still names it. The field then returns to 1
    // because forms differ in length: field 13 of form 2 has no counterpart among the 8 of form 3.
    DrawFormLine(state, set, state.form);
    state.form = Step(state.form, model::kFormCount, direction);
    state.field = 1;
    // The text is used up by now, so this second step serves to show the newly selected field.
    ProcessEntry(state, set, Showing::Again);
}

void MoveField(EditingState& state, model::FunctionSet& set, Direction direction) {
    const bool ok = ProcessEntry(state, set, Showing::Again);
    const int count = FieldCount(model::FormOf(set, state.which));
    if (!CanMove(state.field, count, direction, ok)) return;
    state.field = Step(state.field, count, direction);
    ProcessEntry(state, set, Showing::Again);
}

bool FinishEntry(EditingState& state, model::FunctionSet& set, ExitKey key) {
    // Runs for Escape too, so acceptable text is still stored on the way out and only refused text
    // is dropped.
    const bool ok = ProcessEntry(state, set, Showing::Again);
    return key == ExitKey::Escape || ok;
}

int MoveHSelection(int current, Direction direction) { return Step(current, 8, direction); }

void ShowHSelection(model::CalibrationRecord& frame, graphics::TextStyle& style,
                    model::FunctionSet& set, int current) {
    graphics::SetFormulaDrawing(frame, style, static_cast<std::int16_t>(platform::GetColor()));
    // DrawHLine takes its line from the set, so the old one must be redrawn before the new number
    // is stored. Going from 3 to 4 repaints y 189 in the list colour, then y 217 in white.
    DrawHLine(frame, style, set);
    set.hCombination = static_cast<std::int16_t>(current);
    HighlightHLine(frame, style, set);
}

}  // namespace editor
