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

constexpr int kLargestScale = 8;

enum class OutputFormat { Png, Svg, Pdf };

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

std::string ReadLetter(RenderCall& call, const std::string& value) {
    const std::optional<char> letter = PlotLetterOf(value);
    if (!letter) return UnknownPlotLetter(value);
    call.letters.push_back(*letter);
    return "";
}

std::string ReadPage(RenderCall& call, const std::string& value) {
    if (value == "a4" || value == "A4") {
        call.page = PaperSize::A4;
    } else if (value == "letter") {
        call.page = PaperSize::Letter;
    } else {
        return "--page " + value + ": a4 or letter";
    }
    return "";
}

std::string ReadMode(RenderCall& call, char mode) {
    if (call.mode != 0 && call.mode != mode) return "--polar and --rect together";
    call.mode = mode;
    return "";
}

std::string ReadScale(RenderCall& call, const std::string& value) {
    if (value.size() == 1 && value[0] >= '1' && value[0] <= '0' + kLargestScale) {
        call.scale = value[0] - '0';
        return "";
    }
    return "--scale " + value + ": not a whole number from 1 to 8";
}

constexpr CallOption<RenderCall> kOptions[] = {
    {"--plot", true, ReadLetter},
    {"--polar", false, [](RenderCall& call, const std::string&) { return ReadMode(call, 'P'); }},
    {"--rect", false, [](RenderCall& call, const std::string&) { return ReadMode(call, 'R'); }},
    {"--calibration", true,
     [](RenderCall& call, const std::string& value) {
         call.calibrationFile = value;
         return std::string();
     }},
    {"--raw", false,
     [](RenderCall& call, const std::string&) {
         call.raw = true;
         return std::string();
     }},
    {"--paper", false,
     [](RenderCall& call, const std::string&) {
         call.paper = true;
         return std::string();
     }},
    {"--scale", true, ReadScale},
    {"--page", true, ReadPage},
    {"--title", true,
     [](RenderCall& call, const std::string& value) {
         call.title = value;
         const std::string why = WhyNotPrintable(value);
         return why.empty() ? why : "--title: " + why;
     }},
    {"-o", true,
     [](RenderCall& call, const std::string& value) {
         call.output = value;
         return std::string();
     }},
};

// What the options leave to be checked together; why the call is wrong, or nothing.
std::string CheckCall(RenderCall& call) {
    if (call.setFiles.empty()) return "no function file";
    if (call.letters.empty()) return "no plot: --plot L, M, N or O";
    if (call.output.empty()) return "no output: -o OUT.png, OUT.svg or OUT.pdf";
    if (EndsWith(call.output, ".png")) {
        call.format = OutputFormat::Png;
    } else if (EndsWith(call.output, ".svg")) {
        call.format = OutputFormat::Svg;
    } else if (EndsWith(call.output, ".pdf")) {
        call.format = OutputFormat::Pdf;
    } else {
        return call.output + ": the output ends in .png, .svg or .pdf";
    }
    if (call.format != OutputFormat::Png && (call.raw || call.scale)) {
        return "--raw and --scale are for PNG output";
    }
    if (call.raw && (call.scale || call.paper))
        return "--raw is the screen's own picture: no --scale or --paper";
    if (call.page && call.format == OutputFormat::Png) return "--page is for PDF and SVG output";
    if (call.title && !call.page) return "--title is for a --page";
    if (!call.page && call.setFiles.size() > 1) {
        return "one function file only (" + call.setFiles[0] + ", " + call.setFiles[1] +
               ") but on a --page";
    }
    if (!call.page && call.letters.size() > 1) return "one --plot only but on a --page";
    if (call.setFiles.size() * call.letters.size() > static_cast<std::size_t>(kMostSheetPlots)) {
        return std::to_string(call.setFiles.size() * call.letters.size()) +
               " plots: a sheet takes at most " + std::to_string(kMostSheetPlots);
    }
    return "";
}

// The call, or why it is wrong (one line).
std::string ReadCall(const std::vector<std::string>& args, RenderCall& call) {
    const auto takeFile = [](RenderCall& read, const std::string& word) {
        read.setFiles.push_back(word);
        return std::string();
    };
    if (std::string wrong = ReadCallLine(args, kOptions, call, +takeFile); !wrong.empty())
        return wrong;
    return CheckCall(call);
}

std::optional<model::CalibrationRecord> ReadCalibration(const std::string& name) {
    const auto bytes = ReadRecordFile(name, model::kCalibrationRecordSize, "calibration file",
                                      "a calibration record (144 bytes)");
    if (!bytes) return std::nullopt;
    return model::DecodeCalibrationRecord(
        std::span<const std::uint8_t, model::kCalibrationRecordSize>(bytes->data(), bytes->size()));
}

// The file's name as the sheet shows it.
std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return ShownName(slash == std::string::npos ? path : path.substr(slash + 1));
}

