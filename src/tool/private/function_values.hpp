#pragma once
// What eval and table print for an x: F(x), G(x) and H(x) of the set, each as
// a decimal or as the word for no value. One code path, so a table's row and
// eval's line for the same x text always agree.
#include <ostream>
#include <string>

#include "model/evaluation.hpp"
#include "model/function_set.hpp"
#include "platform/outcome.hpp"

namespace tool {

// Enough significant digits that a decimal reads back as the same double.
constexpr int kRoundTripDigits = 17;

// How a value is printed: the fewest significant digits that read back as
// the same six-byte real (by default), a number of significant digits, or a
// fixed number of decimals.
enum class Notation { Shortest, Significant, Decimals };
struct ValueFormat {
    Notation notation = Notation::Shortest;
    int count = 0;  // digits or decimals
};

// The whole text as a decimal (strtod's syntax), or why not ("not a number").
platform::Outcome<double> NumberOf(const std::string& text);

// The format "--digits N" (1 to 17) or "--decimals N" (0 to 15) asks for,
// given the one asked for so far, or why it is wrong (one line).
platform::Outcome<ValueFormat> ReadValueFormat(const std::string& option, const std::string& value,
                                               const ValueFormat& sofar);

// The value as the format says, or undefinedText. Fixed decimals give way
// to the shortest form beyond 10^15, past a double's precision.
std::string ValueText(const model::Value& value, const ValueFormat& format,
                      const std::string& undefinedText);

struct FunctionValues {
    model::Value f;
    model::Value g;
    model::Value h;
};

FunctionValues ValuesAt(double x, const model::FunctionSet& set);

struct RowFormat {
    char separator = '\t';
    std::string undefinedText = "undefined";
    ValueFormat value;
};

// "X<sep>F<sep>G<sep>H\n", with X as given.
void WriteRow(std::ostream& out, const std::string& xText, const FunctionValues& values,
              const RowFormat& format);

// Whether standard output took everything written to it; the reason names
// the error of the first write that failed, when it is known. Output that
// went nowhere is not a success.
platform::Outcome<> OutputWritten(std::ostream& out, int firstError = 0);

}  // namespace tool
