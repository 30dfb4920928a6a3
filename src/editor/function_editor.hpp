#pragma once
// Main-menu items D, E and F: editing F or G (form and constants) and H (the
// combination of F and G). Every change goes straight into the live set;
// there is no separate save or cancel.
#include "editor/entry_fields.hpp"
#include "graphics/text_style.hpp"
#include "model/calibration_record.hpp"
#include "model/function_set.hpp"

namespace editor {

// which: 0 F, 1 G, 2 H.
void EditFunction(bool& quitRequested, model::CalibrationRecord calibration, int which,
                  model::FunctionSet& set);
void EditFG(model::CalibrationRecord& frame, graphics::TextStyle& style, int which,
            model::FunctionSet& set, EntryTable& table);
void EditH(model::CalibrationRecord& frame, graphics::TextStyle& style, model::FunctionSet& set,
           EntryTable& table);
// Every entry empty.
void InitEntryTable(EntryTable& table);

}  // namespace editor