// Why the title cannot be drawn: the characters no installed face has.
std::string UndrawnTitle(const std::string& title) {
    const std::vector<char32_t> missing = MissingCharacters(title, CAIRO_FONT_WEIGHT_BOLD);
    if (missing.empty()) return "";
    std::string named;
    for (const char32_t c : missing) named += (named.empty() ? "" : ", ") + CharacterName(c);
    return "--title: no installed font draws " + named;
}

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
    if (!call.calibrationFile.empty() || plot.mode != 'P')
        return kPictureHeight / platform::kScreenHeight;
    return RoundRowHeight(model::ToDouble(calibration.unitPixelsX),
                          model::ToDouble(calibration.unitPixelsY));
}

SheetFile PictureBytes(const RenderCall& call, const std::vector<Plot>& plots,
                       const model::CalibrationRecord& calibration) {
    const FinishedPlot& plot = plots.front().drawn;
    const Ink ink = call.paper ? Ink::Paper : Ink::Screen;
    switch (call.format) {
        case OutputFormat::Png:
            if (call.raw) {
                // The snapshot's own bytes.
                return {host::PalettePngBytes(platform::kScreenWidth, platform::kScreenHeight,
                                              platform::kPalette, host::PngEffort::Fastest,
                                              [&plot](int y) {
                                                  return plot.picture.data() +
                                                         y * platform::kScreenWidth;
                                              }),
                        ""};
            }
            if (!call.paper)
                return {BlockPicture(plot.picture, platform::kPalette, call.scale.value_or(2)), ""};
            return {BlockPicture(plot.picture, PaperPalette(), call.scale.value_or(2),
                                 RowHeight(call, plots.front(), calibration)),
                    ""};
        case OutputFormat::Svg:
        case OutputFormat::Pdf: break;
    }
    const VectorFormat format = call.format == OutputFormat::Svg ? VectorFormat::Svg
                                                                 : VectorFormat::Pdf;
    if (!call.page) {
        return {VectorPicture(PictureOfPlot(plot, ink, RowHeight(call, plots.front(), calibration)),
                              format, LabelOf(plots.front())),
                ""};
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
    return WorksheetFile(std::move(sheet), format, call.title.value_or(files));
}

int CannotWrite(const std::string& output, const std::string& why) {
    std::cerr << "zqtool: " << output << ": cannot be written: " << why << "\n";
    return kFileFailure;
}

}  // namespace

int RenderCommand(const std::vector<std::string>& args, SetReader readSet) {
    RenderCall call;
    const std::string wrong = ReadCall(args, call);
    if (!wrong.empty()) {
        std::cerr << "zqtool: render: " << wrong << "\n";
        return kWrongCall;
    }
    if (call.title) {
        const std::string undrawn = UndrawnTitle(*call.title);
        if (!undrawn.empty()) {
            ReleaseCairoCaches();
            std::cerr << "zqtool: render: " << undrawn << "\n";
            return kWrongCall;
        }
    }
    std::vector<model::FunctionSet> sets;
    for (const std::string& file : call.setFiles) {
        std::optional<model::FunctionSet> set = readSet(file);
        if (!set) return kFileFailure;
        if (call.mode != 0) set->coordMode = call.mode;
        sets.push_back(*set);
    }
    model::CalibrationRecord calibration{};
    if (call.calibrationFile.empty()) {
        graphics::SetDefaultCalibration(calibration, 639, 349);
    } else {
        const auto read = ReadCalibration(call.calibrationFile);
        if (!read) return kFileFailure;
        calibration = *read;
    }
    // Refused before the plot is drawn: nothing is made in vain.
    const std::string refusal = WhyNotReplaceable(call.output);
    if (!refusal.empty()) return CannotWrite(call.output, refusal);
    const Shapes shapes = call.format == OutputFormat::Png ? Shapes::NotRecorded : Shapes::Recorded;
    std::vector<Plot> plots;
    Faces faces;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        for (const char letter : call.letters) {
            PlotRun run = DrawFinishedPlot(calibration, letter, sets[i], shapes, faces);
            faces = run.faces;
            if (!run.plot) return run.exitCode == 0 ? kFileFailure : run.exitCode;
            plots.push_back({call.setFiles[i], letter, sets[i].coordMode, std::move(*run.plot)});
        }
    }
    // A file-size limit is then a failed write, like a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    const SheetFile made = PictureBytes(call, plots, calibration);
    if (!made.refusal.empty()) {
        std::cerr << "zqtool: render: " << made.refusal << "\n";
        return kWrongCall;
    }
    if (!made.bytes) return CannotWrite(call.output, "the picture could not be made");
    const std::string failure = ReplaceOutputFile(call.output, *made.bytes);
    if (!failure.empty()) return CannotWrite(call.output, failure);
    return 0;
}

}  // namespace tool
