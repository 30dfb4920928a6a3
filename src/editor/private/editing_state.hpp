#pragma once
// What the edit screens work on from key to key: the entry fields recorded
// while the form lines are drawn, and the selection with its typed text.
#include <array>
#include <cstdint>
#include <string>

#include "graphics/text_style.hpp"
#include "model/calibration_record.hpp"
#include "model/function_set.hpp"

namespace editor {

constexpr int kMaxFields = 13;

enum class FieldKind {
    Empty,     // no constant recorded here
    Number,    // a coefficient c0..c9
    Base,      // b0, the base of forms 4 and 5
    Exponent,  // a fraction p0..p9
    TrigName,  // t0: sin, cos, tan or ctn
};

// The letter of a kind in a field's name ("c5", "b0", "p1", "t0"); 'a' for
// an empty entry.
constexpr char KindLetter(FieldKind kind) {
    switch (kind) {
        case FieldKind::Number: return 'c';
        case FieldKind::Base: return 'b';
        case FieldKind::Exponent: return 'p';
        case FieldKind::TrigName: return 't';
        default: return 'a';
    }
}

// One editable constant as drawn.
struct EntryField {
    FieldKind fieldKind = FieldKind::Empty;
    char fieldDigit = 'z';  // the digit of the name; 'z' in an empty entry
    std::int16_t fieldIndex = 0;
    std::string fieldName;  // kind letter and digit, "c5", "p0", "b0", "t0"
    std::string valueText;  // numbers, bases and names
    std::string numText;    // exponents
    std::string denText;    // exponents
    std::int16_t fieldX = 0;
    std::int16_t fieldY = 0;  // the text is centred vertically on it
};

// Entries by function (F, G), form (1..kFormCount) and field (1..13).
struct EntryTable {
    std::array<std::array<std::array<EntryField, kMaxFields>, model::kFormCount>, 2> entries{};
};

// One visit to an edit screen: its page, the function edited, the selected
// form and field, and the text typed since the last entry step.
struct EditingState {
    model::CalibrationRecord frame{};
    graphics::TextStyle style{};
    model::Function which = model::Function::F;
    int form = 1;
    int field = 1;
    EntryTable table{};
    std::string text;
};

// A step through a list: up or left goes back, down or right forward.
enum class Direction { Back, Forward };

// The two keys that leave an edit screen.
enum class ExitKey { Enter, Escape };

}  // namespace editor
