/*
 * Draws the form lines of F and G and fills the entry table while doing so. Constant item lists
 * describe the lines; DrawFormLine walks one from left to right and passes its fields to
 * RegisterField, which records the current position, fetches the texts from the function set and
 * draws them. Positions thus follow from the widths of the values before them, so a line has to be
 * drawn again when one of its values changes. Later lookups go through EntryAt, and DrawFieldValue
 * can repeat a single field from the table alone.
 */
#include "editor/private/entry_fields.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "graphics/formula_caption.hpp"
#include "model/number_text.hpp"
#include "platform/graphics_drawing.hpp"
#include "platform/graphics_text.hpp"

namespace editor {
namespace {

using model::NumberToText;

// One step of a form line: a literal at normal size, a field, or a move of
// the current position by kRaise pixels.
struct LineItem {
    // A Literal uses only text; a Field uses kind, digit and field; the two moves use nothing
    // more.
    enum Type { Literal, Field, Up, Down } type;
    std::string_view text = {};
    FieldKind kind = FieldKind::Empty;
    char digit = 0;
    int field = 0;
};

constexpr LineItem L(std::string_view text) { return {LineItem::Literal, text}; }
// The letter chooses the kind, and whatever is not c, b or p becomes a trig name. The field number
// counts from 1 along the line and is separate from the digit: t0 is field 3 of its line.
constexpr LineItem F(char letter, char digit, int field) {
    const FieldKind kind = letter == 'c'   ? FieldKind::Number
                           : letter == 'b' ? FieldKind::Base
                           : letter == 'p' ? FieldKind::Exponent
                                           : FieldKind::TrigName;
    return {LineItem::Field, {}, kind, digit, field};
}
// The empty text is the mark for the label, which depends on the function being drawn, so no other
// literal may be empty.
constexpr LineItem kLabel{LineItem::Literal, {}};  // "F(x) = " or "G(x) = "
constexpr LineItem kUp{LineItem::Up};
constexpr LineItem kDown{LineItem::Down};

// clang-format off
constexpr LineItem kPolynomialLine[] = {
    kLabel, L("{"),  F('c', '5', 1),  L("x"),   F('p', '5', 2),  L(" + "), F('c', '4', 3),
    L("x"), F('p', '4', 4),  L(" + "), F('c', '3', 5),  L("x"),   F('p', '3', 6),  L(" + "),
    F('c', '2', 7),  L("x"),   F('p', '2', 8),  L(" + "), F('c', '1', 9),  L("x"),
    F('p', '1', 10), L(" + "), F('c', '0', 11), L("}"),   F('p', '0', 12),
};

constexpr LineItem kProductLine[] = {
    kLabel,         L("{"),
    L("("),         F('c', '1', 1),  L("x"), F('p', '1', 2),  L(" + "), F('c', '2', 3),
    L(")"),         F('p', '2', 4),  L(" "),
    L("("),         F('c', '3', 5),  L("x"), F('p', '3', 6),  L(" + "), F('c', '4', 7),
    L(")"),         F('p', '4', 8),  L(" "),
    L("("),         F('c', '5', 9),  L("x"), F('p', '5', 10), L(" + "), F('c', '6', 11),
    L(")"),         F('p', '6', 12), L(" "),
    L("}"),         F('p', '7', 13),
};

constexpr LineItem kTrigLine[] = {
    kLabel,         L("{"),   F('c', '1', 1), L(" + "), F('c', '2', 2), L(" "),
    F('t', '0', 3), F('p', '1', 4), L("("),    F('c', '3', 5), L("x"),   F('p', '2', 6),
    L(" + "),       F('c', '4', 7), L(")}"),   F('p', '3', 8),
};

// Everything between kUp and kDown is the power of the base. The exponent p1 inside it is raised
// once more by RegisterField, so it stands two steps above the line. The moves must balance, or
// the rest of the line would be drawn at the wrong height.
constexpr LineItem kExponentialLine[] = {
    kLabel,         L("{"),   F('c', '1', 1), L(" + "), F('c', '2', 2), L(" "),
    F('b', '0', 3), kUp,      L("("),         F('c', '3', 4), L("x"),   F('p', '1', 5),
    L(" + "),       F('c', '4', 6), L(")"),   kDown,    L("}"),         F('p', '2', 7),
};

// Here kDown comes first: the base of the logarithm is written one step below the line.
constexpr LineItem kLogarithmicLine[] = {
    kLabel,         L("{"),   F('c', '1', 1), L(" + "), F('c', '2', 2), L(" log"),
    kDown,          F('b', '0', 3), kUp,      L("("),   F('c', '3', 4), L("x"),
    F('p', '1', 5), L(" + "), F('c', '4', 6), L(")}"),  F('p', '2', 7),
};
// clang-format on

// Each form's line and how many fields it has, form k at [k - 1].
struct FormLine {
    std::span<const LineItem> items;
    // Must equal the last field number in the items.
    int fieldCount;
};

// The order is that of the form codes. The longest line has 13 fields, and kMaxFields may not be
// smaller, as EntryAt would then put two fields in one entry.
constexpr std::array<FormLine, model::kFormCount> kFormLines = {{
    {kPolynomialLine, 12},
    {kProductLine, 13},
    {kTrigLine, 8},
    {kExponentialLine, 7},
    {kLogarithmicLine, 7},
}};

// A form code outside 1..kFormCount (a damaged file's) has no line and no fields.
FormLine FormLineOf(int form) {
    if (!model::IsFormKind(form)) return {{}, 0};
    return kFormLines[static_cast<std::size_t>(form - 1)];
}

// Makes an index from 0 out of a number counted from low: with limits 1 and 5, 3 gives 2, 0 gives
// 0 and 9 gives 4.
std::size_t Clamped(int value, int low, int high) {
    return static_cast<std::size_t>(std::clamp(value, low, high) - low);
}

// A position out of range stops at the limit instead of wrapping to the other sign: 40000 becomes
// 32767.
std::int16_t ToInt16(int value) {
    return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

// The base as the line and the caption show it: "e" for the standard e.
std::string BaseText(const model::FormSlot& slot) {
    const std::string text = NumberToText(slot.coef[0]);
    // The shown digits are compared, not the value, so any base that prints as 2.718 appears as e.
    return text == "2.718" ? "e" : text;
}

}  // namespace

// Form and field are pulled to the nearest valid number, so there is an entry for any input; field
// 0 gives field 1. Every function other than F uses the second half of the table.
EntryField& EntryAt(EntryTable& table, model::Function which, int form, int field) {
    const std::size_t function = which == model::Function::F ? 0 : 1;
    return table
        .entries[function][Clamped(form, 1, model::kFormCount)][Clamped(field, 1, kMaxFields)];
}

const EntryField& EntryAt(const EntryTable& table, model::Function which, int form, int field) {
    const std::size_t function = which == model::Function::F ? 0 : 1;
    return table
        .entries[function][Clamped(form, 1, model::kFormCount)][Clamped(field, 1, kMaxFields)];
}

const EntryField& SelectedEntry(const EditingState& state) {
    return EntryAt(state.table, state.which, state.form, state.field);
}

int FieldCount(int form) { return FormLineOf(form).fieldCount; }

// Form 1 stands at 112 and form 5 at 280.
int FormLineY(int form) { return 70 + 42 * form; }

// Unlike FormLineOf, which gives a bad code no line, this picks the nearest form so that there is
// one to edit: 0 becomes 1.
int EditableForm(int code) { return std::clamp(code, 1, model::kFormCount); }

// Clears the band before drawing, since a new value may be shorter than the old one. Drawing also
// renews the line's table entries. For H the band is left blank and nothing is registered.
void DrawFormLine(EditingState& state, const model::FunctionSet& set, int form) {
    if (!model::IsFormKind(form)) return;  // no line to clear or draw
    const int y = FormLineY(form);
    graphics::ClearBand(static_cast<std::int16_t>(y));
    platform::MoveTo(40, y);
    if (state.which == model::Function::H) return;
    for (const LineItem& item : FormLineOf(form).items) {
        switch (item.type) {
            case LineItem::Literal:
                platform::OutText(item.text.empty()
                                      ? (state.which == model::Function::F ? "F(x) = " : "G(x) = ")
                                      : item.text);
                break;
            case LineItem::Field:
                RegisterField(state, item.kind, item.digit, set, form, item.field);
                break;
            case LineItem::Up: platform::MoveRel(0, -graphics::kRaise); break;
            case LineItem::Down: platform::MoveRel(0, graphics::kRaise); break;
        }
    }
}

void DrawFormList(EditingState& state, const model::FunctionSet& set) {
    for (int form = 1; form <= model::kFormCount; ++form) DrawFormLine(state, set, form);
}

// Literals take the drawing colour and small text the style's, so both are changed and then put
// back. The line is chosen by the form code in the set, which must be stored before the call.
void HighlightFormLine(EditingState& state, const model::FunctionSet& set) {
    const int remembered = platform::GetColor();
    platform::SetColor(graphics::kCurrentColour);
    state.style.colour = graphics::kCurrentColour;
    graphics::ApplyTextStyle(state.frame, state.style);
    DrawFormLine(state, set, model::FormOf(set, state.which));
    platform::SetColor(remembered);
    state.style.colour = static_cast<std::int16_t>(remembered);
    graphics::ApplyTextStyle(state.frame, state.style);
}

void RegisterField(EditingState& state, FieldKind kind, char digit, const model::FunctionSet& set,
                   int form, int field) {
    const bool raised = kind == FieldKind::Exponent;
    // Raised before the position is read, so fieldY holds the exponent's own height and
    // DrawFieldValue can later draw it without a move. The matching step down brings the next item
    // back to the line.
    if (raised) platform::MoveRel(0, -graphics::kRaise);
    EntryField& entry = EntryAt(state.table, state.which, form, field);
    entry.fieldKind = kind;
    entry.fieldDigit = digit;
    entry.fieldIndex = static_cast<std::int16_t>(std::clamp(digit - '0', 0, 9));
    // Kind letter and digit, such as "p3"; StoreConstant and StoreExponent find the place to store
    // by this name.
    entry.fieldName = std::string{KindLetter(kind), digit};
    entry.fieldX = ToInt16(platform::GetX());
    entry.fieldY = ToInt16(platform::GetY());

    SetFieldTexts(entry, state.which, set, form);
    DrawFieldValue(state, form, field);
    if (raised) platform::MoveRel(0, graphics::kRaise);
}

// The form is passed in because the list shows all forms, not just the function's current one. The
// texts are emptied first, so none is left from an earlier kind. The trig name belongs to the
// function and not to a form's slot.
void SetFieldTexts(EntryField& entry, model::Function which, const model::FunctionSet& set,
                   int form) {
    entry.valueText.clear();
    entry.numText.clear();
    entry.denText.clear();
    const model::FormSlot& slot = model::SlotOf(model::DefinitionOf(set, which), form);
    const auto index = static_cast<std::size_t>(std::clamp<int>(entry.fieldIndex, 0, 9));
    switch (entry.fieldKind) {
        case FieldKind::Base: entry.valueText = BaseText(slot); break;
        case FieldKind::Number: entry.valueText = NumberToText(slot.coef[index]); break;
        case FieldKind::Exponent:
            entry.numText = NumberToText(slot.expNum[index]);
            entry.denText = NumberToText(slot.expDen[index]);
            break;
        case FieldKind::TrigName:
            entry.valueText = model::TextOf(which == model::Function::F ? set.fTrigName
                                                                        : set.gTrigName);
            break;
        case FieldKind::Empty: break;
    }
}

// Draws the texts already in the table, so SetFieldTexts must have run after any change. The
// current position ends behind the value, where DrawFormLine goes on.
void DrawFieldValue(EditingState& state, int form, int field) {
    const EntryField& entry = EntryAt(state.table, state.which, form, field);
    platform::MoveTo(entry.fieldX, entry.fieldY);
    switch (entry.fieldKind) {
        case FieldKind::Base:
            // The symbol e is drawn at normal size, a base in digits as small text.
            if (entry.valueText == "e") {
                platform::OutText(entry.valueText);
            } else {
                graphics::DrawSmallText(state.frame, state.style, entry.valueText);
            }
            break;
        case FieldKind::Number:
            graphics::DrawSmallText(state.frame, state.style, entry.valueText);
            break;
        case FieldKind::Exponent:
            // Each part starts where the one before ended: for 3/2 a small 3, a slash of normal
            // size and a small 2.
            graphics::DrawSmallText(state.frame, state.style, entry.numText);
            platform::OutText("/");
            graphics::DrawSmallText(state.frame, state.style, entry.denText);
            break;
        case FieldKind::TrigName: platform::OutText(entry.valueText); break;
        case FieldKind::Empty: break;
    }
}

}  // namespace editor
