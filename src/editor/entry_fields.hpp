#pragma once
// The form lines of the F and G edit screens: each of the five forms in its
// general layout with every constant shown in place, nothing simplified.
// Drawing a line records its constants as entry fields, so navigation and
// entry know each field's kind, name, texts and position as last drawn.
#include <array>
#include <cstdint>
#include <string>

#include "graphics/text_style.hpp"
#include "model/calibration_record.hpp"
#include "model/function_set.hpp"

namespace editor {

constexpr int kMaxFields = 13;

// One editable constant as drawn. An empty entry has kind 'a', digit 'z'.
struct EntryField {
    char FieldKind = 'a';   // 'c' number, 'b' base, 'p' exponent, 't' trigonometric name
    char fieldDigit = 'z';  // the digit of the name
    std::int16_t fieldIndex = 0;
    std::string fieldName;  // kind and digit, "c5", "p0", "b0", "t0"
    std::string valueText;  // kinds 'c', 'b', 't'
    std::string numText;    // kind 'p'
    std::string denText;    // kind 'p'
    std::int16_t fieldX = 0;
    std::int16_t fieldY = 0;  // the text is centred vertically on it
};

// Entries by which (0 F, 1 G), form (1..5) and field (1..13).
struct EntryTable {
    std::array<std::array<std::array<EntryField, kMaxFields>, 5>, 2> entries{};
};

// The entry [which][form][field]. Indices outside the table are held at its
// nearest edge, so no caller can reach past it.
EntryField& EntryAt(EntryTable& table, int which, int form, int field);
const EntryField& EntryAt(const EntryTable& table, int which, int form, int field);

// How many fields the line of a form has: 12, 13, 8, 7, 7; 0 for no form.
int FieldCount(int form);

// y of the line of a form: 112, 154, 196, 238, 280.
int FormLineY(int form);

// Clears and draws the line of one form of F or G, registering its fields.
void DrawFormLine(model::CalibrationRecord& frame, graphics::TextStyle& style, int which,
                  const model::FunctionSet& set, EntryTable& table, int form);
void DrawFormList(model::CalibrationRecord& frame, graphics::TextStyle& style, int which,
                  const model::FunctionSet& set, EntryTable& table);
// The line of the function's current form in white.
void HighlightFormLine(model::CalibrationRecord& frame, graphics::TextStyle& style, int which,
                       const model::FunctionSet& set, EntryTable& table);
// Fills entry [which][form][field] from the current position and the set,
// then draws its value.
void RegisterField(model::CalibrationRecord& frame, graphics::TextStyle& style, char kind,
                   char digit, int which, const model::FunctionSet& set, int form, int field,
                   EntryTable& table);
// Sets the entry's display texts from the slot of the form (and, for 't',
// from the function's trigonometric name).
void SetFieldTexts(EntryField& entry, int which, const model::FunctionSet& set, int form);
// Redraws one entry's value at its recorded position, in the current colour.
void DrawFieldValue(model::CalibrationRecord& frame, graphics::TextStyle& style, int which,
                    int form, int field, const EntryTable& table);

// The form the editor shows for a stored form code: a code outside 1..5
// (only a damaged file holds one) is the slot that SlotOf reads for it.
int EditableForm(int code);

}  // namespace editor
