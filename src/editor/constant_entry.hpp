#pragma once
// Typing a constant on the F and G edit screens: the typed text and its echo
// above the line, and the entry step that every move and every exit runs. It
// checks the text by the selected field's kind, stores an accepted value
// straight into the live set, redraws what changed and shows the field's
// instruction, with "  Try again." after a refused text.
#include <string>
#include <string_view>

#include "editor/entry_fields.hpp"
#include "graphics/text_style.hpp"
#include "model/calibration_record.hpp"
#include "model/function_set.hpp"
#include "model/real48.hpp"

namespace editor {

constexpr std::size_t kMaxTypedLength = 20;

// The entry step; first only for the first display of a screen.
void ProcessEntry(model::CalibrationRecord& frame, graphics::TextStyle& style, int which,
                  bool first, bool& ok, model::FunctionSet& set, int form, int field,
                  EntryTable& table, std::string& text);
// Checks the text by the field's kind and stores it when it is accepted.
void AcceptEntry(std::string_view text, int which, model::FunctionSet& set, int form, int field,
                 EntryTable& table, bool& ok);
// Write into the slot of the function's current form by the field name;
// other names store nothing.
void StoreConstant(int which, std::string_view name, const model::Real48& value,
                   model::FunctionSet& set);
void StoreExponent(int which, std::string_view name, const model::Real48& numerator,
                   const model::Real48& denominator, model::FunctionSet& set);
// The instruction line of a field kind at the bottom of the screen.
void ShowEntryPrompt(model::CalibrationRecord& frame, graphics::TextStyle& style, bool first,
                     bool ok, char kind);
// The instruction of a kind; empty for an empty entry.
std::string_view EntryInstruction(char kind);

void EchoEntry(model::CalibrationRecord& frame, graphics::TextStyle& style, std::string_view text,
               int which, int field, int form, const EntryTable& table);
void EraseLastChar(model::CalibrationRecord& frame, graphics::TextStyle& style,
                   std::string& text, int which, int field, int form, const EntryTable& table);

void LowerCaseLetter(char& character);
// Appends a key to the typed text when it is one a constant can hold.
void TypeCharacter(std::string& text, char character);
// "." and "+." become "0.", "-." becomes "-0.".
void FixUpTypedText(std::string& text);

}  // namespace editor
