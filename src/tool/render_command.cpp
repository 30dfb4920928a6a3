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
#include "tool/private/paper_palette.hpp"
#include "tool/private/record_file.hpp"
#include "tool/private/vector_picture.hpp"

namespace tool {
namespace {

constexpr int kFileFailure = 1;
constexpr int kWrongCall = 2;
constexpr int kLargestScale = 8;

enum class OutputFormat { Png, Svg, Pdf };

struct RenderCall {
    std::string setFile;
    char letter = 0;
    char mode = 0;  // 'R' or 'P' in place of the set's own; 0 keeps it
    std::string calibrationFile;
    bool raw = false;
    bool paper = false;
    std::optional<int> scale;
    std::string output;
    OutputFormat format = OutputFormat::Png;
};

bool EndsWith(const std::string& text, const std::string& ending) {
    if (text.size() < ending.size()) return false;
    return std::equal(ending.rbegin(), ending.rend(), text.rbegin(), [](char lower, char c) {
        return std::tolower(static_cast<unsigned char>(c)) == lower;
    });
}

// Each option's step reads its value (empty for a flag) into the call and
// says why it is wrong, or nothing.
using OptionStep = std::string (*)(RenderCall& call, const std::string& value);

std::string ReadLetter(RenderCall& call, const std::string& value) {
    const char upper = value.size() == 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(value[0])))
                                         : '\0';
    if (upper < 'L' || upper > 'O') return "unknown plot letter " + value + " (L, M, N or O)";
    call.letter = upper;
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

struct Option {
    const char* name;
    bool takesValue;
    OptionStep step;
};

constexpr Option kOptions[] = {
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
    {"-o", true,
     [](RenderCall& call, const std::string& value) {
         call.output = value;
         return std::string();
     }},
};

const Option* OptionNamed(const std::string& name) {
    for (const Option& option : kOptions) {
        if (name == option.name) return &option;
    }
    return nullptr;
}

// What the options leave to be checked together; why the call is wrong, or nothing.
std::string CheckCall(RenderCall& call) {
    if (call.setFile.empty()) return "no function file";
    if (call.letter == 0) return "no plot: --plot L, M, N or O";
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
    if (call.raw && (call.scale || call.paper)) return "--raw is the screen's own picture: no --scale or --paper";
    return "";
}

// The call, or why it is wrong (one line).
std::string ReadCall(const std::vector<std::string>& args, RenderCall& call) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (const Option* option = OptionNamed(arg)) {
            if (option->takesValue && i + 1 == args.size()) return arg + " needs a value";
            const std::string wrong = option->step(call, option->takesValue ? args[++i] : std::string());
            if (!wrong.empty()) return wrong;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return "unknown option " + arg;
        } else if (!call.setFile.empty()) {
            return "one function file only (" + call.setFile + ", " + arg + ")";
        } else {
            call.setFile = arg;
        }
    }
    return CheckCall(call);
}

std::optional<model::CalibrationRecord> ReadCalibration(const std::string& name) {
    const auto bytes = ReadRecordFile(name, model::kCalibrationRecordSize, "calibration file",
                                      "a calibration record (144 bytes)");
    if (!bytes) return std::nullopt;
    return model::DecodeCalibrationRecord(
        std::span<const std::uint8_t, model::kCalibrationRecordSize>(bytes->data(), bytes->size()));
}

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<std::string> PictureBytes(const RenderCall& call, const FinishedPlot& plot) {
    const Palette palette = call.paper ? PaperPalette() : platform::kPalette;
    switch (call.format) {
        case OutputFormat::Png:
            if (call.raw) {
                // The snapshot's own bytes.
                return host::PalettePngBytes(
                    platform::kScreenWidth, platform::kScreenHeight, platform::kPalette,
                    host::PngEffort::Fastest,
                    [&plot](int y) { return plot.picture.data() + y * platform::kScreenWidth; });
            }
            return BlockPicture(plot.picture, palette, call.scale.value_or(2));
        case OutputFormat::Svg:
        case OutputFormat::Pdf: {
            const VectorFormat format = call.format == OutputFormat::Svg ? VectorFormat::Svg : VectorFormat::Pdf;
            const std::string title = BaseName(call.setFile) + ", plot " + call.letter;
            return VectorPicture(platform::VisibleShapes(plot.recording, plot.page, plot.picture),
                                 palette, format, title);
        }
    }
    return std::nullopt;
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
    std::optional<model::FunctionSet> set = readSet(call.setFile);
    if (!set) return kFileFailure;
    if (call.mode != 0) set->coordMode = call.mode;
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
    const PlotRun run = DrawFinishedPlot(calibration, call.letter, *set, shapes);
    if (!run.plot) return run.exitCode == 0 ? kFileFailure : run.exitCode;
    // A file-size limit is then a failed write, like a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::optional<std::string> bytes = PictureBytes(call, *run.plot);
    if (!bytes) return CannotWrite(call.output, "the picture could not be made");
    const std::string failure = ReplaceOutputFile(call.output, *bytes);
    if (!failure.empty()) return CannotWrite(call.output, failure);
    return 0;
}

}  // namespace tool
