#pragma once
// Whole-program sessions of the edit screens, and a reference page painted
// straight from the screens' description (positions, sizes, colours), to
// compare with what the program showed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/headless_host.hpp"
#include "model/function_set.hpp"
#include "platform/display_adapter.hpp"
#include "support/program_session.hpp"

namespace editor_testing {

// Each function's colour by its palette number, not from the code under test:
// F yellow, G light blue, H light magenta.
constexpr int kYellow = 14;
constexpr int kLightBlue = 9;
constexpr int kMagenta = 13;
constexpr int kWhite = platform::kWhite;

// y of the line of form k on the F and G screens.
constexpr int LineY(int form) { return 70 + 42 * form; }
constexpr int kPromptY = 349 - 21;

// One step of a drawn line. Fields are the values a form line shows for its
// constants; the other pieces are literals and moves.
struct Piece {
    enum Kind {
        Normal,       // literal at normal size
        Small,        // literal at three quarters
        Power,        // raised 7: small numerator, and "/" and small denominator if given
        Raise,        // current position 7 up
        Lower,        // 7 down
        NumberField,  // small
        BaseField,    // normal when "e", otherwise small
        PowerField,   // raised 7: small numerator, "/", small denominator
        NameField,    // normal
    } kind;
    std::string a;
    std::string b;
};

inline Piece T(std::string text) { return {Piece::Normal, std::move(text), ""}; }
inline Piece S(std::string text) { return {Piece::Small, std::move(text), ""}; }
inline Piece Pow(std::string num, std::string den = "") {
    return {Piece::Power, std::move(num), std::move(den)};
}
inline Piece Up() { return {Piece::Raise, "", ""}; }
inline Piece Down() { return {Piece::Lower, "", ""}; }
inline Piece C(std::string value) { return {Piece::NumberField, std::move(value), ""}; }
inline Piece B(std::string value) { return {Piece::BaseField, std::move(value), ""}; }
inline Piece P(std::string num, std::string den) {
    return {Piece::PowerField, std::move(num), std::move(den)};
}
inline Piece N(std::string name) { return {Piece::NameField, std::move(name), ""}; }

using Pieces = std::vector<Piece>;

// The lines of the five forms for the standard constants (label "F(x) = "
// or "G(x) = "), and the standard trigonometric name unless given.
Pieces StandardLine(int form, const std::string& label, const std::string& trigName = "sin");

// A page in graphics mode on a machine of its own, drawn with the editor's
// text: the small stroked font, left-justified, centred vertically on y, at
// 23/17 (normal) or 17/17 (small).
class ReferencePage {
public:
    ReferencePage();
    ~ReferencePage();

    void Colour(int colour);
    void Move(int x, int y);
    void Normal(std::string_view text);
    void SmallText(std::string_view text);
    int X() const;
    int Y() const;

    // Draws the pieces from (x, y) in the colour, then the selected field
    // (numbered from 1, 0 for none) again in its own colour. Returns where
    // each field was drawn.
    struct Place {
        int x, y;
    };
    std::vector<Place> Line(int x, int y, const Pieces& pieces, int colour, int selected = 0,
                            int selectedColour = 0);
    // Text at normal size, left-justified from (x, y), in the colour.
    void TextAt(int x, int y, std::string_view text, int colour);

    const platform::Image& Image() const;

private:
    void Field(const Piece& piece);
    std::unique_ptr<host::HeadlessHost> host_;
};

// Whether rows top..bottom (both included, held to the screen) are equal.
::testing::AssertionResult SameRows(const platform::Image& shown, const platform::Image& expected,
                                    int top, int bottom);

// How many pixels of the colour lie in rows top..bottom.
int CountInRows(const platform::Image& image, int colour, int top, int bottom);

class EditorSession : public testing_support::ProgramFolder {
protected:
    // The set DEFAULT.ZQN starts with; the standard set unless changed.
    model::FunctionSet& StartSet() { return start_; }
    // Writes the start set and runs the keys (they begin at the main menu).
    testing_support::SessionResult Session(std::string_view keys);
    // Runs the keys, then saves with J and quits.
    testing_support::SessionResult SaveSession(std::string_view keys);
    // The set in DEFAULT.ZQN.
    model::FunctionSet Saved() const;
    // The snapshots taken in graphics mode, in order.
    static std::vector<const host::Snapshot*> GraphicsScreens(
        const testing_support::SessionResult& result);
    // Saved file bytes equal to the expected set, byte for byte.
    ::testing::AssertionResult SavedIs(const model::FunctionSet& expected);

private:
    model::FunctionSet start_ = [] {
        model::FunctionSet set;
        model::SetStandardValues(set);
        return set;
    }();
};

constexpr model::Function kF = model::Function::F;
constexpr model::Function kG = model::Function::G;

// The slot of form k of F or G.
inline model::FormSlot& Slot(model::FunctionSet& set, model::Function which, int form) {
    return model::SlotOf(model::DefinitionOf(set, which), form);
}

}  // namespace editor_testing
