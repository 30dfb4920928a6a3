#pragma once
// The three edit screens and the selection on them: on F and G the form
// (Up, Down) and the constant (Left, Right), each move running the entry
// step on what was typed first; on H one of the eight combinations.
#include <string>
#include <string_view>

#include "editor/entry_fields.hpp"
#include "graphics/text_style.hpp"
#include "model/calibration_record.hpp"
#include "model/function_set.hpp"

namespace editor {

// The whole screen of which = 0 (F), 1 (G) or 2 (H) on a newly cleared page.
void SetUpEditScreen(model::CalibrationRecord& frame, graphics::TextStyle& style, int which,
                     const model::FunctionSet& set, EntryTable& table);
void DrawHScreen(model::CalibrationRecord& frame, graphics::TextStyle& style,
                 const model::FunctionSet& set);
// The text of an H combination; empty for a code outside 1..8.
std::string_view HCombinationText(int combination);
// The set's combination at its list place, in the current colour.
void DrawHLine(model::CalibrationRecord& frame, graphics::TextStyle& style,
               const model::FunctionSet& set);
// The same in white, the colour restored afterwards.
void HighlightHLine(model::CalibrationRecord& frame, graphics::TextStyle& style,
                    const model::FunctionSet& set);

void MoveForm(model::CalibrationRecord& frame, graphics::TextStyle& style, int which, bool up,
              bool down, model::FunctionSet& set, int& form, int& field, EntryTable& table,
              std::string& text);
void MoveField(model::CalibrationRecord& frame, graphics::TextStyle& style, int which, bool left,
               bool right, model::FunctionSet& set, int& form, int& field, EntryTable& table,
               std::string& text);
void FinishEntry(model::CalibrationRecord& frame, graphics::TextStyle& style, int which,
                 bool escape, bool enter, bool& done, model::FunctionSet& set, int form,
                 int field, EntryTable& table, std::string& text);
bool CanMove(int current, int count, bool decrement, bool increment, bool ok);

// One key's move on the H screen: Up (up) or Down (down) within 1..8.
void MoveHSelection(int& current, bool up, bool down);
// Redraws the stored combination in the list colour, stores the current one
// and shows it in white.
void ShowHSelection(model::CalibrationRecord& frame, graphics::TextStyle& style,
                    model::FunctionSet& set, int current);

}  // namespace editor
