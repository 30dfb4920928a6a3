#pragma once
// Main-menu items D, E and F: editing F or G (form and constants) and H (the
// combination of F and G). Every change goes straight into the live set;
// there is no separate save or cancel.
#include "model/calibration_record.hpp"
#include "model/function_set.hpp"

namespace editor {

// Always leaves for the main menu.
void EditFunction(model::CalibrationRecord calibration, model::Function which,
                  model::FunctionSet& set);

}  // namespace editor
