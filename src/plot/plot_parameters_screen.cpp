/*
 * Runs a keyboard-driven text form that edits a function set in place. The main loop turns each
 * key into a change of the pending entry or of the selected row, and the entry is checked and
 * stored through one routine, which also redraws the row and its prompt. Screen state is the
 * selected row, the typed text, whether the last entry was refused and whether to leave. Drawing
 * helpers switch the console window to a small area and mostly restore the full screen, because
 * later cursor positions count from the current window. The x and y limits may be out of order
 * while editing and are put in order once, on leaving.
 */
#include "plot/plot_parameters_screen.hpp"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "model/number_text.hpp"
#include "platform/colour.hpp"
#include "platform/keyboard.hpp"
#include "platform/text_console.hpp"

namespace plot {
namespace {

using model::ToDouble;
using model::ToReal48;

using platform::kBlack;
using platform::kBrown;
using platform::kLightGrey;
using platform::kWhite;

constexpr int kFirstRow = 1;
constexpr int kReturnRow = 7;
constexpr int kFieldLeft = 66;
constexpr int kFieldRight = 80;
constexpr int kPromptLine = 19;
constexpr int kPromptColumn = 16;
constexpr int kPromptBand = 52;  // the longest prompt with "  Try again."
// An entry that reaches this length is processed without Enter, so the text shown never outgrows
// the 15-column field.
constexpr std::size_t kSubmitLength = 10;

// clang-format off
constexpr const char* kIndent = "               ";  // 15 spaces
constexpr const char* kLabels[] = {
    "Minimum X value ...................... ", "Maximum X value ...................... ",
    "Minimum function value ............... ", "Maximum function value ............... ",
    "Number of points to plot ............. ", "Polar (P) or rectangular (R) ......... ",
    "Return to the main menu.",
};
// clang-format on

int LineOf(int row) { return 2 * row + 3; }

// The entry belongs to the selected row and is emptied each time it is processed, so text never
// carries over to another row.
struct ScreenState {
    int row = kFirstRow;
    std::string entry;
    bool lastWasRefused = false;  // the last processed entry was not empty and not taken
    bool leaving = false;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Signs are accepted in the first place only; the loop in EntryNumber allows just digits and
// points after it.
bool MayLead(char c) { return c == '+' || c == '-' || c == '.' || IsDigit(c); }

// The character rules of the screen first, then the whole text must read.
std::optional<double> EntryNumber(std::string_view text) {
    if (text.empty() || !MayLead(text[0])) return std::nullopt;
    if (text.size() == 1 && !IsDigit(text[0])) return std::nullopt;
    // A two-character text must end in a digit, so "5." is refused while "-5" and ".5" go on.
    if (text.size() == 2 && !IsDigit(text[1])) return std::nullopt;
    // Repeated points, as in "1.2.3", get through this loop and are left to DecimalValue.
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] != '.' && !IsDigit(text[i])) return std::nullopt;
    }
    return model::DecimalValue(text);
}

std::string ValueText(const model::FunctionSet& set, int row) {
    switch (row) {
        case 1: return model::NumberToText(set.xMin);
        case 2: return model::NumberToText(set.xMax);
        case 3: return model::NumberToText(set.yMin);
        case 4: return model::NumberToText(set.yMax);
        case 5: return model::NumberToText(ToReal48(set.pointCount));
        case 6: return std::string(1, set.coordMode);
        default: return {};
    }
}

// Meant for rows 1 to 4 only: other rows would also give yMax, so StoreEntry checks the range
// first.
model::Real48& WindowField(model::FunctionSet& set, int row) {
    switch (row) {
        case 1: return set.xMin;
        case 2: return set.xMax;
        case 3: return set.yMin;
        default: return set.yMax;
    }
}

