#pragma once
// Typing a constant on the F and G edit screens: the typed text and its echo
// above the line, and the entry step that every move and every exit runs. It
// checks the text by the selected field's kind, stores an accepted value
// straight into the live set, redraws what changed and shows the field's
// instruction, with "  Try again." after a refused text.
#include <string>
#include <string_view>

#include "editor/private/editing_state.hpp"
#include "graphics/text_style.hpp"
#include "model/calibration_record.hpp"
#include "model/function_set.hpp"
#include "model/real48.hpp"

namespace editor {

constexpr std::size_t kMaxTypedLength = 20;

// Whether an entry step is the first display of a screen, where a refused
// entry cannot have happened yet.
enum class Showing { First, Again };

// The entry step on the typed text. The typed text is used up. True when the
// text was accepted (an empty one always is).
bool ProcessEntry(EditingState& state, model::FunctionSet& set, Showing showing);
// Checks the typed text by the selected field's kind and stores it when it
// is accepted; true then.
bool AcceptEntry(EditingState& state, model::FunctionSet& set);
// Write into the slot of the function's current form by the field name;
// other names store nothing.
void StoreConstant(model::Function which, std::string_view name, const model::Real48& value,
                   model::FunctionSet& set);
void StoreExponent(model::Function which, std::string_view name, const model::Real48& numerator,
                   const model::Real48& denominator, model::FunctionSet& set);
// The instruction line of a field kind at the bottom of the screen.
void ShowEntryPrompt(model::CalibrationRecord& frame, graphics::TextStyle& style, Showing showing,
                     bool ok, FieldKind kind);
// The instruction of a kind; empty for an empty entry.
std::string_view EntryInstruction(FieldKind kind);

// The typed text above the selected field.
void EchoEntry(EditingState& state);
void EraseLastChar(EditingState& state);

char LowerCaseLetter(char character);
// Appends a key to the typed text when it is one a constant can hold.
void TypeCharacter(std::string& text, char character);
// "." and "+." become "0.", "-." becomes "-0.".
void FixUpTypedText(std::string& text);

}  // namespace editor
