/*
 * Converts between texts and numbers for the command-line tool and prints rows of F, G and H. A
 * row evaluates nothing itself: ValuesAt computes the three values first, and WriteRow then
 * formats them alike.
 */
#include "tool/private/function_values.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace tool {

std::optional<double> NumberOf(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    // The whole text must be used up: for "1.5x" strtod stops at the x, so the result is nothing
    // and not 1.5.
    if (end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

std::string ValueText(const model::Value& value, int digits, const std::string& undefinedText) {
    // Must come before *value below, since an undefined result holds no number to format.
    if (model::IsUndefined(value)) return undefinedText;
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", digits, *value);
    return text;
}

FunctionValues ValuesAt(double x, const model::FunctionSet& set) {
    return FunctionValues{model::EvaluateFunction(x, set, model::Function::F),
                          model::EvaluateFunction(x, set, model::Function::G),
                          model::EvaluateH(x, set)};
}

void WriteRow(std::ostream& out, const std::string& xText, const FunctionValues& values,
              const RowFormat& format) {
    out << xText << format.separator << ValueText(values.f, format.digits, format.undefinedText)
        << format.separator << ValueText(values.g, format.digits, format.undefinedText)
        << format.separator << ValueText(values.h, format.digits, format.undefinedText) << '\n';
}

bool OutputWritten(std::ostream& out) {
    // Cleared so that an error number left by some earlier call is not reported as the reason this
    // flush failed.
    errno = 0;
    out.flush();
    if (out.good()) return true;
    const int error = errno;
    std::cerr << "zqtool: cannot write the output"
              << (error != 0 ? std::string(": ") + std::strerror(error) : std::string()) << "\n";
    return false;
}

}  // namespace tool
