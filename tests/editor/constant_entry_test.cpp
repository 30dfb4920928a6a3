// Typing constants on the F and G screens: what each kind of field accepts,
// where it is stored, the echo above the line and the instruction line.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/editor_session.hpp"
#include "model/number_text.hpp"
#include "model/real48.hpp"

namespace {

using namespace editor_testing;
using model::FunctionSet;

constexpr const char* kNumber = "Enter a number > -10000 and < 10000.";
constexpr const char* kBase = "Enter a number > 0 and < 20 or the symbol, e.";
constexpr const char* kFraction = "Enter a two digit fraction > -9 and < 9 such as 3/2.";
constexpr const char* kName = "Enter one of the following: sin, cos, tan or ctn";

// Drops whatever else the parser reports, so pass only text known to be a number.
model::Real48 Parsed(const char* text) { return model::ParseNumber(text).value; }

// The instruction line as it must look.
platform::Image PromptPage(const char* instruction, bool tryAgain) {
    ReferencePage page;
    page.TextAt(100, kPromptY, instruction, kWhite);
    if (tryAgain) page.Normal("  Try again.");
    return page.Image();
}

// One text typed into one field. An accepted text moves on to the next field, so promptAfterRight
// is then that field's instruction; a refused one stays, and the instruction is still its own.
struct EntryCase {
    const char* name;
    char editor;          // main-menu letter
    const char* toField;  // arrows from the first display to the field
    const char* typed;
    int form;                                  // the function's form there
    std::function<void(FunctionSet&)> stored;  // empty: refused
    const char* promptAfterRight;              // instruction once Right was pressed
    friend std::ostream& operator<<(std::ostream& out, const EntryCase& c) { return out << c.name; }
};

class EntryKinds : public EditorSession, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(EntryKinds, StoreAcceptedTextsInTheirPlaceAndRefuseTheRestWithTryAgain) {
    const EntryCase& c = GetParam();
    // For FractionReduced this makes d, Right, 6/4, Right, Escape: open the editor, go to the
    // exponent, type, try to move on, leave.
    const std::string keys = std::string(1, c.editor) + c.toField + c.typed + "<Right><Esc>";
    const auto result = SaveSession(keys);
    // The form is set even for refused texts, because the arrows have selected it before anything
    // is typed.
    FunctionSet expected = StartSet();
    (c.editor == 'd' ? expected.fForm : expected.gForm) = static_cast<std::int16_t>(c.form);
    // An empty function means refusal and leaves the set alone. BaseE passes a function that does
    // nothing, which means accepted with the value unchanged.
    if (c.stored) c.stored(expected);
    EXPECT_TRUE(SavedIs(expected));
    const auto screens = GraphicsScreens(result);
    ASSERT_FALSE(screens.empty());
    // The last screen is the one waiting for Escape, so it shows the outcome of Right. Only the
    // band around the instruction line is compared.
    EXPECT_TRUE(SameRows(screens.back()->image, PromptPage(c.promptAfterRight, !c.stored),
                         kPromptY - 28, kPromptY + 14));
}

// Read from the standard values, not parsed from 2.718: typing e must store this constant, while
// typing the digits shown stores the shorter number, as BaseTypedAsShown checks.
const model::Real48 kStandardE = [] {
    FunctionSet set;
    model::SetStandardValues(set);
    return Slot(set, kF, 4).coef[0];
}();

// Numerator and denominator are stored as two separate numbers, so the tests can see how a
// fraction was reduced and which part carries the sign.
void SetExponent(FunctionSet& set, model::Function which, int form, int k, double num, double den) {
    Slot(set, which, form).expNum[k] = model::ToReal48(num);
    Slot(set, which, form).expDen[k] = model::ToReal48(den);
}

// F opens at form 1, so three Downs reach form 4, four reach form 5 and two reach form 3; two
// Rights then lead to the field. G opens at form 2, which is why its cases need fewer Downs.
constexpr const char* kToB0Form4 = "<Down><Down><Down><Right><Right>";
constexpr const char* kToB0Form5 = "<Down><Down><Down><Down><Right><Right>";
constexpr const char* kToT0 = "<Down><Down><Right><Right>";

// The limits themselves are refused: 10000 and -10000 for numbers, 0 and 20 for bases. Fractions
// are stored in lowest terms with the sign on top, so 6/4 becomes 3 over 2 and 3/-6 becomes -1
// over 2. 12/3 is refused for its two-digit numerator although its value is 4. Names may be typed
// in capitals but are stored in small letters.
INSTANTIATE_TEST_SUITE_P(
    Fields, EntryKinds,
    ::testing::Values(
        EntryCase{"NumberJustBelowTheLimit", 'd', "", "9999.99", 1,
                  [](FunctionSet& s) { Slot(s, kF, 1).coef[5] = Parsed("9999.99"); }, kFraction},
        EntryCase{"NumberAtTheLimit", 'd', "", "10000", 1, {}, kNumber},
        EntryCase{"NumberAtTheNegativeLimit", 'd', "", "-10000", 1, {}, kNumber},
        EntryCase{"NumberE", 'd', "", "e", 1,
                  [](FunctionSet& s) { Slot(s, kF, 1).coef[5] = kStandardE; }, kFraction},
        EntryCase{"NumberWithTwoPoints", 'd', "", "1.2.3", 1, {}, kNumber},
        EntryCase{"BaseZero", 'd', kToB0Form4, "0", 4, {}, kBase},
        EntryCase{"BaseTwenty", 'd', kToB0Form4, "20", 4, {}, kBase},
        EntryCase{"BaseJustBelowTwenty", 'd', kToB0Form4, "19.99", 4,
                  [](FunctionSet& s) { Slot(s, kF, 4).coef[0] = Parsed("19.99"); }, kNumber},
        EntryCase{"BaseHalf", 'd', kToB0Form4, "0.5", 4,
                  [](FunctionSet& s) { Slot(s, kF, 4).coef[0] = Parsed("0.5"); }, kNumber},
        EntryCase{"BaseNegative", 'd', kToB0Form4, "-2", 4, {}, kBase},
        EntryCase{"BaseE", 'd', kToB0Form4, "e", 4, [](FunctionSet&) {}, kNumber},
        EntryCase{"BaseTypedAsShown", 'd', kToB0Form4, "2.718", 4,
                  [](FunctionSet& s) { Slot(s, kF, 4).coef[0] = Parsed("2.718"); }, kNumber},
        EntryCase{"BaseOfForm5IsItsOwn", 'd', kToB0Form5, "0.5", 5,
                  [](FunctionSet& s) { Slot(s, kF, 5).coef[0] = Parsed("0.5"); }, kNumber},
        EntryCase{"FractionReduced", 'd', "<Right>", "6/4", 1,
                  [](FunctionSet& s) { SetExponent(s, kF, 1, 5, 3, 2); }, kNumber},
        EntryCase{"FractionNegative", 'd', "<Right>", "-1/2", 1,
                  [](FunctionSet& s) { SetExponent(s, kF, 1, 5, -1, 2); }, kNumber},
        EntryCase{"FractionWhole", 'd', "<Right>", "9", 1,
                  [](FunctionSet& s) { SetExponent(s, kF, 1, 5, 9, 1); }, kNumber},
        EntryCase{"FractionTwoDigits", 'd', "<Right>", "12/3", 1, {}, kFraction},
        EntryCase{"FractionOfG", 'e', "<Right>", "3/-6", 2,
                  [](FunctionSet& s) { SetExponent(s, kG, 2, 1, -1, 2); }, kNumber},
        EntryCase{"TrigName", 'd', kToT0, "cos", 3,
                  [](FunctionSet& s) { model::AssignText(s.fTrigName, "cos"); }, kFraction},
        EntryCase{"TrigNameInCapitals", 'd', kToT0, "CTN", 3,
                  [](FunctionSet& s) { model::AssignText(s.fTrigName, "ctn"); }, kFraction},
        EntryCase{"TrigNameTooLong", 'd', kToT0, "sine", 3, {}, kName},
        EntryCase{"TrigNameOfG", 'e', "<Down><Right><Right>", "tan", 3,
                  [](FunctionSet& s) { model::AssignText(s.gTrigName, "tan"); }, kFraction},
        EntryCase{"NumberOfG", 'e', "", "-5", 2,
                  [](FunctionSet& s) { Slot(s, kG, 2).coef[1] = Parsed("-5"); }, kFraction}),
    [](const auto& info) { return std::string(info.param.name); });

// The screen shows at most three decimals, so 1.23456 appears as 1.235.
struct ShownCase {
    const char* typed;
    const char* shown;  // in the caption, the line and the field
};

class AcceptedValue : public EditorSession, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(AcceptedValue, ShowsAtOnceInTheCaptionTheLineAndTheField) {
    const ShownCase& c = GetParam();
    const auto result = SaveSession(std::string("d") + c.typed + "<Right><Esc>");
    const auto screens = GraphicsScreens(result);
    ASSERT_FALSE(screens.empty());