// Stores the entry when it is acceptable for the row; true when it was taken.
bool StoreEntry(model::FunctionSet& set, int row, const std::string& entry) {
    if (row >= 1 && row <= 4) {
        const std::optional<double> value = EntryNumber(entry);
        // Written as a negated comparison so that a NaN is refused too. The limit itself is out:
        // 999999 is taken, 1000000 is not.
        if (!value || !(std::fabs(*value) < 1000000)) return false;
        WindowField(set, row) = ToReal48(*value);
        return true;
    }
    if (row == 5) {
        const std::optional<double> value = EntryNumber(entry);
        // The limits apply before rounding: 9.7 is stored as 10 and 1000.6 as 1001, which fits the
        // 16-bit count.
        if (!value || !(*value > 9.6 && *value < 1001)) return false;
        set.pointCount = static_cast<std::int16_t>(std::round(*value));  // halves away from zero
        return true;
    }
    if (row == 6) {
        // Capitals are enough here because HandleKey has already raised typed letters. Longer
        // texts such as "PR" are refused.
        if (entry != "P" && entry != "R") return false;
        set.coordMode = entry[0];
        return true;
    }
    // The last row stores nothing, so anything typed there was not taken.
    return entry.empty();
}

void FullScreen() { platform::Window(1, 1, 80, 25); }

// Blank cells get the text colour that belongs on their background.
void ClearArea(int left, int top, int right, int bottom, int background) {
    // ClrScr clears just the current window in the current background, so window and colours must
    // be set before it. The full screen comes back afterwards for callers that use GotoXY with
    // screen coordinates.
    platform::Window(left, top, right, bottom);
    platform::TextBackground(background);
    platform::TextColor(background == kBrown ? kWhite : kBlack);
    platform::ClrScr();
    FullScreen();
}

void ClearField(int row) {
    if (row >= kFirstRow && row <= kReturnRow) {
        ClearArea(kFieldLeft, LineOf(row), kFieldRight, LineOf(row), kBrown);
    }
}

// Left in the field's own window, so the cursor stands after the entry.
void DrawField(int row, const std::string& entry) {
    platform::Window(kFieldLeft, LineOf(row), kFieldRight, LineOf(row));
    platform::TextBackground(kLightGrey);
    platform::TextColor(kBlack);
    platform::ClrScr();
    platform::Write(entry);
}

// Writes the value held in the set, so after a refused entry the old value shows again. The
// cleared area also takes in the blank lines above and below, and the first column of the field,
// which the main loop redraws later.
void DrawRowLine(const model::FunctionSet& set, int row) {
    const int line = LineOf(row);
    ClearArea(1, line - 1, kFieldLeft, line + 1, kBrown);
    platform::TextBackground(kBrown);
    platform::TextColor(kWhite);
    platform::GotoXY(1, line);
    platform::Write(std::string(kIndent) + kLabels[row - 1] + ValueText(set, row));
}

void DrawPrompt(int row, bool tryAgain) {
    static constexpr const char* kPrompts[] = {
        "Enter a number > -1000000 and < 1000000.", "Enter a number > 10 and < 1000.",
        "Enter a letter, either P or R.", "Press the enter key."};
    // Rows 1 to 4 share the first prompt; row 5 takes index 1, row 6 index 2 and row 7 index 3.
    const char* prompt = row <= 4 ? kPrompts[0] : kPrompts[row - 4];
    ClearArea(kPromptColumn, kPromptLine, kPromptColumn + kPromptBand - 1, kPromptLine, kLightGrey);
    // Written in the full screen: the longest prompt fills its band exactly,
    // and a window that narrow would scroll it away.
    platform::TextBackground(kLightGrey);
    platform::TextColor(kBlack);
    platform::GotoXY(kPromptColumn, kPromptLine);
    platform::Write(prompt);
    if (tryAgain) platform::Write("  Try again.");
}

// Handles an empty entry as a plain redraw: nothing is stored and nothing counts as refused.
// MoveSelection relies on this to draw a newly selected row.
void ProcessEntry(model::FunctionSet& set, ScreenState& state) {
    const int row = state.row;
    // The neighbours' fields are cleared as well, since the highlighted field may have just moved
    // from either of them.
    if (row > kFirstRow) ClearField(row - 1);
    ClearField(row);
    if (row < 6) ClearField(row + 1);
    const bool empty = state.entry.empty();
    // Storing comes before DrawRowLine so that the line shows the new value.
    const bool taken = StoreEntry(set, row, state.entry);
    DrawRowLine(set, row);
    state.lastWasRefused = !empty && !taken;
    DrawPrompt(row, state.lastWasRefused);
    state.entry.clear();
}

// Processes twice on a move: first the typed text for the old row, then the now empty entry for
// the new one. A refused text keeps the selection where it is, and the first and last rows do not
// wrap round.
void MoveSelection(model::FunctionSet& set, ScreenState& state, int by) {
    ProcessEntry(set, state);
    if (state.lastWasRefused) return;
    const int next = state.row + by;
    if (next < kFirstRow || next > kReturnRow) return;
    state.row = next;
    ProcessEntry(set, state);
}

