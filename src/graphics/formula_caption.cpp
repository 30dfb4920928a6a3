/*
 * Turns a function's form and constants into a readable formula, either drawn on the graphics page
 * or collected as plain text. Both ways go through WriteCaption, which picks one routine per form;
 * these write through a Caption, whose members choose between drawing and appending, so the
 * simplifying rules exist once. The drawn way depends on the current position, which each piece of
 * text moves along. The rest prepares the drawing state these captions need and clears the band
 * behind them.
 */
#include "graphics/formula_caption.hpp"

#include <limits>
#include <string>

#include "graphics/function_colour.hpp"
#include "graphics/graphics_session.hpp"
#include "graphics/standard_frame.hpp"
#include "model/number_text.hpp"
#include "platform/graphics_drawing.hpp"
#include "platform/graphics_library.hpp"
#include "platform/graphics_text.hpp"

namespace graphics {
namespace {

using model::NumberToText;
using model::ToDouble;

// What one caption needs: where it draws, and the slot it shows. With
// plain set it writes the caption there as text instead of drawing it: a
// raised part after "^", a lowered one after "_".
struct Caption {
    // The references must outlive the caption. The style is not const because small text scales it
    // for a moment and then scales it back.
    const model::CalibrationRecord& frame;
    TextStyle& style;
    const model::FunctionSet& set;
    model::Function which;
    const model::FormSlot& slot;
    // Setting plain requires raised as well, since RaiseBy reads through it whenever plain is set.
    std::string* plain = nullptr;
    int* raised = nullptr;  // with plain: how far the text stands raised

    // Tests on this text go by how a constant is written, tests on Value by the number itself; the
    // forms differ in which they use.
    std::string Text(int k) const { return NumberToText(slot.coef[k]); }
    double Value(int k) const { return ToDouble(slot.coef[k]); }
    double P(int k) const { return ExponentValue(slot, k); }

