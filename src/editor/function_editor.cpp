/*
 * Runs one visit to an edit screen, from opening graphics to leaving it. A single EditingState
 * carries the page, the selection and the typed text, and a key loop works on it until Enter or
 * Escape ends the visit. For F and G, characters gather in the state's text and the arrow, Enter
 * and Escape keys pass it to an entry step; for H the loop only steps a number.
 */
#include "editor/function_editor.hpp"

#include <algorithm>
#include <string>

#include "editor/private/constant_entry.hpp"
#include "editor/private/edit_loops.hpp"
#include "editor/private/entry_fields.hpp"
#include "editor/private/selection_screen.hpp"
#include "graphics/formula_caption.hpp"
#include "graphics/function_colour.hpp"
#include "graphics/graphics_session.hpp"
#include "model/number_text.hpp"
#include "platform/keyboard.hpp"

namespace editor {

void EditFunction(model::CalibrationRecord calibration, model::Function which,
                  model::FunctionSet& set) {
    graphics::OpenGraphics();
    EditingState state;
    state.frame = calibration;
    state.which = which;
    InitEntryTable(state.table);
    if (which == model::Function::H) {
        EditH(state, set);
    } else {
        EditFG(state, set);
    }
    graphics::LeaveGraphics();
}

void EditFG(EditingState& state, model::FunctionSet& set) {
    // A damaged file's form code is edited as the slot evaluation reads for
    // it; the first entry step stores that form.
    state.form = EditableForm(model::FormOf(set, state.which));
    const auto colour = static_cast<std::int16_t>(graphics::FunctionColour(state.which));
    graphics::BeginFormulaPage(state.frame, state.style, colour);
    SetUpEditScreen(state, set);
    state.field = 1;
    bool done = false;

    // Seeds the typed text with a stored coefficient, coef[5] for the polynomial and coef[1] for
    // the other forms, so the first entry step has a value to work on before a key is pressed.
    const model::FormSlot& slot = model::SlotOf(model::DefinitionOf(set, state.which), state.form);
    state.text = model::NumberToText(slot.coef[state.form == model::PolynomialForm ? 5 : 1]);
    ProcessEntry(state, set, Showing::First);

    while (!done) {
        // A first read of 0 announces an extended key, whose scan code takes a second read. Keys
        // without a use here need that read too, or their code would pass for a typed character.
        const char key = LowerCaseLetter(static_cast<char>(platform::ReadKey()));
        if (key == 0) {
            switch (platform::ReadKey()) {
                case platform::kScanUp: MoveForm(state, set, Direction::Back); break;
                case platform::kScanDown: MoveForm(state, set, Direction::Forward); break;
                case platform::kScanLeft: MoveField(state, set, Direction::Back); break;
                case platform::kScanRight: MoveField(state, set, Direction::Forward); break;
                default: break;
            }
        } else if (key == static_cast<char>(platform::kKeyBackspace)) {
            EraseLastChar(state);
        } else if (key == static_cast<char>(platform::kKeyEnter)) {
            done = FinishEntry(state, set, ExitKey::Enter);
        } else if (key == static_cast<char>(platform::kKeyEscape)) {
            done = FinishEntry(state, set, ExitKey::Escape);
        } else {
            TypeCharacter(state.text, key);
        }
        // Mends the text before it is echoed: a lone "." becomes "0." here, so a following 5 gives
        // "0.5".
        FixUpTypedText(state.text);
        EchoEntry(state);
    }
}

void EditH(EditingState& state, model::FunctionSet& set) {
    graphics::BeginFormulaPage(state.frame, state.style,
                               graphics::FunctionColour(model::Function::H));
    // A damaged file's code starts the selection at the nearest combination.
    int current = std::clamp<int>(set.hCombination, 1, 8);
    SetUpEditScreen(state, set);
    bool done = false;
    while (!done) {
        bool redraw = true;
        const std::uint8_t key = platform::ReadKey();
        if (key == 0) {
            const std::uint8_t code = platform::ReadKey();
            if (code == platform::kScanUp) current = MoveHSelection(current, Direction::Back);
            if (code == platform::kScanDown) current = MoveHSelection(current, Direction::Forward);
        } else if (key == platform::kKeyEnter || key == platform::kKeyEscape) {
            // The redraw flag stays set, so leaving also stores the selection: a stored code of 0
            // was clamped to 1 and is written as 1 even if no arrow was pressed.
            done = true;
        } else {
            redraw = false;
        }
        if (redraw) ShowHSelection(state.frame, state.style, set, current);
    }
}

void InitEntryTable(EntryTable& table) {
    for (auto& function : table.entries) {
        for (auto& form : function) form.fill(EntryField{});
    }
}

}  // namespace editor
