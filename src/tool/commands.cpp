/*
 * Chooses the command from the first argument and runs it, with the exit code as result. eval and
 * dump are done here: both read the file's function set through ReadSet and print to standard
 * output. The other commands get the arguments after their name, and ReadSet as a function to
 * call, so that all read function files in the same way. Messages and the usage text for a wrong
 * call go to standard error, apart from the results.
 */
#include "tool/commands.hpp"

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <span>
#include <string>
#include <vector>

#include "model/function_set.hpp"
#include "model/number_text.hpp"
#include "tool/private/call_line.hpp"
#include "tool/private/function_values.hpp"
#include "tool/private/listen_command.hpp"
#include "tool/private/points_command.hpp"
#include "tool/private/record_file.hpp"
#include "tool/private/render_command.hpp"
#include "tool/private/table_command.hpp"

namespace {

using platform::Outcome;
using tool::FileFailed;
using tool::kWrongCall;

// Printed both for --help and for a wrong call. The sizes and limits in it are plain text, so they
// must be changed by hand along with the code that sets them.
constexpr const char* kUsage =
    "usage: zqtool eval FILE [--decimals N | --digits N] X...\n"
    "                               F(X), G(X) and H(X), one line per X, each value in\n"
    "                               the fewest digits that read back as it (or as table)\n"
    "       zqtool dump FILE        every field of the function set\n"
    "       zqtool render FILE... --plot L|M|N|O... [--polar|--rect] [--calibration ZQCAL.DAT]\n"
    "                     [--raw] [--scale K] [--paper] [--page a4|letter [--title TEXT]]\n"
    "                     -o OUT.png|OUT.svg|OUT.pdf\n"
    "                               the plot as the plot screen draws it: PNG K times\n"
    "                               640 x 480 (K 1 to 8, 2 by default) or --raw the\n"
    "                               screen's 640 x 350 picture; SVG and PDF as vectors;\n"
    "                               --paper for printing, on white, F solid, G dashed,\n"
    "                               H dotted, with a legend; --page: every --plot of\n"
    "                               every FILE on printable pages, the numbers on the\n"
    "                               axes 2 mm tall (a PDF of as many pages as that\n"
    "                               takes, an SVG of one); --title UTF-8 text\n"
    "       zqtool table FILE --from A --to B --step S [--csv] [--decimals N | --digits N]\n"
    "                               F, G and H at x = A, A + S, A + 2S, ... up to B\n"
    "                               (B included when on the grid); --csv for a\n"
    "                               spreadsheet; each value in the fewest digits that\n"
    "                               read back as it, or N decimals (0 to 15), or N\n"
    "                               significant digits (1 to 17)\n"
    "       zqtool points FILE --plot L|M|N|O [--csv]\n"
    "                               the roots, minima and maxima of the curves the plot\n"
    "                               draws, and where F and G meet (plots N and O), in\n"
    "                               order of x; --csv: kind,curve,x,y (rectangular only)\n"
    "       zqtool listen FILE --plot L|M|N|O -o OUT.wav\n"
    "                               the plot as sound: each curve in turn, left to right\n"
    "                               in 2.5 s, pitch rising with the value, a hiss where\n"
    "                               it is negative, silence where it has none\n"
    "       zqtool --help           this text\n"
    "FILE is a function file (*.ZQN); only its first 2085 bytes are read.\n";

// The set in the file, as the program loads it, or why the file cannot give
// a whole record.
Outcome<model::FunctionSet> ReadSet(const std::string& name) {
    const auto bytes = tool::ReadRecordFile(name, model::kFunctionSetSize, "function file",
                                            "a function set (2085 bytes)");
    if (!bytes) return bytes.Reason();
    // The span has a fixed length, so the bytes must number exactly kFunctionSetSize; that is the
    // size asked of ReadRecordFile above.
    return model::DecodeFunctionSet(
        std::span<const std::uint8_t, model::kFunctionSetSize>(bytes->data(), bytes->size()));
}

int WrongCall() {
    std::cerr << kUsage;
    return kWrongCall;
}

// Checks the whole call before it opens the file: options first, then every X. A mistyped last X
// thus prints no rows at all, and ends as a wrong call even when the file is missing too.
int Evaluate(const std::string& fileName, std::vector<std::string> xTexts) {
    tool::RowFormat format;
    // --digits N or --decimals N before the first x; no number starts with "--".
    while (xTexts.size() >= 2 && xTexts[0].starts_with("--")) {
        const bool known = xTexts[0] == "--digits" || xTexts[0] == "--decimals";
        // The format read so far is handed in, so that a second option is judged together with the
        // first.
        const Outcome<tool::ValueFormat> read = known ? tool::ReadValueFormat(xTexts[0], xTexts[1],
                                                                              format.value)
                                                      : platform::FailedBecause("unknown option " +
                                                                                xTexts[0]);
        if (!read) {
            std::cerr << "zqtool: eval: " << read.Reason().why << "\n";
            return kWrongCall;
        }
        format.value = *read;
        // Drops the option and its value, so that xTexts is left with the X texts alone: "--digits
        // 5 0.5" becomes "0.5". An option after the first X is not looked for and is read as a
        // number.
        xTexts.erase(xTexts.begin(), xTexts.begin() + 2);
    }
    // Reached when the options used up everything, as in "--digits 5" with no X after it.
    if (xTexts.empty()) return WrongCall();
    std::vector<double> xs;
    for (const auto& text : xTexts) {
        const Outcome<double> x = tool::NumberOf(text);
        if (!x) {
            std::cerr << "zqtool: " << text << ": " << x.Reason().why << "\n";
            return kWrongCall;
        }
        xs.push_back(*x);
    }
    const auto set = ReadSet(fileName);
    if (!set) return FileFailed(set.Reason());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        // xs[i] was read from xTexts[i], and the row gets both: the text as typed and the values
        // worked out from the number.
        tool::WriteRow(std::cout, xTexts[i], tool::ValuesAt(xs[i], *set), format);
    }
    // Output to a full disk or a closed pipe may fail only after the rows are written, so the
    // stream's state decides the exit code.
    return tool::Reported(tool::OutputWritten(std::cout));
}

