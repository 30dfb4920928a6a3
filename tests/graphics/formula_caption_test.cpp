// Formula captions: which pieces are written, at which size and height.
// Each case compares the caption's pixels with those of the expected
// pieces drawn one after another.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "graphics/formula_caption.hpp"
#include "model/function_set.hpp"
#include "platform/graphics_drawing.hpp"
#include "platform/graphics_text.hpp"
#include "support/graphics_fixture.hpp"

namespace {

using model::ToReal48;
constexpr model::Function kF = model::Function::F;
constexpr model::Function kG = model::Function::G;

// Normal and Small write their text at the pen. Up and Down carry none and only move the pen,
// which stays there until the opposite piece moves it back, so each raise or drop needs its
// partner. A logarithm's base is kDown, the base, kUp.
enum class Piece { Normal, Small, Up, Down };
struct Token {
    Piece piece;
    std::string text;
};
Token N(std::string text) { return {Piece::Normal, std::move(text)}; }
Token S(std::string text) { return {Piece::Small, std::move(text)}; }
const Token kUp{Piece::Up, ""};
const Token kDown{Piece::Down, ""};

// Each function's caption in its curve's colour: F yellow, G light blue, H light magenta.
int CaptionColour(model::Function which) {
    // Written out here instead of being asked of the graphics code, so a caption drawn in another
    // colour fails the pixel comparison. H falls under default.
    switch (which) {
        case model::Function::F: return 14;
        case model::Function::G: return 9;
        default: return 13;
    }
}

// A null change leaves the standard values as they are. The expected pieces must be split just as
// the caption splits them, spaces included, because size and spacing decide the pixels.
struct CaptionCase {
    const char* name;
    std::function<void(model::FunctionSet&)> change;
    model::Function which;
    std::vector<Token> expected;
    // Lets gtest show a failing case by its name; without it gtest would print the raw bytes of
    // the struct.
    friend std::ostream& operator<<(std::ostream& out, const CaptionCase& c) {
        return out << c.name;
    }
};

// Sets power k of one form to the fraction num/den, so a whole power needs den 1. Forms go by
// number here: 1 polynomial, 2 product, 3 trig, 4 exponential, 5 logarithm. What a given k stands
// for differs from form to form.
void Exponent(model::FunctionSet& set, model::Function which, int form, int k, double num,
              double den) {
    // This has to be a reference: with a copy of the slot the new power would never reach the set.
    model::FormSlot& slot = model::SlotOf(model::DefinitionOf(set, which), form);
    slot.expNum[k] = ToReal48(num);
    slot.expDen[k] = ToReal48(den);
}
// Sets coefficient k of one form, numbered as for Exponent. The value goes through ToReal48, so
// the caption is made from the stored six-byte number and not from the double.
void Coefficient(model::FunctionSet& set, model::Function which, int form, int k, double value) {
    model::SlotOf(model::DefinitionOf(set, which), form).coef[k] = ToReal48(value);
}

// Draws a caption and its expected pieces through the same Draw, which returns each picture by
// value, so the second drawing cannot alter the first.
class Caption : public testing_support::GraphicsTest,
                public ::testing::WithParamInterface<CaptionCase> {
protected:
    platform::Image Draw(const std::function<void()>& draw) {
        // The page start and the pen position are the same for both drawings, so differing pixels
        // point to the pieces and not to the setup. The 15 given here is the colour the test
        // expects to find again after the caption.
        graphics::BeginFormulaPage(frame, style, 15);
        platform::MoveTo(40, 100);
        draw();
        return Display().pages[1];
    }
    // Shared by Draw and the functions handed to it: the page start receives frame and style
    // first, then the caption or the expected pieces are drawn with the same two.
    model::CalibrationRecord frame{};
    graphics::TextStyle style;
};

TEST_P(Caption, WritesTheExpectedPieces) {
    const CaptionCase& c = GetParam();
    model::FunctionSet set{};
    // Each case states only how it departs from the standard set, so changing a standard value
    // also changes what many of the cases below expect.
    model::SetStandardValues(set);
    // The Standard cases of F and G have no change, and calling an empty std::function would
    // throw.
    if (c.change) c.change(set);
    const platform::Image actual = Draw(
        [&] { graphics::DrawFormulaCaption(frame, style, c.which, set); });
    // Has to be checked before the expected pieces are drawn, since that drawing sets the colour
    // itself.
    EXPECT_EQ(platform::GetColor(), 15);  // the caller's colour comes back
    const int colour = CaptionColour(c.which);
    const platform::Image expected = Draw([&] {
        platform::SetColor(colour);
        // The colour goes into the style as well as into the current colour, because
        // ApplyTextStyle and DrawSmallText are handed the style.
        style.colour = static_cast<std::int16_t>(colour);
        graphics::ApplyTextStyle(frame, style);
        for (const Token& token : c.expected) {
            switch (token.piece) {
                case Piece::Normal: platform::OutText(token.text); break;
                case Piece::Small: graphics::DrawSmallText(frame, style, token.text); break;
                // y grows downwards, so raising subtracts kRaise and lowering adds it.
                case Piece::Up: platform::MoveRel(0, -graphics::kRaise); break;
                case Piece::Down: platform::MoveRel(0, graphics::kRaise); break;
            }
        }
    });
    // Two blank pages would compare as equal, so the caption must first be seen to have lit some
    // pixels.
    int lit = 0;
    for (auto p : actual) lit += p != 0;
    EXPECT_GT(lit, 20);
    // Compared inside EXPECT_TRUE so that a failure gives the case's name and not a dump of pixel
    // values.
    EXPECT_TRUE(actual == expected) << c.name;
}

// clang-format off
const std::vector<CaptionCase> kCases = {
    {"StandardF", nullptr, kF,
     {N("F(x) = "), S("-0.25"), N("x"), kUp, S("2"), kDown, N(" + "), S("-0.5"), N("x"), N(" + "),
      S("1")}},
    {"StandardG", nullptr, kG,
     {N("G(x) = "), N("("), N("x"), N(" + "), S("2"), N(")"), N(" "), N("("), S("3"), N("x"),
      N(" + "), S("4"), N(")"), N(" "), N("("), S("5"), N("x"), N(")"), N(" ")}},
    {"StandardTrig", [](model::FunctionSet& s) { s.fForm = model::TrigForm; }, kF,
     {N("F(x) = "), N("sin"), N(" "), N("x")}},
    {"StandardExponential", [](model::FunctionSet& s) { s.fForm = model::ExponentialForm; }, kF,
     {N("F(x) = "), S(" "), N("e"), kUp, N("x"), kDown}},
    {"StandardLogarithm", [](model::FunctionSet& s) { s.fForm = model::LogarithmicForm; }, kF,
     {N("F(x) = "), N("log"), kDown, N("e"), kUp, N("x")}},
    {"PolynomialAllZero",
     [](model::FunctionSet& s) {
         // With all six coefficients zero the caption still writes one small 0 after the equals
         // sign.
         for (int k = 0; k <= 5; ++k) Coefficient(s, kF, 1, k, 0);
     },
     kF, {N("F(x) = "), S("0")}},
    {"PolynomialPowerZero", [](model::FunctionSet& s) { Exponent(s, kF, 1, 0, 0, 1); }, kF,
     {N("F(x) = "), S("1")}},
    {"PolynomialOuterPower",
     [](model::FunctionSet& s) {
         // Power 0 of the polynomial applies to the whole sum and puts braces round it. With
         // coefficients 4 and 5 cleared only the standard constant 1 is left, giving {1}^3/2.
         Exponent(s, kF, 1, 0, 3, 2);
         Coefficient(s, kF, 1, 4, 0);
         Coefficient(s, kF, 1, 5, 0);
     },
     kF, {N("F(x) = "), N("{"), S("1"), N("}"), kUp, S("3"), N("/"), S("2"), kDown}},
    {"PolynomialTinyCoefficientIsWritten",
     [](model::FunctionSet& s) {
         for (int k = 0; k <= 5; ++k) Coefficient(s, kF, 1, k, 0);
         // Its text rounds to 0, but the number itself is not zero, so the term stays and reads
         // 0x. The product form goes by the text instead.
         Coefficient(s, kF, 1, 2, 0.00001);
     },
     kF, {N("F(x) = "), S("0"), N("x")}},
    {"ProductWithAZeroFactor",
     [](model::FunctionSet& s) {
         // Coefficients 3 and 4 make up the second factor, 3x + 4. With both zero the whole
         // product is written as 0, in normal size and in one piece with the G(x).
         Coefficient(s, kG, 2, 3, 0);
         Coefficient(s, kG, 2, 4, 0);
     },
     kG, {N("G(x) = 0")}},
    {"ProductTinyCoefficientsCountAsZeroByText",
     [](model::FunctionSet& s) {
         // Both terms of the first factor have the text 0 and are left out, but the factor is not
         // taken for zero: its empty parentheses stay and the other factors are still written.
         Coefficient(s, kG, 2, 1, 0.00001);
         Coefficient(s, kG, 2, 2, 0.00002);
     },
     kG,
     {N("G(x) = "), N("("), N(")"), N(" "), N("("), S("3"), N("x"), N(" + "), S("4"), N(")"),
      N(" "), N("("), S("5"), N("x"), N(")"), N(" ")}},
    {"ProductOuterPowerZero", [](model::FunctionSet& s) { Exponent(s, kG, 2, 7, 0, 1); }, kG,
     {N("G(x) = 1")}},
    {"ProductFactorPowers",
     [](model::FunctionSet& s) {
         Exponent(s, kG, 2, 2, 2, 2);  // 2/2 is 1: not written
         // Powers 2, 4 and 6 belong to the three factors and 7 to the whole product. A denominator
         // of 1 is not written, so 3/1 reads 3, while -1/2 keeps its slash.
         Exponent(s, kG, 2, 4, 3, 1);
         Exponent(s, kG, 2, 6, 0, 1);  // the third factor is left out
         Exponent(s, kG, 2, 7, -1, 2);
     },
     kG,
     {N("G(x) = "), N("{"), N("("), N("x"), N(" + "), S("2"), N(")"), N(" "), N("("), S("3"),
      N("x"), N(" + "), S("4"), N(")"), kUp, S("3"), kDown, N(" "), N("}"), kUp, S("-1"), N("/"),
      S("2"), kDown}},
    {"CotangentOfAZeroArgumentIsZero",
     [](model::FunctionSet& s) {
         s.fForm = model::TrigForm;
         AssignText(s.fTrigName, "ctn");
         // Coefficient 1 is the constant added in front. It is not written either: the caption is
         // 0, not 2.
         Coefficient(s, kF, 3, 1, 2);
         Coefficient(s, kF, 3, 3, 0);
     },
     kF, {N("F(x) = "), S("0")}},
    {"CosineOfAZeroArgumentKeepsItsTerm",
     [](model::FunctionSet& s) {
         s.fForm = model::TrigForm;
         AssignText(s.fTrigName, "cos");
         // Only the argument becomes 0 here; the function's name stays, and a lone 0 gets no
         // parentheses.
         Coefficient(s, kF, 3, 3, 0);
     },
     kF, {N("F(x) = "), N("cos"), N(" "), S("0")}},
    {"TrigWithEverything",
     [](model::FunctionSet& s) {
         s.gForm = model::TrigForm;
         AssignText(s.gTrigName, "tan");
         // The result reads {1.5 + -2 tan^2(3x^1/2 + 0.5)}^3. Coefficients 1 and 2 are the
         // constant and factor outside the function, 3 and 4 those inside it; powers 1, 2 and 3 go
         // to the function, to x and to the whole.
         Coefficient(s, kG, 3, 1, 1.5);
         Coefficient(s, kG, 3, 2, -2);
         Coefficient(s, kG, 3, 3, 3);
         Coefficient(s, kG, 3, 4, 0.5);
         Exponent(s, kG, 3, 1, 2, 1);
         Exponent(s, kG, 3, 2, 1, 2);
         Exponent(s, kG, 3, 3, 3, 1);
     },
     kG,
     {N("G(x) = "), N("{"), S("1.5"), N(" + "), S("-2 "), N("tan"), kUp, S("2"), kDown, N("("),
      S("3"), N("x"), kUp, S("1"), N("/"), S("2"), kDown, N(" + "), S("0.5"), N(")"), N("}"),
      kUp, S("3"), kDown}},
    {"ExponentialWithABaseAndAZeroArgument",
     [](model::FunctionSet& s) {
         s.fForm = model::ExponentialForm;
         // Coefficient 0 is the base and 3 the factor of x. Ten to the power 0 is written as its
         // value, 1.
         Coefficient(s, kF, 4, 0, 10);
         Coefficient(s, kF, 4, 3, 0);
     },
     kF, {N("F(x) = "), S("1")}},
    {"ExponentialWithABase",
     [](model::FunctionSet& s) {
         s.fForm = model::ExponentialForm;
         Coefficient(s, kF, 4, 0, 10);
         Coefficient(s, kF, 4, 1, 4);
         Coefficient(s, kF, 4, 2, 3);
         // A negative constant keeps its plus sign in front, so the exponent reads (x + -1).
         Coefficient(s, kF, 4, 4, -1);
     },
     kF,
     {N("F(x) = "), S("4"), N(" + "), S("3"), S(" "), S("10"), kUp, N("("), N("x"), N(" + "),
      S("-1"), N(")"), kDown}},
    {"LogarithmOfOneIsZero",
     [](model::FunctionSet& s) {
         s.fForm = model::LogarithmicForm;
         // The argument becomes 0x + 1, which is 1, and its logarithm is written as 0.
         Coefficient(s, kF, 5, 3, 0);
         Coefficient(s, kF, 5, 4, 1);
     },
     kF, {N("F(x) = "), S("0")}},
    {"LogarithmWithABase",
     [](model::FunctionSet& s) {
         s.fForm = model::LogarithmicForm;
         Coefficient(s, kF, 5, 0, 2);
         Coefficient(s, kF, 5, 2, 0.5);
         // For a logarithm the power of the whole is number 2, where the polynomial has 0, the
         // product 7 and trig 3.
         Exponent(s, kF, 5, 2, 2, 1);
     },
     kF,
     {N("F(x) = "), N("{"), S("0.5"), S(" "), N("log"), kDown, S("2"), kUp, N("x"), N("}"), kUp,
      S("2"), kDown}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Forms, Caption, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CaptionCase>& info) {
                             // gtest needs these names unique and free of spaces and punctuation.
                             // CaptionText looks cases up by them too.
                             return std::string(info.param.name);
                         });

// The same captions as text, for a screen reader: what is drawn raised
// follows "^", what is lowered "_".
TEST(CaptionText, ReadsAsTheDrawnCaption) {
    // The double space before e comes from two pieces, the one ending the F(x) = part and a small
    // space. After a logarithm's base the text has a space that the drawing does not have.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"StandardF", "F(x) = -0.25x^2 + -0.5x + 1"},
        {"StandardG", "G(x) = (x + 2) (3x + 4) (5x)"},
        {"StandardTrig", "F(x) = sin x"},
        {"StandardExponential", "F(x) =  e^x"},
        {"StandardLogarithm", "F(x) = log_e x"},
        {"PolynomialAllZero", "F(x) = 0"},
        {"LogarithmOfOneIsZero", "F(x) = 0"},
        {"LogarithmWithABase", "F(x) = {0.5 log_2 x}^2"},
    };
    for (const auto& [name, text] : expected) {
        const auto found = std::find_if(kCases.begin(), kCases.end(),
                                        [&](const CaptionCase& c) { return c.name == name; });
        // Stops here if a case was renamed in kCases, before found is dereferenced.
        ASSERT_NE(found, kCases.end()) << name;
        model::FunctionSet set{};
        model::SetStandardValues(set);
        if (found->change) found->change(set);
        EXPECT_EQ(graphics::FormulaCaptionText(found->which, set), text) << name;
    }
    model::FunctionSet set{};
    model::SetStandardValues(set);
    // No case above covers H. Its caption names the combination and does not write out the
    // formulas of F and G.
    set.hCombination = model::HFOfG;
    EXPECT_EQ(graphics::FormulaCaptionText(model::Function::H, set), "H(x) = F(G(x))");
}

}  // namespace
