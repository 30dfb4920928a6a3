#include "editor/constant_entry.hpp"

#include "editor/formula_rendering.hpp"
#include "graphics/graphics_session.hpp"
#include "model/number_text.hpp"
#include "platform/graphics_drawing.hpp"
#include "platform/graphics_text.hpp"

namespace editor {
namespace {

constexpr int kEchoRise = 21;  // pixels the echo stands above its line

model::FormSlot& CurrentSlot(model::FunctionSet& set, int which) {
    return model::SlotOf(model::DefinitionOf(set, which), which == 0 ? set.fForm : set.gForm);
}

// The digit of a name such as "c5", or -1 when the name is not a letter and
// one digit.
int NameIndex(std::string_view name, char letter) {
    if (name.size() != 2 || name[0] != letter || name[1] < '0' || name[1] > '9') return -1;
    return name[1] - '0';
}

}  // namespace

std::string_view EntryInstruction(char kind) {
    switch (kind) {
        case 'c': return "Enter a number > -10000 and < 10000.";
        case 'b': return "Enter a number > 0 and < 20 or the symbol, e.";
        case 'p': return "Enter a two digit fraction > -9 and < 9 such as 3/2.";
        case 't': return "Enter one of the following: sin, cos, tan or ctn";
        default: return "";
    }
}

void ProcessEntry(model::CalibrationRecord& frame, graphics::TextStyle& style, int which,
                  bool first, bool& ok, model::FunctionSet& set, int form, int field,
                  EntryTable& table, std::string& text) {
    (which == 0 ? set.fForm : set.gForm) = static_cast<std::int16_t>(form);
    if (text.empty()) {
        ok = true;
    } else {
        AcceptEntry(text, which, set, form, field, table, ok);
    }
    platform::MoveTo(40, 28);
    DrawFormulaCaption(frame, style, which, set);
    HighlightFormLine(frame, style, which, set, table);
    DrawFieldValue(frame, style, which, form, field, table);
    ShowEntryPrompt(frame, style, first, ok, EntryAt(table, which, form, field).FieldKind);
    text.clear();
}

void AcceptEntry(std::string_view text, int which, model::FunctionSet& set, int form, int field,
                 EntryTable& table, bool& ok) {
    EntryField& entry = EntryAt(table, which, form, field);
    ok = false;
    switch (entry.FieldKind) {
        case 'c':
        case 'b': {
            const model::ParsedNumber parsed = model::ParseNumber(text);
            ok = parsed.ok;
            if (entry.FieldKind == 'b') {
                const double v = model::ToDouble(parsed.value);
                ok = ok && v > 0 && v < 20;
            }
            if (ok) StoreConstant(which, entry.fieldName, parsed.value, set);
            break;
        }
        case 'p': {
            const model::ParsedFraction parsed = model::ParseFraction(text);
            ok = parsed.ok;
            if (ok) {
                StoreExponent(which, entry.fieldName, parsed.numerator, parsed.denominator, set);
            }
            break;
        }
        case 't':
            ok = model::IsTrigName(text);
            if (ok) model::AssignText(which == 0 ? set.fTrigName : set.gTrigName, text);
            break;
        default: break;  // an empty entry takes nothing
    }
    if (ok) SetFieldTexts(entry, which, set, form);
}

void StoreConstant(int which, std::string_view name, const model::Real48& value,
                   model::FunctionSet& set) {
    int index = NameIndex(name, 'c');
    if (name == "b0") index = 0;
    if (index < 0) return;
    CurrentSlot(set, which).coef[static_cast<std::size_t>(index)] = value;
}

void StoreExponent(int which, std::string_view name, const model::Real48& numerator,
                   const model::Real48& denominator, model::FunctionSet& set) {
    const int index = NameIndex(name, 'p');
    if (index < 0) return;
    model::FormSlot& slot = CurrentSlot(set, which);
    slot.expNum[static_cast<std::size_t>(index)] = numerator;
    slot.expDen[static_cast<std::size_t>(index)] = denominator;
}

void ShowEntryPrompt(model::CalibrationRecord& frame, graphics::TextStyle& style, bool first,
                     bool ok, char kind) {
    const int remembered = platform::GetColor();
    platform::SetColor(kCurrentColour);
    style.colour = kCurrentColour;
    graphics::ApplyTextStyle(frame, style);
    const int y = graphics::Globals().maxY - 21;
    ClearBand(static_cast<std::int16_t>(y));
    platform::MoveTo(100, y);
    platform::OutText(EntryInstruction(kind));
    if (!first && !ok) platform::OutText("  Try again.");
    platform::SetColor(remembered);
    style.colour = static_cast<std::int16_t>(remembered);
    graphics::ApplyTextStyle(frame, style);
}

void EchoEntry(model::CalibrationRecord& frame, graphics::TextStyle& style, std::string_view text,
               int which, int field, int form, const EntryTable& table) {
    const int x = EntryAt(table, which, form, field).fieldX;
    const int y = EntryAt(table, which, form, 1).fieldY;
    platform::MoveTo(x, y - kEchoRise);
    DrawSmallText(frame, style, text);
    platform::MoveTo(x, y);
}

void EraseLastChar(model::CalibrationRecord& frame, graphics::TextStyle& style,
                   std::string& text, int which, int field, int form, const EntryTable& table) {
    const int x = EntryAt(table, which, form, field).fieldX;
    const int y = EntryAt(table, which, form, 1).fieldY;
    const int rememberedColour = platform::GetColor();
    const std::int16_t rememberedStyleColour = style.colour;
    platform::MoveTo(x, y - kEchoRise);
    style.colour = 0;
    DrawSmallText(frame, style, text);
    style.colour = rememberedStyleColour;
    platform::SetColor(rememberedColour);
    platform::MoveTo(x, y);
    if (!text.empty()) text.pop_back();
}

void LowerCaseLetter(char& character) {
    if (character >= 'A' && character <= 'Z') character = static_cast<char>(character - 'A' + 'a');
}

void TypeCharacter(std::string& text, char character) {
    const bool accepted = (character >= '+' && character <= '9') ||
                          (character >= 'a' && character <= 't');
    if (accepted && text.size() < kMaxTypedLength) text.push_back(character);
}

void FixUpTypedText(std::string& text) {
    if (text == "." || text == "+.") {
        text = "0.";
    } else if (text == "-.") {
        text = "-0.";
    }
}

}  // namespace editor