template <typename Format>
std::string Joined(std::size_t count, Format format) {
    std::string text;
    for (std::size_t k = 0; k < count; ++k) {
        if (k > 0) text += ' ';
        text += format(k);
    }
    return text;
}

// Slots are counted from 1, as SlotOf expects, and each line starts with function and slot, such
// as "F.1.coef", so that every line can be found by itself.
void DumpSlots(const model::FunctionDef& def, const char* function) {
    for (int k = 1; k <= model::kFormCount; ++k) {
        const model::FormSlot& slot = model::SlotOf(def, k);
        const std::string prefix = std::string(function) + "." + std::to_string(k) + ".";
        std::cout << prefix << "coef "
                  << Joined(10, [&](std::size_t i) { return model::NumberToText(slot.coef[i]); })
                  << '\n';
        // Each exponent is written as numerator, slash, denominator. Nothing is divided, so a
        // denominator of 0 in the file is shown as it stands.
        std::cout << prefix << "exp " << Joined(10, [&](std::size_t i) {
            return model::NumberToText(slot.expNum[i]) + "/" + model::NumberToText(slot.expDen[i]);
        }) << '\n';
        std::cout << prefix << "label " << model::TextOf(slot.label) << '\n';
        std::cout << prefix << "varLetter " << slot.varLetter << '\n';
        std::cout << prefix << "slotTrigName " << model::TextOf(slot.slotTrigName) << '\n';
    }
}

// The fields of the whole set come first, then the slots of F and those of G; nothing is printed
// when the file cannot be read.
int Dump(const std::string& fileName) {
    const auto set = ReadSet(fileName);
    if (!set) return FileFailed(set.Reason());
    std::cout << "fForm " << set->fForm << '\n'
              << "gForm " << set->gForm << '\n'
              << "hCombination " << set->hCombination << '\n'
              << "fTrigName " << model::TextOf(set->fTrigName) << '\n'
              << "gTrigName " << model::TextOf(set->gTrigName) << '\n'
              << "xMin " << model::NumberToText(set->xMin) << '\n'
              << "xMax " << model::NumberToText(set->xMax) << '\n'
              << "yMin " << model::NumberToText(set->yMin) << '\n'
              << "yMax " << model::NumberToText(set->yMax) << '\n'
              << "pointCount " << set->pointCount << '\n'
              << "coordMode " << set->coordMode << '\n';
    DumpSlots(set->fDef, "F");
    DumpSlots(set->gDef, "G");
    return 0;
}

}  // namespace

// eval and dump match only with enough or exactly the right number of arguments, so "eval FILE"
// without an X falls through to the usage text. The other four match by name alone and judge their
// arguments themselves. --help counts only when it stands alone.
int tool::RunCommand(const std::vector<std::string>& args) {
    if (args.size() == 1 && args[0] == "--help") {
        std::cout << kUsage;
        return 0;
    }
    if (args.size() >= 3 && args[0] == "eval") {
        return Evaluate(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
    }
    if (args.size() == 2 && args[0] == "dump") {
        return Dump(args[1]);
    }
    if (!args.empty() && args[0] == "table") {
        return tool::TableCommand(std::vector<std::string>(args.begin() + 1, args.end()), ReadSet);
    }
    if (!args.empty() && args[0] == "points") {
        return tool::PointsCommand(std::vector<std::string>(args.begin() + 1, args.end()), ReadSet);
    }
    if (!args.empty() && args[0] == "listen") {
        return tool::ListenCommand(std::vector<std::string>(args.begin() + 1, args.end()), ReadSet);
    }
    if (!args.empty() && args[0] == "render") {
        return tool::RenderCommand(std::vector<std::string>(args.begin() + 1, args.end()), ReadSet);
    }
    return WrongCall();
}
