#pragma once
// The three edit screens and the selection on them: on F and G the form
// (Up, Down) and the constant (Left, Right), each move running the entry
// step on what was typed first; on H one of the eight combinations.
#include <string>

#include "editor/private/editing_state.hpp"
#include "graphics/text_style.hpp"
#include "model/calibration_record.hpp"
#include "model/function_set.hpp"

namespace editor {

// The whole screen of the edited function (F, G or H) on a newly cleared page.
void SetUpEditScreen(EditingState& state, const model::FunctionSet& set);
void DrawHScreen(model::CalibrationRecord& frame, graphics::TextStyle& style,
                 const model::FunctionSet& set);
// The line of the set's H combination at its list place, in the current
// colour (frame and style as the other caption steps take them).
void DrawHLine(model::CalibrationRecord& frame, graphics::TextStyle& style,
               const model::FunctionSet& set);
// The same in white, the colour restored afterwards.
void HighlightHLine(model::CalibrationRecord& frame, graphics::TextStyle& style,
                    const model::FunctionSet& set);

// Up (Back) or Down (Forward) to another form, Left or Right to another field.
void MoveForm(EditingState& state, model::FunctionSet& set, Direction direction);
void MoveField(EditingState& state, model::FunctionSet& set, Direction direction);
// Enter leaves once the typed text is accepted, Escape in any case: true
// when the screen is left.
bool FinishEntry(EditingState& state, model::FunctionSet& set, ExitKey key);
// Whether a step from current stays within 1..count, after an accepted entry.
bool CanMove(int current, int count, Direction direction, bool ok);

// One step of the H selection from current within 1..8.
int MoveHSelection(int current, Direction direction);
// Redraws the stored combination in the list colour, stores the current one
// and shows it in white.
void ShowHSelection(model::CalibrationRecord& frame, graphics::TextStyle& style,
                    model::FunctionSet& set, int current);

}  // namespace editor
