/*
 * Turns typed text into numbers and formats, and writes the values of F, G and H as rows of text.
 * ReadValueFormat takes one option at a time along with the format built so far, so a clash
 * between two options shows at the second. WriteRow passes the three values of ValuesAt to
 * ValueText, which falls back on the shortest six-byte form where no other notation applies.
 * OutputWritten belongs after the last row, since a stream may hold rows back until it is flushed.
 */
#include "tool/private/function_values.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/real48.hpp"

namespace tool {

platform::Outcome<double> NumberOf(const std::string& text) {
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    // An empty text needs its own test: strtod then stops at the start, which is also the end.
    // Comparing with the full size turns down trailing characters, as in "12x".
    if (text.empty() || end != text.c_str() + text.size()) {
        return platform::FailedBecause("not a number");
    }
    return value;
}

namespace {

// Beyond 10^15 a number is shown with its power of ten.
constexpr int kLargestPlain = 15;

// The fewest significant digits whose decimal reads back as the same
// six-byte real, as a typed number does.
std::string ShortestSixByte(double value) {
    char text[40];
    int digits = 1;
    // When no shorter text matches, the loop ends with digits at kRoundTripDigits, and the last
    // print below uses that many.
    for (; digits < kRoundTripDigits; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (model::NearestSixByte(std::strtod(text, nullptr)) == model::NearestSixByte(value))
            break;
    }
    // A whole number below 10^15 reads as one (420, not 4.2e+02): as many
    // digits as its whole part has, which read back as it all the more.
    const char* power = std::strchr(text, 'e');
    const int exponent = power != nullptr ? std::atoi(power + 1) : 0;
    // For 420 the loop stops at two digits with 4.2e+02; the exponent 2 is not below 2, so digits
    // becomes 3 and %g prints 420. 10^15 has exponent 15 and stays 1e+15.
    if (exponent >= digits && exponent < kLargestPlain) digits = exponent + 1;
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return text;
}

// A whole number from low to high, or nothing.
std::optional<int> CountOf(const std::string& text, int low, int high) {
    // Two characters at most keep stoi from overflowing, and digits alone rule out signs and
    // spaces; 07 counts as 7.
    if (text.empty() || text.size() > 2 || !std::all_of(text.begin(), text.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        })) {
        return std::nullopt;
    }
    const int count = std::stoi(text);
    if (count < low || count > high) return std::nullopt;
    return count;
}

constexpr int kMostDecimals = 15;

}  // namespace

platform::Outcome<ValueFormat> ReadValueFormat(const std::string& option, const std::string& value,
                                               const ValueFormat& sofar) {
    const bool digits = option == "--digits";
    const auto count = digits ? CountOf(value, 1, kRoundTripDigits)
                              : CountOf(value, 0, kMostDecimals);
    if (!count) {
        return platform::FailedBecause(option + " " + value + ": not a whole number from " +
                                       (digits ? "1 to 17" : "0 to 15"));
    }
    const Notation notation = digits ? Notation::Significant : Notation::Decimals;
    // Shortest in sofar means that neither option has been read. The same option given again
    // passes, and its later count wins.
    if (sofar.notation != Notation::Shortest && sofar.notation != notation)
        return platform::FailedBecause("--digits and --decimals together");
    return ValueFormat{notation, *count};
}

std::string ValueText(const model::Value& value, const ValueFormat& format,
                      const std::string& undefinedText) {
    if (model::IsUndefined(value)) return undefinedText;
    char text[64];
    switch (format.notation) {
        case Notation::Shortest: break;
        case Notation::Significant:
            std::snprintf(text, sizeof text, "%.*g", format.count, *value);
            return text;
        case Notation::Decimals: {
            const double magnitude = std::fabs(*value);
            // Below 10^15 the sign, whole part, point and 15 decimals fit in text. The negated
            // test also sends a NaN to the shortest form.
            if (!(magnitude < 1e15)) break;
            std::snprintf(text, sizeof text, "%.*f", format.count, *value);
            std::string shown = text;
            // A value that rounds to zero is 0, not -0.
            if (shown[0] == '-' && std::strtod(text, nullptr) == 0.0) shown.erase(0, 1);
            return shown;
        }
    }
    return ShortestSixByte(*value);
}

FunctionValues ValuesAt(double x, const model::FunctionSet& set) {
    return FunctionValues{model::EvaluateFunction(x, set, model::Function::F),
                          model::EvaluateFunction(x, set, model::Function::G),
                          model::EvaluateH(x, set)};
}

void WriteRow(std::ostream& out, const std::string& xText, const FunctionValues& values,
              const RowFormat& format) {
    out << xText << format.separator << ValueText(values.f, format.value, format.undefinedText)
        << format.separator << ValueText(values.g, format.value, format.undefinedText)
        << format.separator << ValueText(values.h, format.value, format.undefinedText) << '\n';
}

platform::Outcome<> OutputWritten(std::ostream& out, int firstError) {
    // Cleared so that an older error is not blamed on this flush. A stream that failed earlier
    // stays failed, and the caller's firstError, when not 0, then gives the reason ahead of errno.
    errno = 0;
    out.flush();
    if (out.good()) return platform::Done{};
    const int error = firstError != 0 ? firstError : errno;
    return platform::Failure{
        "cannot write the output" +
            (error != 0 ? std::string(": ") + std::strerror(error) : std::string()),
        error};
}

}  // namespace tool
