#pragma once
// The form lines of the F and G edit screens: each of the five forms in its
// general layout with every constant shown in place, nothing simplified.
// Drawing a line records its constants as entry fields, so navigation and
// entry know each field's kind, name, texts and position as last drawn.
#include "editor/private/editing_state.hpp"
#include "model/function_set.hpp"

namespace editor {

// The entry [which][form][field]. Indices outside the table are held at its
// nearest edge, so no caller can reach past it; H counts as G.
EntryField& EntryAt(EntryTable& table, model::Function which, int form, int field);
const EntryField& EntryAt(const EntryTable& table, model::Function which, int form, int field);
// The selected entry of an edit screen.
const EntryField& SelectedEntry(const EditingState& state);

// How many fields the line of a form has: 12, 13, 8, 7, 7; 0 for no form.
int FieldCount(int form);

// y of the line of a form: 112, 154, 196, 238, 280.
int FormLineY(int form);

// Clears and draws the line of one form of the edited function, registering
// its fields.
void DrawFormLine(EditingState& state, const model::FunctionSet& set, int form);
void DrawFormList(EditingState& state, const model::FunctionSet& set);
// The line of the function's current form in white.
void HighlightFormLine(EditingState& state, const model::FunctionSet& set);
// Fills entry [which][form][field] from the current position and the set,
// then draws its value.
void RegisterField(EditingState& state, FieldKind kind, char digit, const model::FunctionSet& set,
                   int form, int field);
// Sets the entry's display texts from the slot of the form (and, for a
// trigonometric name, from the function's name).
void SetFieldTexts(EntryField& entry, model::Function which, const model::FunctionSet& set,
                   int form);
// Redraws one entry's value at its recorded position, in the current colour.
void DrawFieldValue(EditingState& state, int form, int field);

// The form the editor shows for a stored form code: a code outside 1..5
// (only a damaged file holds one) is the slot that SlotOf reads for it.
int EditableForm(int code);

}  // namespace editor
