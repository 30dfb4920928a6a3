/*
 * Lists the roots, minima, maxima and meeting points of one plot's curves, as sentences or as CSV.
 * PointsCommand checks the call before it reads the function file, maps the set's window onto a
 * frame, has the points found there and hands them to one of two writers. Results go to standard
 * output and complaints to standard error, so redirected CSV holds nothing but its rows.
 */
#include "tool/private/points_command.hpp"

#include <cctype>
#include <charconv>
#include <iostream>
#include <optional>

#include "graphics/standard_frame.hpp"
#include "model/number_text.hpp"
#include "model/real48.hpp"
#include "plot/plot_screen.hpp"
#include "plot/points_of_interest.hpp"
#include "tool/private/call_line.hpp"
#include "tool/private/function_values.hpp"

namespace tool {
namespace {

// An empty setFile and a zero letter mean "not given"; ReadCall refuses both, so later code can
// count on the two being set.
struct PointsCall {
    std::string setFile;
    char letter = 0;
    bool csv = false;
};

constexpr CallOption<PointsCall> kOptions[] = {
    {"--plot", true, TakeThePlotLetter<PointsCall>},
    {"--csv", false, TakeFlag<PointsCall, &PointsCall::csv>},
};

// The call, or why it is wrong (one line).
Outcome<PointsCall> ReadCall(const std::vector<std::string>& args) {
    return WithFileAndPlot(ReadCallLine(args, kOptions, TakeTheSetFile<PointsCall>));
}

// The shortest decimal that reads back as x, for a spreadsheet.
std::string ExactText(double x) {
    // The longest double in this form takes 24 characters, so the buffer cannot run out and the
    // result's error needs no look. No ending zero is written, hence the string is built up to
    // result.ptr.
    char text[40];
    const auto result = std::to_chars(text, text + sizeof text, x);
    return std::string(text, result.ptr);
}

void WriteText(const plot::PointsOfInterest& found, const PointsCall& call,
               const model::FunctionSet& set) {
    const std::string plotName = std::string("Plot ") + call.letter + " of " + call.setFile;
    // A polar plot or a missing window returns early, so that an empty list is not reported as a
    // window without points.
    if (found.listing == plot::InterestListing::Polar) {
        std::cout << plotName
                  << " is a polar plot: points of interest are listed for rectangular plots "
                     "only.\n";
        return;
    }
    if (found.listing == plot::InterestListing::NoWindow) {
        std::cout << plotName << " has no x window (from " << model::NumberToText(set.xMin)
                  << " to " << model::NumberToText(set.xMax) << "): no points of interest.\n";
        return;
    }
    std::cout << plotName << ", x from " << model::NumberToText(set.xMin) << " to "
              << model::NumberToText(set.xMax) << ":\n";
    for (const plot::PointOfInterest& p : found.points)
        std::cout << "  " << plot::PointSentence(p) << '\n';
    const std::size_t count = found.points.size();
    if (count == 0) {
        std::cout << "No roots, minima, maxima or meeting points in the window.\n";
    } else if (found.cut) {
        // When the list was cut, count is the number kept, not the number that exist.
        std::cout << "More than " << count << " points of interest; the first " << count
                  << " in order of x are listed.\n";
    } else {
        std::cout << count << (count == 1 ? " point" : " points") << " of interest.\n";
    }
}

// The header is written even when there are no points. The numbers use a decimal point whatever
// the locale, so they cannot bring in a stray comma.
void WriteCsv(const plot::PointsOfInterest& found) {
    std::cout << "kind,curve,x,y\n";
    for (const plot::PointOfInterest& p : found.points) {
        std::cout << plot::KindName(p.kind) << ',' << plot::CurveName(p.curve) << ','
                  << ExactText(p.x) << ',' << ExactText(p.y) << '\n';
    }
}

}  // namespace

int PointsCommand(const std::vector<std::string>& args, SetReader readSet) {
    const Outcome<PointsCall> read = ReadCall(args);
    if (!read) {
        std::cerr << "zqtool: points: " << read.Reason().why << "\n";
        return kWrongCall;
    }
    const PointsCall& call = *read;
    const auto set = readSet(call.setFile);
    if (!set) return FileFailed(set.Reason());
    // The plot's frame on the standard calibration: it sets only how densely
    // the window is sampled, a pixel column at least.
    model::CalibrationRecord frame{};
    graphics::SetDefaultCalibration(frame, 639, 349);
    graphics::ResetStandardFrame(frame);
    plot::SetRectWindow(frame, model::ToDouble(set->xMin), model::ToDouble(set->yMin),
                        model::ToDouble(set->xMax), model::ToDouble(set->yMax));
    // PlotItemOf's result is used unchecked: the letter came through PlotLetterOf, which gives
    // only L, M, N or O.
    const plot::PointsOfInterest found = plot::FindPointsOfInterest(
        frame, *set, plot::CurvesOf(*plot::PlotItemOf(call.letter)));
    if (call.csv) {
        WriteCsv(found);
        // Standard output has just the header then, so the reason is told on standard error; the
        // exit code is not changed by it.
        if (found.listing == plot::InterestListing::Polar) {
            std::cerr << "zqtool: points: plot " << call.letter << " is polar: none are listed\n";
        }
    } else {
        WriteText(found, call, *set);
    }
    // The exit code depends on the output having been written, so a full disk is reported as a
    // failure.
    return Reported(OutputWritten(std::cout));
}

}  // namespace tool
