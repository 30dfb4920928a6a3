/*
 * Turns typed text into constants of the function being edited. TypeCharacter, FixUpTypedText and
 * EraseLastChar change the text, and EchoEntry shows it above the form line. ProcessEntry then
 * hands it to AcceptEntry, which parses it by the selected field's kind and stores it in the
 * function set, and redraws the line and the prompt. The entry table must already be filled by
 * drawing the form lines, as kinds, names and positions are read from it.
 */
#include "editor/private/constant_entry.hpp"

#include "editor/private/entry_fields.hpp"
#include "graphics/formula_caption.hpp"
#include "graphics/graphics_session.hpp"
#include "model/number_text.hpp"
#include "platform/graphics_drawing.hpp"
#include "platform/graphics_text.hpp"

namespace editor {
namespace {

constexpr int kEchoRise = 21;  // pixels the echo stands above its line

// The form is read from the set, not from the editing state, so the set's form code must be up to
// date before anything is stored.
model::FormSlot& CurrentSlot(model::FunctionSet& set, model::Function which) {
    return model::SlotOf(model::DefinitionOf(set, which), model::FormOf(set, which));
}

// The digit of a name such as "c5", or -1 when the name is not a letter and
// one digit.
int NameIndex(std::string_view name, char letter) {
    if (name.size() != 2 || name[0] != letter || name[1] < '0' || name[1] > '9') return -1;
    return name[1] - '0';
}

}  // namespace

std::string_view EntryInstruction(FieldKind kind) {
    switch (kind) {
        case FieldKind::Number: return "Enter a number > -10000 and < 10000.";
        case FieldKind::Base: return "Enter a number > 0 and < 20 or the symbol, e.";
        case FieldKind::Exponent: return "Enter a two digit fraction > -9 and < 9 such as 3/2.";
        case FieldKind::TrigName: return "Enter one of the following: sin, cos, tan or ctn";
        case FieldKind::Empty: break;
    }
    return "";
}

// The form code goes into the set first, because the stores and HighlightFormLine look the form up
// there. Empty text counts as accepted and stores nothing, so passing over a field keeps its
// value.
bool ProcessEntry(EditingState& state, model::FunctionSet& set, Showing showing) {
    (state.which == model::Function::F ? set.fForm
                                       : set.gForm) = static_cast<std::int16_t>(state.form);
    const bool ok = state.text.empty() || AcceptEntry(state, set);
    platform::MoveTo(40, 28);
    graphics::DrawFormulaCaption(state.frame, state.style, state.which, set);
    HighlightFormLine(state, set);
    // The highlight has put the former colour back by now, so the selected field is drawn over its
    // line in that colour.
    DrawFieldValue(state, state.form, state.field);
    ShowEntryPrompt(state.frame, state.style, showing, ok, SelectedEntry(state).fieldKind);
    state.text.clear();
    return ok;
}

// Refused text leaves both the set and the entry's texts as they were.
bool AcceptEntry(EditingState& state, model::FunctionSet& set) {
    const model::Function which = state.which;
    const std::string_view text = state.text;
    EntryField& entry = EntryAt(state.table, which, state.form, state.field);
    bool ok = false;
    switch (entry.fieldKind) {
        case FieldKind::Number:
        case FieldKind::Base: {
            const model::ParsedNumber parsed = model::ParseNumber(text);
            ok = parsed.ok;
            if (entry.fieldKind == FieldKind::Base) {
                const double v = model::ToDouble(parsed.value);
                // Both ends are excluded: 19.5 passes, 0 and 20 are refused.
                ok = ok && v > 0 && v < 20;
            }
            if (ok) StoreConstant(which, entry.fieldName, parsed.value, set);
            break;
        }
        case FieldKind::Exponent: {
            const model::ParsedFraction parsed = model::ParseFraction(text);
            ok = parsed.ok;
            if (ok) {
                StoreExponent(which, entry.fieldName, parsed.numerator, parsed.denominator, set);
            }
            break;
        }
        case FieldKind::TrigName:
            ok = model::IsTrigName(text);
            if (ok) {
                model::AssignText(which == model::Function::F ? set.fTrigName : set.gTrigName,
                                  text);
            }
            break;
        case FieldKind::Empty: break;  // an empty entry takes nothing
    }
    // The texts are made again from the set, so the screen shows the stored value and not the
    // typed characters.
    if (ok) SetFieldTexts(entry, which, set, state.form);
    return ok;
}

// "c5" goes to coef[5]. The base "b0" is kept in coef[0], which is free because the two forms with
// a base have no c0 field.
void StoreConstant(model::Function which, std::string_view name, const model::Real48& value,
                   model::FunctionSet& set) {
    int index = NameIndex(name, 'c');
    if (name == "b0") index = 0;
    if (index < 0) return;
    CurrentSlot(set, which).coef[static_cast<std::size_t>(index)] = value;
}

// "p3" fills expNum[3] and expDen[3]; the two parts stay apart so that the field can show them as
// a fraction again.
void StoreExponent(model::Function which, std::string_view name, const model::Real48& numerator,
                   const model::Real48& denominator, model::FunctionSet& set) {
    const int index = NameIndex(name, 'p');
    if (index < 0) return;
    model::FormSlot& slot = CurrentSlot(set, which);
    slot.expNum[static_cast<std::size_t>(index)] = numerator;
    slot.expDen[static_cast<std::size_t>(index)] = denominator;
}

void ShowEntryPrompt(model::CalibrationRecord& frame, graphics::TextStyle& style, Showing showing,
                     bool ok, FieldKind kind) {
    const int remembered = platform::GetColor();
    platform::SetColor(graphics::kCurrentColour);
    style.colour = graphics::kCurrentColour;
    graphics::ApplyTextStyle(frame, style);
    const int y = graphics::Globals().maxY - 21;
    graphics::ClearBand(static_cast<std::int16_t>(y));
    platform::MoveTo(100, y);
    platform::OutText(EntryInstruction(kind));
    // Follows the instruction on the same line, from where OutText left the current position.
    if (showing == Showing::Again && !ok) platform::OutText("  Try again.");
    platform::SetColor(remembered);
    style.colour = static_cast<std::int16_t>(remembered);
    graphics::ApplyTextStyle(frame, style);
}

void EchoEntry(EditingState& state) {
    const int x = SelectedEntry(state).fieldX;
    // The height comes from field 1, a coefficient on the plain line in every form, since an
    // exponent's own fieldY is raised. Form 1 stands at 112, so its echo is at 91 whichever field
    // is selected.
    const int y = EntryAt(state.table, state.which, state.form, 1).fieldY;
    platform::MoveTo(x, y - kEchoRise);
    graphics::DrawSmallText(state.frame, state.style, state.text);
    platform::MoveTo(x, y);
}

// The whole text is painted over in black before the last character is dropped; the other order
// would leave that character on the screen. What remains is not drawn again here, that takes an
// EchoEntry.
void EraseLastChar(EditingState& state) {
    const int x = SelectedEntry(state).fieldX;
    const int y = EntryAt(state.table, state.which, state.form, 1).fieldY;
    const int rememberedColour = platform::GetColor();
    const std::int16_t rememberedStyleColour = state.style.colour;
    platform::MoveTo(x, y - kEchoRise);
    state.style.colour = platform::kBlack;
    graphics::DrawSmallText(state.frame, state.style, state.text);
    state.style.colour = rememberedStyleColour;
    platform::SetColor(rememberedColour);
    platform::MoveTo(x, y);
    if (!state.text.empty()) state.text.pop_back();
}

// TypeCharacter takes no capitals, so a letter has to pass through here first to be accepted.
char LowerCaseLetter(char character) {
    if (character >= 'A' && character <= 'Z') return static_cast<char>(character - 'A' + 'a');
    return character;
}

void TypeCharacter(std::string& text, char character) {
    // The first range holds + , - . / and the digits, the second the letters needed for e and the
    // trig names. Other keys, and keys beyond the length limit, are dropped silently.
    const bool accepted = (character >= '+' && character <= '9') ||
                          (character >= 'a' && character <= 't');
    if (accepted && text.size() < kMaxTypedLength) text.push_back(character);
}

// Compares the whole text, so it acts only while the point is the last character: "-." becomes
// "-0.", but "-.5" stays.
void FixUpTypedText(std::string& text) {
    if (text == "." || text == "+.") {
        text = "0.";
    } else if (text == "-.") {
        text = "-0.";
    }
}

}  // namespace editor