    ReferencePage page;
    // Builds the expected caption from its pieces; only the first coefficient differs between
    // cases.
    page.Line(
        40, 28,
        {T("F(x) = "), S(c.shown), T("x"), Pow("2"), T(" + "), S("-0.5"), T("x"), T(" + "), S("1")},
        kYellow);
    Pieces line = StandardLine(1, "F(x) = ");
    // Replaces the piece that holds the first coefficient, the field being typed into.
    line[2] = C(c.shown);
    page.Line(40, LineY(1), line, kWhite, 2, kYellow);  // p5 selected now
    // Caption and edited line are compared as separate bands, which leaves the instruction line to
    // the tests above.
    EXPECT_TRUE(SameRows(screens.back()->image, page.Image(), 0, 42));
    EXPECT_TRUE(SameRows(screens.back()->image, page.Image(), LineY(1) - 28, LineY(1) + 14));

    FunctionSet expected = StartSet();
    // The file must hold the value as typed, not as shown: 1.23456 and not 1.235.
    Slot(expected, kF, 1).coef[5] = Parsed(c.typed);
    EXPECT_TRUE(SavedIs(expected));
}

INSTANTIATE_TEST_SUITE_P(Values, AcceptedValue,
                         ::testing::Values(ShownCase{"1.23456", "1.235"}, ShownCase{"2", "2"},
                                           ShownCase{"e", "2.718"},
                                           ShownCase{"-9999.999", "-9999.999"}));

// The echo lists the layers left on the screen, oldest first, which is why a case can have more
// than one.
struct EchoCase {
    const char* keys;
    std::vector<const char*> echo;  // what stands above the line, drawn over each other
    const char* stored;             // the text Escape then stores into c5; null: refused
    friend std::ostream& operator<<(std::ostream& out, const EchoCase& c) { return out << c.keys; }
};

class TypedText : public EditorSession, public ::testing::WithParamInterface<EchoCase> {};

TEST_P(TypedText, IsEchoedSmall21PixelsAboveTheLineAtTheField) {
    const EchoCase& c = GetParam();
    // No arrow follows the text, so Escape alone has to store or refuse it, and the last screen
    // still shows the typing.
    const auto result = SaveSession(std::string("d") + c.keys + "<Esc>");
    const auto screens = GraphicsScreens(result);
    ASSERT_FALSE(screens.empty());

    ReferencePage page;
    const auto places = page.Line(40, LineY(1), StandardLine(1, "F(x) = "), kWhite, 1, kYellow);
    page.Colour(kYellow);
    for (const char* text : c.echo) {
        // Each layer starts again at the field's left edge, so later texts overprint earlier ones
        // as they do on the screen.
        page.Move(places[0].x, LineY(1) - 21);
        page.SmallText(text);
    }
    EXPECT_TRUE(SameRows(screens.back()->image, page.Image(), LineY(1) - 28, LineY(1) + 14));

    FunctionSet expected = StartSet();
    if (c.stored != nullptr) Slot(expected, kF, 1).coef[5] = Parsed(c.stored);
    EXPECT_TRUE(SavedIs(expected));
}

// A leading point gains a zero, and a plus sign is echoed but isn't part of the number. Letters
// and signs that don't belong are ignored, yet a comma is taken and makes the whole text fail.
// Backspace on an empty text does nothing, and after 12 it leaves no trace of the 2. In the long
// case the 20 characters kept end with the first 1, so the value stored is 0.000000000000000001.
INSTANTIATE_TEST_SUITE_P(
    Keys, TypedText,
    ::testing::Values(EchoCase{".", {"0."}, nullptr}, EchoCase{".5", {"0.5"}, "0.5"},
                      EchoCase{"-.", {"-0."}, nullptr}, EchoCase{"-.5", {"-0.5"}, "-0.5"},
                      // The echo is not cleared: "0." stands over the "+" typed first.
                      EchoCase{"+.", {"+", "0."}, nullptr}, EchoCase{"+.25", {"+", "0.25"}, "0.25"},
                      EchoCase{"1,5", {"1,5"}, nullptr},
                      // 25 characters: 20 are kept, 10 shown.
                      EchoCase{"0.00000000000000000123456", {"0.00000000"}, "0.000000000000000001"},
                      EchoCase{"12<Backspace>4", {"14"}, "14"},
                      EchoCase{"<Backspace>1", {"1"}, "1"},
                      EchoCase{"9<Backspace><Backspace>7", {"7"}, "7"},
                      EchoCase{"1u*( !2<Tab><F1><Home>3", {"123"}, "123"},
                      EchoCase{"E", {"e"}, "e"}));

TEST_F(EditorSession, AMoveWithNothingTypedStoresNothingAndShowsNoTryAgain) {
    // Right reaches the exponent and Down selects form 2. Left and Up have nowhere to go from the
    // first field of form 1, so form and instruction stay as they were.
    const struct {
        const char* key;
        int form;
        const char* prompt;
    } cases[] = {{"<Right>", 1, kFraction},
                 {"<Left>", 1, kNumber},
                 {"<Up>", 1, kNumber},
                 {"<Down>", 2, kNumber}};
    for (const auto& c : cases) {
        const auto result = SaveSession(std::string("d") + c.key + "<Esc>");
        const auto screens = GraphicsScreens(result);
        ASSERT_FALSE(screens.empty());
        EXPECT_TRUE(SameRows(screens.back()->image, PromptPage(c.prompt, false), kPromptY - 28,
                             kPromptY + 14))
            << c.key;
        // Only the selected form may differ from the starting set; a coefficient overwritten by
        // the empty text would show up here.
        FunctionSet expected = StartSet();
        expected.fForm = static_cast<std::int16_t>(c.form);
        EXPECT_TRUE(SavedIs(expected)) << c.key;
    }
}

}  // namespace
