#include "editor/function_editor.hpp"

#include <algorithm>
#include <string>

#include "editor/constant_entry.hpp"
#include "editor/formula_rendering.hpp"
#include "editor/selection_screen.hpp"
#include "graphics/graphics_session.hpp"
#include "model/number_text.hpp"
#include "platform/keyboard.hpp"

namespace editor {

void EditFunction(bool& quitRequested, model::CalibrationRecord calibration, int which,
                  model::FunctionSet& set) {
    graphics::OpenGraphics();
    quitRequested = false;
    EntryTable table;
    InitEntryTable(table);
    graphics::TextStyle style;
    if (which == 0 || which == 1) {
        EditFG(calibration, style, which, set, table);
    } else if (which == 2) {
        EditH(calibration, style, set, table);
    }
    graphics::LeaveGraphics();
}

void EditFG(model::CalibrationRecord& frame, graphics::TextStyle& style, int which,
            model::FunctionSet& set, EntryTable& table) {
    // A damaged file's form code is edited as the slot evaluation reads for
    // it; the first entry step stores that form.
    int form = EditableForm(which == 0 ? set.fForm : set.gForm);
    const auto colour = static_cast<std::int16_t>(which == 0 ? kFColour : kGColour);
    BeginEditorPage(frame, style, colour, true);
    SetUpEditScreen(frame, style, which, set, table);
    int field = 1;
    bool done = false;

    const model::FormSlot& slot = model::SlotOf(model::DefinitionOf(set, which), form);
    std::string text = model::NumberToText(slot.coef[form == model::PolynomialForm ? 5 : 1]);
    bool ok = false;
    ProcessEntry(frame, style, which, true, ok, set, form, field, table, text);

    while (!done) {
        char key = static_cast<char>(platform::ReadKey());
        LowerCaseLetter(key);
        if (key == 0) {
            switch (platform::ReadKey()) {
                case platform::kScanUp:
                    MoveForm(frame, style, which, true, false, set, form, field, table, text);
                    break;
                case platform::kScanDown:
                    MoveForm(frame, style, which, false, true, set, form, field, table, text);
                    break;
                case platform::kScanLeft:
                    MoveField(frame, style, which, true, false, set, form, field, table, text);
                    break;
                case platform::kScanRight:
                    MoveField(frame, style, which, false, true, set, form, field, table, text);
                    break;
                default: break;
            }
        } else if (key == static_cast<char>(platform::kKeyBackspace)) {
            EraseLastChar(frame, style, text, which, field, form, table);
        } else if (key == static_cast<char>(platform::kKeyEnter)) {
            FinishEntry(frame, style, which, false, true, done, set, form, field, table, text);
        } else if (key == static_cast<char>(platform::kKeyEscape)) {
            FinishEntry(frame, style, which, true, false, done, set, form, field, table, text);
        } else {
            TypeCharacter(text, key);
        }
        FixUpTypedText(text);
        EchoEntry(frame, style, text, which, field, form, table);
    }
}

void EditH(model::CalibrationRecord& frame, graphics::TextStyle& style, model::FunctionSet& set,
           EntryTable& table) {
    BeginEditorPage(frame, style, kHColour, true);
    // A damaged file's code starts the selection at the nearest combination.
    int current = std::clamp<int>(set.hCombination, 1, 8);
    SetUpEditScreen(frame, style, 2, set, table);
    bool done = false;
    while (!done) {
        bool redraw = true;
        const std::uint8_t key = platform::ReadKey();
        if (key == 0) {
            const std::uint8_t code = platform::ReadKey();
            MoveHSelection(current, code == platform::kScanUp, code == platform::kScanDown);
        } else if (key == platform::kKeyEnter || key == platform::kKeyEscape) {
            done = true;
        } else {
            redraw = false;
        }
        if (redraw) ShowHSelection(frame, style, set, current);
    }
}

void InitEntryTable(EntryTable& table) {
    for (auto& function : table.entries) {
        for (auto& form : function) form.fill(EntryField{});
    }
}

}  // namespace editor
