#pragma once
// The key loops of the edit screens, run by EditFunction.
#include "editor/private/editing_state.hpp"
#include "model/function_set.hpp"

namespace editor {

void EditFG(EditingState& state, model::FunctionSet& set);
void EditH(EditingState& state, model::FunctionSet& set);
// Every entry empty.
void InitEntryTable(EntryTable& table);

}  // namespace editor
