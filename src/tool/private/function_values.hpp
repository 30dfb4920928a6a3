#pragma once
// What eval and table print for an x: F(x), G(x) and H(x) of the set, each as
// a decimal or as the word for no value. One code path, so a table's row and
// eval's line for the same x text always agree.
#include <optional>
#include <ostream>
#include <string>

#include "model/evaluation.hpp"
#include "model/function_set.hpp"

namespace tool {

// Enough significant digits that a decimal reads back as the same double.
constexpr int kRoundTripDigits = 17;

// The whole text as a decimal (strtod's syntax), or nothing.
std::optional<double> NumberOf(const std::string& text);

// The value with the given significant digits (%.*g), or undefinedText.
std::string ValueText(const model::Value& value, int digits, const std::string& undefinedText);

struct FunctionValues {
    model::Value f;
    model::Value g;
    model::Value h;
};

FunctionValues ValuesAt(double x, const model::FunctionSet& set);

struct RowFormat {
    char separator = '\t';
    std::string undefinedText = "undefined";
    int digits = kRoundTripDigits;
};

// "X<sep>F<sep>G<sep>H\n", with X as given.
void WriteRow(std::ostream& out, const std::string& xText, const FunctionValues& values,
              const RowFormat& format);

// Standard output took everything written to it; otherwise one line on
// standard error. Output that went nowhere is not a success.
bool OutputWritten(std::ostream& out);

}  // namespace tool