void DrawLayout(const model::FunctionSet& set) {
    FullScreen();
    platform::TextBackground(kBrown);
    platform::TextColor(kWhite);
    platform::ClrScr();
    platform::WriteLine();
    platform::WriteLine("  First, select a parameter by using the arrow keys.");
    platform::WriteLine("  Next, enter a value for that parameter:");
    for (int row = kFirstRow; row <= kReturnRow; ++row) {
        platform::WriteLine();
        platform::WriteLine(std::string(kIndent) + kLabels[row - 1] + ValueText(set, row));
    }
    platform::WriteLine();
    platform::Write(std::string(60, ' '));
}

void HandleKey(model::FunctionSet& set, ScreenState& state) {
    std::uint8_t key = platform::ReadKey();
    // A zero announces an extended key, whose scan code is the next read; both must be taken or
    // the code would be mistaken for a character.
    if (key == 0) {
        switch (platform::ReadKey()) {
            case platform::kScanUp: MoveSelection(set, state, -1); break;
            case platform::kScanDown:
            case platform::kScanRight: MoveSelection(set, state, +1); break;
            case platform::kScanLeft:
                if (!state.entry.empty()) state.entry.pop_back();
                break;
            default: break;
        }
        return;
    }
    if (key >= 'a' && key <= 'z') key = static_cast<std::uint8_t>(key - 'a' + 'A');
    switch (key) {
        case platform::kKeyBackspace:
            if (!state.entry.empty()) state.entry.pop_back();
            break;
        case platform::kKeyEnter: {
            // Noted before ProcessEntry empties the entry. Enter after typed text only submits it;
            // Enter on an empty entry leaves, whichever row is selected.
            const bool empty = state.entry.empty();
            ProcessEntry(set, state);
            state.leaving = empty;
            break;
        }
        case platform::kKeyEscape:
            // Escape does not discard: pending text is still stored if acceptable, and the screen
            // is left even if it was refused.
            ProcessEntry(set, state);
            state.leaving = true;
            break;
        default:
            // The range from '+' to '9' also lets in ',' and '/', which EntryNumber later refuses.
            if ((key >= '+' && key <= '9') || key == 'P' || key == 'R') {
                state.entry.push_back(static_cast<char>(key));
            }
            break;
    }
}

void PutWindowInOrder(model::FunctionSet& set) {
    // Equal limits are widened before the order is checked, so the range is never empty: 5 and 5
    // become 5 and 6, while 3 and -2 are swapped to -2 and 3.
    if (ToDouble(set.xMin) == ToDouble(set.xMax)) set.xMax = ToReal48(ToDouble(set.xMax) + 1);
    if (ToDouble(set.xMin) > ToDouble(set.xMax)) std::swap(set.xMin, set.xMax);
    if (ToDouble(set.yMin) == ToDouble(set.yMax)) set.yMax = ToReal48(ToDouble(set.yMax) + 1);
    if (ToDouble(set.yMin) > ToDouble(set.yMax)) std::swap(set.yMin, set.yMax);
}

}  // namespace

void PlotParametersScreen(model::FunctionSet& set) {
    DrawLayout(set);
    ScreenState state;
    // Sending the current minimum through ProcessEntry draws the first row and its prompt and
    // leaves the entry empty for the first key.
    state.entry = model::NumberToText(set.xMin);
    ProcessEntry(set, state);
    DrawField(state.row, state.entry);
    while (!state.leaving) {
        HandleKey(set, state);
        // A point typed first gets its zero at once, so ".5" builds up as "0.5"; a plus before it
        // is dropped, a minus kept.
        if (state.entry == "." || state.entry == "+.") state.entry = "0.";
        if (state.entry == "-.") state.entry = "-0.";
        if (state.entry.size() >= kSubmitLength) ProcessEntry(set, state);
        // Drawn after every key because ProcessEntry paints the selected field in the background
        // colour.
        DrawField(state.row, state.entry);
    }
    PutWindowInOrder(set);
    FullScreen();
    platform::TextBackground(kBrown);
    platform::TextColor(kWhite);
    platform::ClrScr();
}

}  // namespace plot
