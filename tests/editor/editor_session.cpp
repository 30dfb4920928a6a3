/*
 * Runs the program from typed keys and paints, on a separate page, what its edit screens should
 * show. A test runs a session from the start set, takes the graphics snapshots out of the result,
 * paints the same lines on a ReferencePage and compares rows of the two images. A line is drawn
 * from a list of pieces, each starting where the one before left the current position. Colour,
 * position and text size are held by the platform's drawing calls, not by the page object, so the
 * order of calls matters.
 */
#include "editor/editor_session.hpp"

#include <algorithm>

#include "host/key_script.hpp"
#include "platform/graphics_drawing.hpp"
#include "platform/graphics_library.hpp"
#include "platform/graphics_text.hpp"
#include "platform/machine.hpp"
#include "platform/text_console.hpp"

namespace editor_testing {

// A field's number is its place among the field pieces alone: 12 fields in form 1, 13 in form 2, 8
// in form 3 and 7 in forms 4 and 5. Tests also replace values by index in the whole list, such as
// line[2] for form 1's first constant, so adding a piece shifts those indexes.
Pieces StandardLine(int form, const std::string& label, const std::string& trigName) {
    const Piece one = P("1", "1");
    switch (form) {
        case 1:
            return {T(label), T("{"), C("-0.25"), T("x"),   P("2", "1"), T(" + "),    C("-0.5"),
                    T("x"),   one,    T(" + "),   C("1"),   T("x"),      P("0", "1"), T(" + "),
                    C("0"),   T("x"), one,        T(" + "), C("0"),      T("x"),      one,
                    T(" + "), C("0"), T("}"),     one};
        case 2:
            return {T(label), T("{"), T("("), C("1"), T("x"), one,    T(" + "), C("2"),
                    T(")"),   one,    T(" "), T("("), C("3"), T("x"), one,      T(" + "),
                    C("4"),   T(")"), one,    T(" "), T("("), C("5"), T("x"),   one,
                    T(" + "), C("0"), T(")"), one,    T(" "), T("}"), one};
        case 3:
            return {T(label), T("{"), C("0"), T(" + "), C("1"),   T(" "), N(trigName), one,
                    T("("),   C("1"), T("x"), one,      T(" + "), C("0"), T(")}"),     one};
        // Up and Down enclose the whole exponent; the power field inside it rises another 7, to 14
        // above the line.
        case 4:
            return {T(label), T("{"), C("0"), T(" + "), C("1"), T(" "), B("e"), Up(),   T("("),
                    C("1"),   T("x"), one,    T(" + "), C("0"), T(")"), Down(), T("}"), one};
        default:
            return {T(label), T("{"), C("0"), T(" + "), C("1"),   T(" log"), Down(),  B("e"), Up(),
                    T("("),   C("1"), T("x"), one,      T(" + "), C("0"),    T(")}"), one};
    }
}

ReferencePage::ReferencePage() {
    host_ = std::make_unique<host::HeadlessHost>(host::HeadlessOptions{});
    platform::StartMachine(*host_);
    platform::TextMode80x25();
    int driver = platform::kDetect, mode = 0;
    platform::InitGraph(driver, mode, "");
    platform::SetGraphMode(1);
    platform::SetActivePage(0);
    platform::SetVisualPage(0);
    platform::SetTextJustify(platform::kLeftText, platform::kCentreText);
    Colour(kWhite);
}

ReferencePage::~ReferencePage() = default;

void ReferencePage::Colour(int colour) { platform::SetColor(colour); }
void ReferencePage::Move(int x, int y) { platform::MoveTo(x, y); }
int ReferencePage::X() const { return platform::GetX(); }
int ReferencePage::Y() const { return platform::GetY(); }

// The size is set on each call because SmallText changes the same setting. OutText leaves the
// current position at the end of the text, which lets pieces follow one another.
void ReferencePage::Normal(std::string_view text) {
    platform::SetUserCharSize(23, 17, 23, 17);
    platform::SetTextStyle(platform::kSmallFont, platform::kHorizontalDirection,
                           platform::kUserCharSize);
    platform::OutText(text);
}

void ReferencePage::SmallText(std::string_view text) {
    platform::SetUserCharSize(17, 17, 17, 17);
    platform::SetTextStyle(platform::kSmallFont, platform::kHorizontalDirection,
                           platform::kUserCharSize);
    platform::OutText(text);
}

void ReferencePage::TextAt(int x, int y, std::string_view text, int colour) {
    Colour(colour);
    Move(x, y);
    Normal(text);
}

// Doesn't raise a power itself: Line moves up before the call in its first pass, and in the second
// starts from a place already raised.
void ReferencePage::Field(const Piece& piece) {
    switch (piece.kind) {
        case Piece::NumberField: SmallText(piece.a); break;
        case Piece::BaseField:
            if (piece.a == "e") {
                Normal(piece.a);
            } else {
                SmallText(piece.a);
            }
            break;
        case Piece::PowerField:
            SmallText(piece.a);
            Normal("/");
            SmallText(piece.b);
            break;
        case Piece::NameField: Normal(piece.a); break;
        default: break;
    }
}

std::vector<ReferencePage::Place> ReferencePage::Line(int x, int y, const Pieces& pieces,
                                                      int colour, int selected,
                                                      int selectedColour) {
    Colour(colour);
    Move(x, y);
    std::vector<Place> places;
    for (const Piece& piece : pieces) {
        switch (piece.kind) {
            case Piece::Normal: Normal(piece.a); break;
            case Piece::Small: SmallText(piece.a); break;
            case Piece::Power:
                platform::MoveRel(0, -7);
                SmallText(piece.a);
                if (!piece.b.empty()) {
                    Normal("/");
                    SmallText(piece.b);
                }
                platform::MoveRel(0, 7);
                break;
            case Piece::Raise: platform::MoveRel(0, -7); break;
            case Piece::Lower: platform::MoveRel(0, 7); break;
            default: {
                const bool raised = piece.kind == Piece::PowerField;
                if (raised) platform::MoveRel(0, -7);
                // Taken after the raise, so a power on the line at y = 112 is recorded at 105,
                // ready for the redraw below.
                places.push_back({X(), Y()});
                Field(piece);
                if (raised) platform::MoveRel(0, 7);
                break;
            }
        }
    }
    // The selected field is painted again over itself, so only its strokes change colour. With 0,
    // or a number past the last field, nothing is redrawn.
    if (selected >= 1 && selected <= static_cast<int>(places.size())) {
        int n = 0;
        for (const Piece& piece : pieces) {
            // Relies on the order of Piece::Kind: literals and moves come before NumberField, and
            // the field kinds from it onwards.
            if (piece.kind < Piece::NumberField) continue;
            if (++n != selected) continue;
            const int after = X(), afterY = Y();
            Colour(selectedColour);
            Move(places[n - 1].x, places[n - 1].y);
            Field(piece);
            // Goes back to the end of the line, so text drawn next continues as if no field had
            // been redrawn.
            Move(after, afterY);
            Colour(colour);
        }
    }
    return places;
}

const platform::Image& ReferencePage::Image() const {
    const auto& display = platform::TheMachine().display;
    return display.pages[display.activePage];
}

::testing::AssertionResult SameRows(const platform::Image& shown, const platform::Image& expected,
                                    int top, int bottom) {
    // Rows beyond the screen are dropped. If no row is left between top and bottom, nothing is
    // compared and the result is success.
    top = std::max(top, 0);
    bottom = std::min(bottom, platform::kScreenHeight - 1);
    int differing = 0, firstX = -1, firstY = -1;
    for (int y = top; y <= bottom; ++y) {
        for (int x = 0; x < platform::kScreenWidth; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * platform::kScreenWidth + x);
            if (shown.at(i) == expected.at(i)) continue;
            if (differing++ == 0) firstX = x, firstY = y;
        }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    const std::size_t i = static_cast<std::size_t>(firstY * platform::kScreenWidth + firstX);
    return ::testing::AssertionFailure()
           << differing << " pixels differ in rows " << top << ".." << bottom << ", first at ("
           << firstX << ", " << firstY << "): shown " << int(shown.at(i)) << ", expected "
           << int(expected.at(i));
}

int CountInRows(const platform::Image& image, int colour, int top, int bottom) {
    int count = 0;
    for (int y = std::max(top, 0); y <= std::min(bottom, platform::kScreenHeight - 1); ++y) {
        for (int x = 0; x < platform::kScreenWidth; ++x) {
            count += image[static_cast<std::size_t>(y * platform::kScreenWidth + x)] == colour;
        }
    }
    return count;
}

testing_support::SessionResult EditorSession::Session(std::string_view keys) {
    // The file is written afresh on each call, so a case in a loop doesn't start from what an
    // earlier one saved. Changes to the start set do carry over.
    const auto bytes = model::EncodeFunctionSet(start_);
    WriteBytes("DEFAULT.ZQN", {bytes.begin(), bytes.end()});
    return Run(keys);
}

testing_support::SessionResult EditorSession::SaveSession(std::string_view keys) {
    // These are main-menu keys, so the given keys must end back at the menu; otherwise the editor
    // takes both letters as typed text and the exit code is not 0.
    auto result = Session(std::string(keys) + "jh");
    EXPECT_EQ(result.exitCode, 0) << keys << "\n" << result.errorOutput;
    return result;
}

model::FunctionSet EditorSession::Saved() const {
    auto bytes = ReadBytes("DEFAULT.ZQN");
    // The fixed-size span needs this many bytes. A shorter file is filled up with zeros and a
    // longer one cut, so a wrong length shows only in SavedIs.
    bytes.resize(model::kFunctionSetSize);
    return model::DecodeFunctionSet(std::span<const std::uint8_t, model::kFunctionSetSize>(
        bytes.data(), model::kFunctionSetSize));
}

std::vector<const host::Snapshot*> EditorSession::GraphicsScreens(
    const testing_support::SessionResult& result) {
    // The pointers refer into result.snapshots, so the caller must keep the result in a variable
    // while using them.
    std::vector<const host::Snapshot*> screens;
    for (std::size_t i = 2; i < result.snapshots.size(); ++i) {  // past the title
        if (!result.snapshots[i].textMode) screens.push_back(&result.snapshots[i]);
    }
    return screens;
}

::testing::AssertionResult EditorSession::SavedIs(const model::FunctionSet& expected) {
    const auto want = model::EncodeFunctionSet(expected);
    const auto bytes = ReadBytes("DEFAULT.ZQN");
    if (bytes.size() != want.size()) {
        return ::testing::AssertionFailure() << "saved " << bytes.size() << " bytes";
    }
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (bytes[i] != want[i]) {
            return ::testing::AssertionFailure()
                   << "byte " << i << " is " << int(bytes[i]) << ", expected " << int(want[i]);
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace editor_testing