    void Out(std::string_view text) const {
        if (plain != nullptr) {
            *plain += text;
        } else {
            platform::OutText(text);
        }
    }
    // The plain text is cut to 10 characters as DrawSmallText cuts the drawn one, so both show the
    // same digits.
    void Small(std::string_view text) const {
        if (plain != nullptr) {
            *plain += text.substr(0, 10);
        } else {
            DrawSmallText(frame, style, text);
        }
    }
    void Variable() const { Out(std::string(1, slot.varLetter)); }
    void Exponent(int k) const {
        if (plain == nullptr) {
            DrawExponent(frame, style, set, which, k);
            return;
        }
        // 2/2 writes nothing, 3/1 writes "^3" and 1/2 writes "^1/2".
        if (ExponentValue(slot, k) == 1) return;
        *plain += "^" + NumberToText(slot.expNum[k]).substr(0, 10);
        if (ToDouble(slot.expDen[k]) != 1)
            *plain += "/" + NumberToText(slot.expDen[k]).substr(0, 10);
    }
    void RaiseBy(int pixels) const {
        if (plain == nullptr) {
            // Screen y grows downwards, so raising subtracts.
            platform::MoveTo(platform::GetX(), platform::GetY() - pixels);
            return;
        }
        // A mark is written only when leaving the base line. An exponent's +7 writes "^" and its
        // -7 nothing; a logarithm's -7 writes "_" and its +7 a space. Each move must therefore be
        // matched by its opposite.
        if (*raised == 0) *plain += pixels > 0 ? "^" : "_";
        // Read before the sum changes it, as afterwards the direction of the return is lost.
        const bool wasLowered = *raised < 0;
        *raised += pixels;
        // A logarithm's base, lowered, stands apart from its argument.
        if (*raised == 0 && wasLowered) *plain += " ";
    }
};

std::string TrigNameOf(const model::FunctionSet& set, model::Function which) {
    return model::TextOf(which == model::Function::F ? set.fTrigName : set.gTrigName);
}

// The base of forms 4 and 5: "e" for the standard base.
std::string BaseText(const Caption& c) {
    const std::string text = c.Text(0);
    return text == "2.718" ? "e" : text;
}

// The letter e has the size of the variable, while a base in digits is small like the other
// constants.
void DrawBase(const Caption& c) {
    const std::string base = BaseText(c);
    if (base == "e") {
        c.Out(base);
    } else {
        c.Small(base);
    }
}

// Braces and the outer exponent P around a body, unless P is 1.
template <typename Body>
void WithOuterExponent(const Caption& c, int outer, Body body) {
    // An exponent of 2 turns the body into "{body}^2". An undefined exponent also differs from 1,
    // so it keeps its braces and is shown.
    const bool braces = c.P(outer) != 1;
    if (braces) c.Out("{");
    body();
    if (braces) {
        c.Out("}");
        c.Exponent(outer);
    }
}

// The sum of c_k x^p_k for k from 5 down to 1, then c0. Terms follow the slot's order and not the
// size of their exponents.
void PolynomialCaption(const Caption& c) {
    bool zero = true;
    for (int k = 0; k <= 5; ++k) zero = zero && c.Value(k) == 0;
    if (zero) c.Small("0");
    if (c.P(0) == 0) {
        if (!zero) c.Small("1");
        return;
    }
    WithOuterExponent(c, 0, [&] {
        int count = 0;
        for (int k = 5; k >= 1; --k) {
            if (c.Value(k) == 0) continue;
            if (count > 0) c.Out(" + ");
            // A coefficient of 1 is left out before the variable, but must be written when the
            // exponent is 0, as the variable is then missing. With c5 = 1, p5 = 3, c2 = 4, p2 = 0
            // and c0 = -2 the result is "x^3 + 4 + -2".
            if (!(c.Value(k) == 1 && c.P(k) != 0)) c.Small(c.Text(k));
            if (c.P(k) != 0) {
                c.Variable();
                c.Exponent(k);
            }
            ++count;
        }
        if (c.Value(0) != 0) {
            if (count > 0) c.Out(" + ");
            c.Small(c.Text(0));
        }
    });
}

// Factor j is (a x^e1 + b)^e2, with a and e1 at 2j+1, b and e2 at 2j+2. For a = 2, e1 = 1, b = 3,
// e2 = 2 it writes "(2x + 3)^2" and a space that parts it from the next factor.
void ProductFactor(const Caption& c, int j) {
    const std::string a = c.Text(2 * j + 1), b = c.Text(2 * j + 2);
    const double e1 = c.P(2 * j + 1), e2 = c.P(2 * j + 2);
    // The parentheses may go only if e2 is 1 as well; otherwise the outer exponent would run into
    // that of the variable.
    const bool paren = !(a == "1" && b == "0" && e2 == 1);
    if (paren) c.Out("(");
    if (a != "0") {
        if (!(a == "1" && e1 != 0)) c.Small(a);
        if (e1 != 0) {
            c.Variable();
            c.Exponent(2 * j + 1);
        }
    }
    if (a != "0" && b != "0") c.Out(" + ");
    if (b != "0") c.Small(b);
    if (paren) c.Out(")");
    if (e2 != 1) c.Exponent(2 * j + 2);
    c.Out(" ");
}

void ProductCaption(const Caption& c, const std::string& label) {
    bool zero = false;
    // One factor with both constants 0 makes the whole product 0, and that is decided before the
    // outer exponent is looked at.
    for (int j = 0; j <= 2; ++j)
        zero = zero || (c.Value(2 * j + 1) == 0 && c.Value(2 * j + 2) == 0);
    if (zero || c.P(7) == 0) {
        c.Out(label + (zero ? "0" : "1"));
        return;
    }
    c.Out(label);
    WithOuterExponent(c, 7, [&] {
        for (int j = 0; j <= 2; ++j) {
            // A factor raised to 0 is 1 and is left out.
            if (c.P(2 * j + 2) != 0) ProductFactor(c, j);
        }
    });
}

// (c3 x^p_k + c4), its parentheses left out when it is plain x.
void LinearArgument(const Caption& c, int k) {
    const std::string a = c.Text(3), b = c.Text(4);
    const double e = c.P(k);
    const bool paren = !(a == "1" && b == "0");
    if (paren) c.Out("(");
    if (a != "0") {
        if (!(a == "1" && e != 0)) c.Small(a);
        if (e != 0) {
            c.Variable();
            c.Exponent(k);
        }
    }
    if (a != "0" && b != "0") c.Out(" + ");
    if (b != "0") c.Small(b);
    if (paren) c.Out(")");
}

// The three decisions every caption of forms 3 to 5 makes first.
bool StopsAtZeroOrOne(const Caption& c, bool zero, int outer) {
    if (zero) {
        c.Small("0");
        return true;
    }
    if (c.P(outer) == 0) {
        c.Small("1");
        return true;
    }
    return false;
}

// Writes c1 + c2 t^p1 (c3 x^p2 + c4), the whole raised to p3. With c1 = 1, c2 = 2, sin, c3 = 1, c4
// = 0 and all exponents 1 it gives "1 + 2 sin x".
void TrigCaption(const Caption& c) {
    const std::string t = TrigNameOf(c.set, c.which);
    const bool argumentZero = c.Text(3) == "0" && c.Text(4) == "0";
    const bool zero1 = c.Text(1) == "0";
    // The cosine keeps its term at a zero argument, because cos 0 is 1 and not 0.
    const bool zero2 = c.Text(2) == "0" || (t != "cos" && argumentZero);
    const bool zero = (zero1 && zero2) || (t == "ctn" && argumentZero);
    if (StopsAtZeroOrOne(c, zero, 3)) return;
    WithOuterExponent(c, 3, [&] {
        if (!zero1) c.Small(c.Text(1));
        if (zero2) return;
        if (!zero1) c.Out(" + ");
        if (c.Text(2) != "1") c.Small(c.Text(2) + " ");
        c.Out(t);
        c.Exponent(1);
        // Without an exponent after it, the name needs a space to stand apart from the argument.
        if (c.P(1) == 1) c.Out(" ");
        if (t == "cos" && argumentZero) {
            c.Small("0");
        } else {
            LinearArgument(c, 2);
        }
    });
}

// Writes c1 + c2 b^(c3 x^p1 + c4), the whole raised to p2. With c1 = 0, c2 = 3, c3 = 2, c4 = 0 and
// p1 = 1 on the standard base it gives "3 e^(2x)".
void ExponentialCaption(const Caption& c) {
    const bool zero1 = c.Text(1) == "0";
    const bool zero2 = c.Text(2) == "0";
    const bool argumentZero = c.Text(3) == "0" && c.Text(4) == "0";
    if (StopsAtZeroOrOne(c, zero1 && zero2, 2)) return;
    WithOuterExponent(c, 2, [&] {
        if (!zero1) c.Small(c.Text(1));
        if (zero2) return;
        if (!zero1) c.Out(" + ");
        // With a zero exponent the power is 1 and only c2 remains, so here even a c2 of 1 has to
        // be written.
        if (c.Text(2) != "1" || argumentZero) c.Small(c.Text(2));
        if (argumentZero) return;
        c.Small(" ");
        DrawBase(c);
        c.RaiseBy(kRaise);
        LinearArgument(c, 1);
        c.RaiseBy(-kRaise);
    });
}

void LogarithmicCaption(const Caption& c) {
    const std::string c3 = c.Text(3), c4 = c.Text(4);
    const bool zero1 = c.Text(1) == "0";
    // The logarithm of 1 is 0, so the term goes when the argument is 1 throughout, either as 1x^0
    // + 0 or as 0 + 1. A zero argument drops the term too.
    const bool zero2 = c.Text(2) == "0" || (c3 == "1" && c.P(1) == 0 && c4 == "0") ||
                       (c3 == "0" && c4 == "0") || (c3 == "0" && c4 == "1");
    if (StopsAtZeroOrOne(c, zero1 && zero2, 2)) return;
    WithOuterExponent(c, 2, [&] {
        if (!zero1) c.Small(c.Text(1));
        if (zero2) return;
        if (!zero1) c.Out(" + ");
        if (c.Text(2) != "1") {
            c.Small(c.Text(2));
            c.Small(" ");
        }
        c.Out("log");
        // The base is lowered and the height restored before the argument: c2 = 2 and a plain x
        // give "2 log_e x".
        c.RaiseBy(-kRaise);
        DrawBase(c);
        c.RaiseBy(kRaise);
        LinearArgument(c, 1);
    });
}

std::string LabelOf(model::Function which) {
    return which == model::Function::F ? "F(x) = " : "G(x) = ";
}

// The product form writes its own label, so the label must not be written before that branch.
void WriteCaption(const Caption& caption, int form, const std::string& label) {
    if (form == model::ProductForm) {
        ProductCaption(caption, label);
        return;
    }
    caption.Out(label);
    switch (form) {
        case model::PolynomialForm: PolynomialCaption(caption); break;
        case model::TrigForm: TrigCaption(caption); break;
        case model::ExponentialForm: ExponentialCaption(caption); break;
        case model::LogarithmicForm: LogarithmicCaption(caption); break;
        default: break;  // a damaged file's form code: the label alone
    }
}

}  // namespace

std::string FormulaCaptionText(model::Function which, const model::FunctionSet& set) {
    if (which == model::Function::H) return std::string(HCombinationCaption(set.hCombination));
    const int form = model::FormOf(set, which);
    // Placeholders to fill the references; with plain set, no member of Caption draws with them.
    model::CalibrationRecord frame{};
    TextStyle style{};
    std::string text;
    int raised = 0;
    WriteCaption(Caption{frame, style, set, which,
                         model::SlotOf(model::DefinitionOf(set, which), form), &text, &raised},
                 form, LabelOf(which));
    // A product's factors each end in a space.
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

double ExponentValue(const model::FormSlot& slot, int k) {
    const double denominator = ToDouble(slot.expDen[k]);
    // Not a number fails both "== 0" and "== 1", so an exponent such as 2/0 is not simplified away
    // but shown as it stands.
    if (denominator == 0) return std::numeric_limits<double>::quiet_NaN();
    return ToDouble(slot.expNum[k]) / denominator;
}

std::string_view HCombinationCaption(int combination) {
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

void BeginFormulaPage(model::CalibrationRecord& frame, TextStyle& style, std::int16_t colour) {
    BeginDrawingPage(colour);
    SetFormulaDrawing(frame, style, colour);
}

void SetFormulaDrawing(model::CalibrationRecord& frame, TextStyle& style, std::int16_t colour) {
    platform::SetColor(colour);
    platform::SetLineStyle(platform::kSolidLine, 0, platform::kNormalWidth);
    ResetStandardFrame(frame);
    InitTextStyle(style);
    // The fields are set after InitTextStyle and the style applied last, so that the text state
    // takes the final values.
    style.horizJustify = 0;
    style.vertJustify = 1;
    style.font = platform::kSmallFont;
    style.sizeFactor = 1.5;
    style.colour = colour;
    ApplyTextStyle(frame, style);
}

void ClearBand(std::int16_t y) {
    const int maxX = Globals().maxX, maxY = Globals().maxY;
    // A band reaching past an edge of the screen is cut at the edge.
    const int top = std::max(0, y - 28), bottom = std::min(maxY, y + 14);
    if (top <= bottom) {
        platform::SetViewPort(0, top, maxX, bottom, false);
        platform::ClearViewPort();
    }
    platform::SetViewPort(0, 0, maxX, maxY, false);
    platform::MoveTo(0, 0);
}

// A style of 1.5 draws at 1.125 and then returns to 1.5. The second ApplyTextStyle is needed so
// that later full-size text is not drawn small.
void DrawSmallText(const model::CalibrationRecord& frame, TextStyle& style, std::string_view text) {
    style.sizeFactor *= 0.75;
    ApplyTextStyle(frame, style);
    platform::OutText(text.substr(0, 10));
    style.sizeFactor /= 0.75;
    ApplyTextStyle(frame, style);
}

void DrawExponent(const model::CalibrationRecord& frame, TextStyle& style,
                  const model::FunctionSet& set, model::Function which, int k) {
    const model::FormSlot& slot = model::SlotOf(model::DefinitionOf(set, which),
                                                model::FormOf(set, which));
    if (ExponentValue(slot, k) == 1) return;
    platform::MoveRel(0, -kRaise);
    DrawSmallText(frame, style, NumberToText(slot.expNum[k]));
    if (ToDouble(slot.expDen[k]) != 1) {
        platform::OutText("/");
        DrawSmallText(frame, style, NumberToText(slot.expDen[k]));
    }
    // The text has moved the position to the right, so only the height is undone and the caption
    // goes on after the exponent.
    platform::MoveRel(0, kRaise);
}

// The frame and style are copies, so the colour set here does not reach the caller's style; the
// library's own colour is put back at the end.
void DrawFormulaCaption(model::CalibrationRecord frame, TextStyle style, model::Function which,
                        const model::FunctionSet& set, CaptionBand band) {
    if (which != model::Function::F) which = model::Function::G;
    const int form = model::FormOf(set, which);
    const std::string label = LabelOf(which);
    const int colour = FunctionColour(which);
    const int remembered = platform::GetColor();
    platform::SetColor(colour);
    style.colour = static_cast<std::int16_t>(colour);
    ApplyTextStyle(frame, style);
    if (band == CaptionBand::Cleared) {
        // ClearBand moves the position to the corner, so the caption's start is kept across it.
        const int x = platform::GetX(), y = platform::GetY();
        ClearBand(static_cast<std::int16_t>(y));
        platform::MoveTo(x, y);
    }

    WriteCaption(
        Caption{frame, style, set, which, model::SlotOf(model::DefinitionOf(set, which), form)},
        form, label);
    platform::SetColor(remembered);
    style.colour = static_cast<std::int16_t>(remembered);
    ApplyTextStyle(frame, style);
}

}  // namespace graphics
