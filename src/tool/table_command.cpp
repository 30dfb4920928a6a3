#include "tool/private/table_command.hpp"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "tool/private/call_line.hpp"
#include "tool/private/function_values.hpp"

namespace tool {
namespace {

// B counts as on the grid when it is this close to a row, in steps: well
// above the rounding of (B - A) / S for a million rows, far below a step.
constexpr double kOnTheGrid = 1e-9;
// Fixed decimals only while the grid's numbers stay well inside a double's
// precision; beyond, x is shown in full.
constexpr int kMostDecimals = 15;
constexpr double kLargestFixed = 1e15;

struct TableCall {
    std::string setFile;
    std::optional<std::string> from;
    std::optional<std::string> to;
    std::optional<std::string> step;
    bool csv = false;
    ValueFormat value;
};

// A --digits or --decimals step.
template <const char* kOption>
Outcome<> TakeValueFormat(TableCall& call, const std::string& value) {
    Outcome<ValueFormat> format = ReadValueFormat(kOption, value, call.value);
    if (!format) return format.Reason();
    call.value = *format;
    return Done{};
}

constexpr char kDigits[] = "--digits";
constexpr char kDecimals[] = "--decimals";

constexpr CallOption<TableCall> kOptions[] = {
    {"--from", true, TakeValue<TableCall, &TableCall::from>},
    {"--to", true, TakeValue<TableCall, &TableCall::to>},
    {"--step", true, TakeValue<TableCall, &TableCall::step>},
    {kDigits, true, TakeValueFormat<kDigits>},
    {kDecimals, true, TakeValueFormat<kDecimals>},
    {"--csv", false, TakeFlag<TableCall, &TableCall::csv>},
};

// The call, or why it is wrong (one line).
Outcome<TableCall> ReadCall(const std::vector<std::string>& args) {
    Outcome<TableCall> call = ReadCallLine(args, kOptions, TakeTheSetFile<TableCall>);
    if (!call) return call;
    if (call->setFile.empty()) return FailedBecause("no function file");
    if (!call->from || !call->to || !call->step) {
        return FailedBecause("--from, --to and --step are all needed");
    }
    return call;
}

// The decimal places a plain decimal text shows (digits after the point, less
// a power of ten), or nothing for other spellings (hexadecimal, inf, nan).
std::optional<int> DecimalsOf(const std::string& text) {
    std::size_t at = 0;
    auto digitsFrom = [&](std::size_t& position) {
        const std::size_t start = position;
        while (position < text.size() && std::isdigit(static_cast<unsigned char>(text[position])))
            ++position;
        return position - start;
    };
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const std::size_t whole = digitsFrom(at);
    std::size_t fraction = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        fraction = digitsFrom(at);
    }
    if (whole + fraction == 0) return std::nullopt;
    long exponent = 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        bool negative = false;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
        const std::size_t start = at;
        if (digitsFrom(at) == 0) return std::nullopt;
        // A long exponent only says "far too many decimals" or "none".
        for (std::size_t i = start; i < at; ++i) {
            exponent = std::min(exponent * 10 + (text[i] - '0'), 1000000L);
        }
        if (negative) exponent = -exponent;
    }
    if (at != text.size()) return std::nullopt;
    return static_cast<int>(std::clamp<long>(static_cast<long>(fraction) - exponent, 0, 1000000));
}

// Without fixed decimals every x is in scientific notation, so that a column
// never mixes 1e+14 with 100000000000000.5.
std::string ScientificText(double x) {
    char text[40];
    const auto result = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific);
    return std::string(text, result.ptr);
}

// A + k * S, where k * S alone may overflow though the sum does not.
double RowX(double from, double step, long k) {
    const double x = from + static_cast<double>(k) * step;
    if (std::isfinite(x)) return x;
    return 2 * (from / 2 + static_cast<double>(k) * (step / 2));
}

// The x of a row as it is printed: A + k * S, never a sum of steps, rounded
// to the decimals of A and S so that 0.1 * 3 shows as 0.3.
std::string XText(double from, double step, long k, std::optional<int> decimals) {
    const double x = RowX(from, step, k);
    if (!decimals) return ScientificText(x);
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", *decimals, x);
    std::string shown = text;
    // A row at zero is 0, not -0 from a rounding just below it.
    if (shown[0] == '-' && std::strtod(text, nullptr) == 0.0) shown.erase(0, 1);
    return shown;
}

}  // namespace

int TableCommand(const std::vector<std::string>& args, SetReader readSet) {
    auto wrong = [](const std::string& why) {
        std::cerr << "zqtool: table: " << why << "\n";
        return kWrongCall;
    };
    const Outcome<TableCall> read = ReadCall(args);
    if (!read) return wrong(read.Reason().why);
    const TableCall& call = *read;

    double bounds[3];
    const std::pair<const char*, const std::string*> given[3] = {
        {"--from", &*call.from}, {"--to", &*call.to}, {"--step", &*call.step}};
    for (int i = 0; i < 3; ++i) {
        const auto number = NumberOf(*given[i].second);
        if (!number || !std::isfinite(*number)) {
            return wrong(std::string(given[i].first) + " " + *given[i].second + ": not a number");
        }
        bounds[i] = *number;
    }
    const double from = bounds[0];
    const double to = bounds[1];
    const double step = bounds[2];
    if (step == 0) return wrong("--step " + *call.step + ": a step of zero never reaches --to");
    // Rows k = 0..last with A + k * S not past B; B itself when it lies on
    // the grid, as it does within a billionth of a step of A. Each bound over
    // the step, so that a span beyond the largest double still counts.
    double steps = (to - from) / step;
    if (!std::isfinite(steps)) steps = to / step - from / step;
    if (std::fabs(steps) <= kOnTheGrid) steps = 0;
    // A quotient, not a product: a product of tiny numbers is zero.
    if (steps < 0) {
        return wrong("--step " + *call.step + ": goes away from --to " + *call.to +
                     " (the step's sign is that of --to less --from)");
    }
    if (!(steps + kOnTheGrid < static_cast<double>(kMostTableRows))) {
        return wrong("from " + *call.from + " to " + *call.to + " by " + *call.step +
                     " gives more than a million rows");
    }
    const long last = static_cast<long>(std::floor(steps + kOnTheGrid));

    std::optional<int> decimals;
    const auto fromDecimals = DecimalsOf(*call.from);
    const auto stepDecimals = DecimalsOf(*call.step);
    if (fromDecimals && stepDecimals) {
        const int wanted = std::max(*fromDecimals, *stepDecimals);
        const double largest = std::max(std::fabs(from), std::fabs(RowX(from, step, last)));
        if (wanted <= kMostDecimals && largest * std::pow(10.0, wanted) < kLargestFixed)
            decimals = wanted;
    }

    const Outcome<model::FunctionSet> set = readSet(call.setFile);
    if (!set) return FileFailed(set.Reason());

    RowFormat format;
    format.value = call.value;
    if (call.csv) {
        format.separator = ',';
        format.undefinedText = "";
    }
    const char separator = format.separator;
    std::cout << 'x' << separator << "F(x)" << separator << "G(x)" << separator << "H(x)\n";
    int firstError = 0;
    for (long k = 0; k <= last && std::cout.good(); ++k) {
        const std::string xText = XText(from, step, k, decimals);
        // The values are those of the x shown, as eval gives them for it.
        errno = 0;
        WriteRow(std::cout, xText, ValuesAt(*NumberOf(xText), *set), format);
        if (!std::cout.good()) firstError = errno;
    }
    return Reported(OutputWritten(std::cout, firstError));
}

}  // namespace tool
