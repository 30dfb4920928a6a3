#include "editor/selection_screen.hpp"

#include "editor/constant_entry.hpp"
#include "editor/formula_rendering.hpp"
#include "platform/graphics_drawing.hpp"
#include "platform/graphics_text.hpp"

namespace editor {
namespace {

int FunctionColour(int which) {
    switch (which) {
        case 0: return kFColour;
        case 1: return kGColour;
        default: return kHColour;
    }
}

void DrawHCombination(int combination) {
    const std::string_view text = HCombinationText(combination);
    if (text.empty()) return;  // a damaged file's code has no place in the list
    platform::MoveTo(100, 28 * combination + 105);
    platform::OutText(text);
}

}  // namespace

std::string_view HCombinationText(int combination) {
    switch (combination) {
        case model::HFPlusG: return "H(x) = F(x) + G(x)";
        case model::HFMinusG: return "H(x) = F(x) - G(x)";
        case model::HGMinusF: return "H(x) = G(x) - F(x)";
        case model::HFTimesG: return "H(x) = F(x) * G(x)";
        case model::HFOverG: return "H(x) = F(x) / G(x)";
        case model::HGOverF: return "H(x) = G(x) / F(x)";
        case model::HFOfG: return "H(x) = F(G(x))";
        case model::HGOfF: return "H(x) = G(F(x))";
        default: return "";
    }
}

void SetUpEditScreen(model::CalibrationRecord& frame, graphics::TextStyle& style, int which,
                     const model::FunctionSet& set, EntryTable& table) {
    const auto colour = static_cast<std::int16_t>(FunctionColour(which));
    BeginEditorPage(frame, style, colour, true);
    if (which == 0 || which == 1) {
        platform::MoveTo(40, 28);
        DrawFormulaCaption(frame, style, which, set);
        platform::MoveTo(10, 70);
        platform::OutText("Use arrow keys to select a function and constants:");
        DrawFormList(frame, style, which, set, table);
        HighlightFormLine(frame, style, which, set, table);
    } else {
        DrawHScreen(frame, style, set);
    }
    BeginEditorPage(frame, style, colour, false);
}

void DrawHScreen(model::CalibrationRecord& frame, graphics::TextStyle& style,
                 const model::FunctionSet& set) {
    platform::MoveTo(70, 28);
    DrawFormulaCaption(frame, style, 0, set);
    platform::MoveTo(70, 70);
    DrawFormulaCaption(frame, style, 1, set);
    platform::MoveTo(70, 105);
    platform::OutText("Select a function by using the arrow keys:");
    for (int combination = 1; combination <= 8; ++combination) DrawHCombination(combination);
    HighlightHLine(frame, style, set);
}

void DrawHLine(model::CalibrationRecord&, graphics::TextStyle&, const model::FunctionSet& set) {
    DrawHCombination(set.hCombination);
}

void HighlightHLine(model::CalibrationRecord& frame, graphics::TextStyle& style,
                    const model::FunctionSet& set) {
    const int remembered = platform::GetColor();
    platform::SetColor(kCurrentColour);
    style.colour = kCurrentColour;
    graphics::ApplyTextStyle(frame, style);
    DrawHLine(frame, style, set);
    platform::SetColor(remembered);
    style.colour = static_cast<std::int16_t>(remembered);
    graphics::ApplyTextStyle(frame, style);
}

bool CanMove(int current, int count, bool decrement, bool increment, bool ok) {
    if (!ok) return false;
    if (decrement && current - 1 < 1) return false;
    if (increment && current + 1 > count) return false;
    return true;
}

void MoveForm(model::CalibrationRecord& frame, graphics::TextStyle& style, int which, bool up,
              bool down, model::FunctionSet& set, int& form, int& field, EntryTable& table,
              std::string& text) {
    bool ok = false;
    ProcessEntry(frame, style, which, false, ok, set, form, field, table, text);
    if (!CanMove(form, 5, up, down, ok)) return;
    DrawFormLine(frame, style, which, set, table, form);
    if (up && form > 1) --form;
    if (down && form < 5) ++form;
    field = 1;
    ProcessEntry(frame, style, which, false, ok, set, form, field, table, text);
}

void MoveField(model::CalibrationRecord& frame, graphics::TextStyle& style, int which, bool left,
               bool right, model::FunctionSet& set, int& form, int& field, EntryTable& table,
               std::string& text) {
    bool ok = false;
    ProcessEntry(frame, style, which, false, ok, set, form, field, table, text);
    const int count = FieldCount(which == 0 ? set.fForm : set.gForm);
    if (!CanMove(field, count, left, right, ok)) return;
    if (left && field > 1) --field;
    if (right && field < count) ++field;
    ProcessEntry(frame, style, which, false, ok, set, form, field, table, text);
}

void FinishEntry(model::CalibrationRecord& frame, graphics::TextStyle& style, int which,
                 bool escape, bool enter, bool& done, model::FunctionSet& set, int form,
                 int field, EntryTable& table, std::string& text) {
    done = false;
    bool ok = false;
    ProcessEntry(frame, style, which, false, ok, set, form, field, table, text);
    if (escape) done = true;
    if (enter && ok) done = true;
}

void MoveHSelection(int& current, bool up, bool down) {
    if (up && current > 1) --current;
    if (down && current < 8) ++current;
}

void ShowHSelection(model::CalibrationRecord& frame, graphics::TextStyle& style,
                    model::FunctionSet& set, int current) {
    BeginEditorPage(frame, style, static_cast<std::int16_t>(platform::GetColor()), false);
    DrawHLine(frame, style, set);
    set.hCombination = static_cast<std::int16_t>(current);
    HighlightHLine(frame, style, set);
}

}  // namespace editor
