/*
 * Turns the arguments of one call into a checked request, reads the sets and the calibration it
 * names, draws each plot and writes a single output file. The options fill a RenderCall one by
 * one, and the rules between them are mostly checked after the last, when the whole call is known.
 * The picture is built whole in memory, from pixels for PNG or from recorded shapes for SVG and
 * PDF, before the output is replaced. Failures are sorted on the way: a wrong call is told apart
 * from a file that cannot be read or written.
 */
#include "tool/private/render_command.hpp"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdint>
#include <iostream>
#include <span>
#include <utility>

#include "graphics/standard_frame.hpp"
#include "host/palette_png.hpp"
#include "model/calibration_record.hpp"
#include "platform/drawing_recorder.hpp"
#include "tool/finished_plot.hpp"
#include "tool/output_file.hpp"
#include "tool/private/cairo_library.hpp"
#include "tool/private/call_line.hpp"
#include "tool/private/caption_text.hpp"
#include "tool/private/paper_palette.hpp"
#include "tool/private/plot_picture.hpp"
#include "tool/private/record_file.hpp"
#include "tool/private/vector_picture.hpp"
#include "tool/private/word_layer.hpp"
#include "tool/private/worksheet.hpp"

namespace tool {
namespace {

// ReadScale takes a single digit, so a limit above 9 would need another way of reading it; its
// message also spells the limit out.
constexpr int kLargestScale = 8;

enum class OutputFormat { Png, Svg, Pdf };

// What the arguments ask for. The optionals tell an option left out from one given with its
// default value, which CheckCall needs: --scale 2 with a PDF is refused, though 2 is what a PNG
// gets without the option.
struct RenderCall {
    std::vector<std::string> setFiles;
    std::vector<char> letters;  // each file's plots, in this order
    char mode = 0;              // 'R' or 'P' in place of the set's own; 0 keeps it
    std::string calibrationFile;
    bool raw = false;
    bool paper = false;
    std::optional<int> scale;
    std::optional<PaperSize> page;
    std::optional<std::string> title;
    std::string output;
    OutputFormat format = OutputFormat::Png;
};

// Each valid --plot adds a letter and none is dropped as a duplicate, so L given twice on a page
// is drawn twice and counts twice towards the sheet's limit.
Outcome<> ReadLetter(RenderCall& call, const std::string& value) {
    const Outcome<char> letter = PlotLetterOf(value);
    if (!letter) return letter.Reason();
    call.letters.push_back(*letter);
    return Done{};
}

Outcome<> ReadPage(RenderCall& call, const std::string& value) {
    if (value == "a4" || value == "A4") {
        call.page = PaperSize::A4;
    } else if (value == "letter") {
        call.page = PaperSize::Letter;
    } else {
        return FailedBecause("--page " + value + ": a4 or letter");
    }
    return Done{};
}

// The mode is a template argument so that both options fit the table as plain functions. Repeating
// one option changes nothing; the two together are refused whichever comes first.
template <char kMode>
Outcome<> ReadMode(RenderCall& call, const std::string&) {
    if (call.mode != 0 && call.mode != kMode) return FailedBecause("--polar and --rect together");
    call.mode = kMode;
    return Done{};
}

Outcome<> ReadScale(RenderCall& call, const std::string& value) {
    // One character from '1' to '8', so "0", "9", "10" and "02" are refused; "3" gives '3' - '0' =
    // 3.
    if (value.size() == 1 && value[0] >= '1' && value[0] <= '0' + kLargestScale) {
        call.scale = value[0] - '0';
        return Done{};
    }
    return FailedBecause("--scale " + value + ": not a whole number from 1 to 8");
}

Outcome<> ReadTitle(RenderCall& call, const std::string& value) {
    call.title = value;
    const Outcome<> printable = CheckPrintable(value);
    if (!printable) return FailedBecause("--title: " + printable.Reason().why);
    return Done{};
}

constexpr CallOption<RenderCall> kOptions[] = {
    {"--plot", true, ReadLetter},
    {"--polar", false, ReadMode<'P'>},
    {"--rect", false, ReadMode<'R'>},
    {"--calibration", true, TakeValue<RenderCall, &RenderCall::calibrationFile>},
    {"--raw", false, TakeFlag<RenderCall, &RenderCall::raw>},
    {"--paper", false, TakeFlag<RenderCall, &RenderCall::paper>},
    {"--scale", true, ReadScale},
    {"--page", true, ReadPage},
    {"--title", true, ReadTitle},
    {"-o", true, TakeValue<RenderCall, &RenderCall::output>},
};

// The format an output's name asks for, or why it asks for none.
Outcome<OutputFormat> FormatOf(const std::string& output) {
    if (EndsWith(output, ".png")) return OutputFormat::Png;
    if (EndsWith(output, ".svg")) return OutputFormat::Svg;
    if (EndsWith(output, ".pdf")) return OutputFormat::Pdf;
    return FailedBecause(output + ": the output ends in .png, .svg or .pdf");
}

// What the options leave to be checked together: the call, its format set,
// or why it is wrong.
Outcome<RenderCall> CheckCall(RenderCall call) {
    // Past these checks there is at least one file and one letter, hence at least one plot, which
    // PictureBytes relies on when it takes plots.front().
    if (call.setFiles.empty()) return FailedBecause("no function file");
    if (call.letters.empty()) return FailedBecause("no plot: --plot L, M, N or O");
    if (call.output.empty()) return FailedBecause("no output: -o OUT.png, OUT.svg or OUT.pdf");
    const Outcome<OutputFormat> format = FormatOf(call.output);
    if (!format) return format.Reason();
    call.format = *format;
    if (call.format != OutputFormat::Png && (call.raw || call.scale)) {
        return FailedBecause("--raw and --scale are for PNG output");
    }
    // The check above leaves --raw with PNG output alone, so here it is tested just against the
    // options that would change the screen's picture.
    if (call.raw && (call.scale || call.paper))
        return FailedBecause("--raw is the screen's own picture: no --scale or --paper");
    if (call.page && call.format == OutputFormat::Png) {
        return FailedBecause("--page is for PDF and SVG output");
    }
    // A page is by now sure to mean SVG or PDF, so a title, which needs a page, cannot reach a PNG
    // either.
    if (call.title && !call.page) return FailedBecause("--title is for a --page");
    if (!call.page && call.setFiles.size() > 1) {
        return FailedBecause("one function file only (" + call.setFiles[0] + ", " +
                             call.setFiles[1] + ") but on a --page");
    }
    if (!call.page && call.letters.size() > 1) {
        return FailedBecause("one --plot only but on a --page");
    }
    // Every file is drawn with every letter: 12 files with 4 letters make 48 plots and pass, 13
    // files with 4 make 52 and are refused.
    if (call.setFiles.size() * call.letters.size() > static_cast<std::size_t>(kMostSheetPlots)) {
        return FailedBecause(std::to_string(call.setFiles.size() * call.letters.size()) +
                             " plots: a sheet takes at most " + std::to_string(kMostSheetPlots));
    }
    return call;
}

Outcome<> TakeSetFile(RenderCall& call, const std::string& word) {
    call.setFiles.push_back(word);
    return Done{};
}

// The call, or why it is wrong (one line).
Outcome<RenderCall> ReadCall(const std::vector<std::string>& args) {
    Outcome<RenderCall> call = ReadCallLine(args, kOptions, TakeSetFile);
    if (!call) return call;
    return CheckCall(std::move(*call));
}

Outcome<model::CalibrationRecord> ReadCalibration(const std::string& name) {
    const auto bytes = ReadRecordFile(name, model::kCalibrationRecordSize, "calibration file",
                                      "a calibration record (144 bytes)");
    if (!bytes) return bytes.Reason();
    // The span has a fixed extent, so its length must be exactly the record's size; a successful
    // ReadRecordFile returns just that many bytes, even from a longer file.
    return model::DecodeCalibrationRecord(
        std::span<const std::uint8_t, model::kCalibrationRecordSize>(bytes->data(), bytes->size()));
}

// The file's name as the sheet shows it.
std::string BaseName(const std::string& path) {
    // Keeps what follows the last slash, "sets/A.ZQN" giving "A.ZQN"; a path without a slash is
    // taken whole.
    const std::size_t slash = path.find_last_of('/');
    return ShownName(slash == std::string::npos ? path : path.substr(slash + 1));
}

// Whether the title can be drawn: not with characters no installed face has.
Outcome<> CheckDrawable(const std::string& title) {
    const std::vector<char32_t> missing = MissingCharacters(title, CAIRO_FONT_WEIGHT_BOLD);
    if (missing.empty()) return Done{};
    std::string named;
    for (const char32_t c : missing) named += (named.empty() ? "" : ", ") + CharacterName(c);
    return FailedBecause("--title: no installed font draws " + named);
}

// A drawn plot with what its label and its shape depend on. The mode is the set's after any
// --polar or --rect, since RowHeight chooses by it.
struct Plot {
    std::string setFile;
    char letter = 0;
    char mode = 'R';
    FinishedPlot drawn;
};

std::string LabelOf(const Plot& plot) { return BaseName(plot.setFile) + ", plot " + plot.letter; }

// On paper and in vectors the polar grid's circles are round: a world unit
// is as long down as across. A calibration given rules, on the screen's 4:3,
// as do rectangular plots.
double RowHeight(const RenderCall& call, const Plot& plot,
                 const model::CalibrationRecord& calibration) {
    // Either condition is enough: a given calibration keeps 480 / 350, about 1.371 units a row,
    // even for a polar plot. Polar plots on the default calibration go on to the height that makes
    // circles round.
    if (!call.calibrationFile.empty() || plot.mode != 'P')
        return kPictureHeight / platform::kScreenHeight;
    return RoundRowHeight(model::ToDouble(calibration.unitPixelsX),
                          model::ToDouble(calibration.unitPixelsY));
}

// The screen's own picture as the snapshot's bytes.
PictureFile RawPicture(const FinishedPlot& plot) {
    // The encoder asks for rows by number and gets pointers into the plot's own pixels: row 2
    // starts at pixel 2 * 640 = 1280. The plot must therefore stay alive until the call returns.
    std::optional<std::string> png = host::PalettePngBytes(
        platform::kScreenWidth, platform::kScreenHeight, platform::kPalette,
        host::PngEffort::Fastest,
        [&plot](int y) { return plot.picture.data() + y * platform::kScreenWidth; });
    if (!png) return FailedBecause("the PNG could not be encoded");
    return std::move(*png);
}

// The file, or why the call cannot be drawn so (as WorksheetFile).
Outcome<PictureFile> PictureBytes(const RenderCall& call, const std::vector<Plot>& plots,
                                  const model::CalibrationRecord& calibration) {
    // Without a page CheckCall lets through one file and one letter, so the first plot is the sole
    // one; the page branch below goes through them all.
    const FinishedPlot& plot = plots.front().drawn;
    const Ink ink = call.paper ? Ink::Paper : Ink::Screen;
    switch (call.format) {
        case OutputFormat::Png:
            if (call.raw) return RawPicture(plot);
            // In the screen's colours the row height stays at BlockPicture's default of 480 / 350,
            // also for polar plots; the paper picture below takes it from RowHeight. Without
            // --scale both use blocks 2 pixels wide, a picture 1280 pixels across.
            if (!call.paper)
                return BlockPicture(plot.picture, platform::kPalette, call.scale.value_or(2));
            return BlockPicture(plot.picture, PaperPalette(), call.scale.value_or(2),
                                RowHeight(call, plots.front(), calibration));
        case OutputFormat::Svg:
        case OutputFormat::Pdf: break;
    }
    const VectorFormat format = call.format == OutputFormat::Svg ? VectorFormat::Svg
                                                                 : VectorFormat::Pdf;
    if (!call.page) {
        return VectorPicture(PictureOfPlot(plot, ink, RowHeight(call, plots.front(), calibration)),
                             format, LabelOf(plots.front()));
    }
    Sheet sheet;
    sheet.paper = *call.page;
    sheet.title = call.title.value_or("");
    std::string files;
    for (const std::string& file : call.setFiles)
        files += (files.empty() ? "" : ", ") + BaseName(file);
    sheet.footer = files + " - drawn by zqtool";
    for (const Plot& each : plots) {
        sheet.plots.push_back(
            {LabelOf(each), PictureOfPlot(each.drawn, ink, RowHeight(call, each, calibration))});
    }
    // The document's title falls back to the file names when no --title is given, whereas the
    // title printed on the sheet stays empty and is left out.
    return WorksheetFile(std::move(sheet), format, call.title.value_or(files));
}

// Serves both the arguments found wrong at the start and a picture refused at the end as the
// call's fault, so both give the same exit code.
int WrongRender(const platform::Failure& failure) {
    std::cerr << "zqtool: render: " << failure.why << "\n";
    return kWrongCall;
}

}  // namespace

int RenderCommand(const std::vector<std::string>& args, SetReader readSet) {
    const Outcome<RenderCall> read = ReadCall(args);
    if (!read) return WrongRender(read.Reason());
    const RenderCall& call = *read;
    if (call.title) {
        // Asked once the options agree with each other but before any file is read, so an
        // undrawable title is reported ahead of a missing file.
        if (const Outcome<> drawable = CheckDrawable(*call.title); !drawable) {
            ReleaseCairoCaches();
            return WrongRender(drawable.Reason());
        }
    }
    std::vector<model::FunctionSet> sets;
    for (const std::string& file : call.setFiles) {
        Outcome<model::FunctionSet> set = readSet(file);
        if (!set) return FileFailed(set.Reason());
        // Changed in the copy held here, before it is stored, so that the drawing and the mode
        // kept in each Plot, which RowHeight reads, agree.
        if (call.mode != 0) set->coordMode = call.mode;
        sets.push_back(*set);
    }
    model::CalibrationRecord calibration{};
    if (call.calibrationFile.empty()) {
        // 639 and 349 are the last column and row of the 640 x 350 screen, counted from 0.
        graphics::SetDefaultCalibration(calibration, 639, 349);
    } else {
        const Outcome<model::CalibrationRecord> given = ReadCalibration(call.calibrationFile);
        if (!given) return FileFailed(given.Reason());
        calibration = *given;
    }
    // Refused before the plot is drawn: nothing is made in vain.
    if (const Outcome<> replaceable = CheckReplaceable(call.output); !replaceable) {
        return CannotWrite(call.output, replaceable.Reason());
    }
    // A PNG is made from the plot's pixels alone; the vector formats need the shapes, so these are
    // recorded for them.
    const Shapes shapes = call.format == OutputFormat::Png ? Shapes::NotRecorded : Shapes::Recorded;
    std::vector<Plot> plots;
    Faces faces;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        for (const char letter : call.letters) {
            // Each run is handed the faces the run before it returned, across letters and files
            // alike; the first starts with an empty Faces.
            PlotRun run = DrawFinishedPlot(calibration, letter, sets[i], shapes, faces);
            faces = run.faces;
            // A run without a plot ends the command at once, before the output is touched. Its
            // exit code is passed on, except that 0 becomes a file failure, so that a call which
            // wrote nothing does not report success.
            if (!run.plot) return run.exitCode == 0 ? kFileFailure : run.exitCode;
            plots.push_back({call.setFiles[i], letter, sets[i].coordMode, std::move(*run.plot)});
        }
    }
    // A file-size limit is then a failed write, like a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    const Outcome<PictureFile> made = PictureBytes(call, plots, calibration);
    // Two layers of outcome: the outer one fails when the call asks for something that cannot be
    // made, such as an SVG sheet of more than one page, and ends as a wrong call. The inner one,
    // tested next, fails when the making itself does, and ends as an output that cannot be
    // written.
    if (!made) return WrongRender(made.Reason());
    // One message for every way the drawing fails: what failed inside it is
    // no help to the user.
    if (!*made) return CannotWrite(call.output, FailedBecause("the picture could not be made"));
    // The first dereference takes the picture out of the call's outcome, the second its bytes;
    // both were tested above, as they must be.
    const Outcome<> written = ReplaceOutputFile(call.output, **made);
    if (!written) return CannotWrite(call.output, written.Reason());
    return 0;
}

}  // namespace tool
