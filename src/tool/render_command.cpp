#include "tool/private/render_command.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <iostream>
#include <span>
#include <utility>

#include "graphics/standard_frame.hpp"
#include "host/snapshot.hpp"
#include "model/calibration_record.hpp"
#include "platform/drawing_recorder.hpp"
#include "tool/finished_plot.hpp"
#include "tool/output_file.hpp"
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

std::optional<int> ScaleOf(const std::string& text) {
    if (text.empty() || text.size() > 1 || !std::isdigit(static_cast<unsigned char>(text[0]))) {
        return std::nullopt;
    }
    const int scale = text[0] - '0';
    if (scale < 1 || scale > kLargestScale) return std::nullopt;
    return scale;
}

// The call, or why it is wrong (one line).
std::string ReadCall(const std::vector<std::string>& args, RenderCall& call) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool takesValue = arg == "--plot" || arg == "--calibration" || arg == "--scale" || arg == "-o";
        if (takesValue && i + 1 == args.size()) return arg + " needs a value";
        if (arg == "--plot") {
            const std::string& letter = args[++i];
            const char upper = letter.size() == 1 ? static_cast<char>(std::toupper(
                                                        static_cast<unsigned char>(letter[0])))
                                                  : '\0';
            if (upper < 'L' || upper > 'O') return "unknown plot letter " + letter + " (L, M, N or O)";
            call.letter = upper;
        } else if (arg == "--polar" || arg == "--rect") {
            const char mode = arg == "--polar" ? 'P' : 'R';
            if (call.mode != 0 && call.mode != mode) return "--polar and --rect together";
            call.mode = mode;
        } else if (arg == "--calibration") {
            call.calibrationFile = args[++i];
        } else if (arg == "--raw") {
            call.raw = true;
        } else if (arg == "--paper") {
            call.paper = true;
        } else if (arg == "--scale") {
            call.scale = ScaleOf(args[++i]);
            if (!call.scale) return "--scale " + args[i] + ": not a whole number from 1 to 8";
        } else if (arg == "-o") {
            call.output = args[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            return "unknown option " + arg;
        } else if (!call.setFile.empty()) {
            return "one function file only (" + call.setFile + ", " + arg + ")";
        } else {
            call.setFile = arg;
        }
    }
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

std::optional<model::CalibrationRecord> ReadCalibration(const std::string& name) {
    const auto bytes = ReadRecordFile(name, model::kCalibrationRecordSize, "calibration file",
                                      "a calibration record (144 bytes)");
    if (!bytes) return std::nullopt;
    return model::DecodeCalibrationRecord(
        std::span<const std::uint8_t, model::kCalibrationRecordSize>(bytes->data(), bytes->size()));
}

double Linear(std::uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double ContrastWithWhite(const platform::Rgb& rgb) {
    const double luminance =
        0.2126 * Linear(rgb.red) + 0.7152 * Linear(rgb.green) + 0.0722 * Linear(rgb.blue);
    return 1.05 / (luminance + 0.05);
}

// The same hue, darkened until it reads on white as well as body text does.
platform::Rgb ReadableOnWhite(const platform::Rgb& rgb) {
    constexpr double kReadable = 4.5;
    platform::Rgb dark = rgb;
    for (double factor = 1.0; ContrastWithWhite(dark) < kReadable && factor > 0; factor -= 1.0 / 64) {
        dark = {static_cast<std::uint8_t>(std::lround(rgb.red * factor)),
                static_cast<std::uint8_t>(std::lround(rgb.green * factor)),
                static_cast<std::uint8_t>(std::lround(rgb.blue * factor))};
    }
    return dark;
}

// For printing: a white page, the light-red reference (axes, grid and their
// labels) a mid grey, every other colour dark enough to read.
Palette PaperPalette() {
    Palette palette = platform::kPalette;
    for (platform::Rgb& rgb : palette) rgb = ReadableOnWhite(rgb);
    palette[platform::kBlack] = {0xFF, 0xFF, 0xFF};
    palette[platform::kWhite] = {0x00, 0x00, 0x00};  // white ink would not show
    palette[platform::kLightRed] = {0x80, 0x80, 0x80};
    return palette;
}

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Standard error goes nowhere while it lives: the PNG library says why a
// write failed there on its own, and the one line about it is ours.
class QuietStandardError {
public:
    QuietStandardError() : saved_(::dup(STDERR_FILENO)) {
        const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (nowhere >= 0) {
            ::dup2(nowhere, STDERR_FILENO);
            ::close(nowhere);
        }
    }
    ~QuietStandardError() {
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_;
};

// A palette PNG written by the snapshot writer, into memory: the file is
// written out in one place, which alone reports a failure.
std::optional<std::string> SnapshotPng(const platform::Image& picture) {
    const int memory = ::memfd_create("zqtool-picture", MFD_CLOEXEC);
    if (memory < 0) return std::nullopt;
    std::optional<std::string> bytes;
    bool written = false;
    {
        const QuietStandardError quiet;
        written = host::WritePalettePng(picture, "/proc/self/fd/" + std::to_string(memory));
    }
    if (written) {
        std::string read;
        char buffer[1 << 16];
        ssize_t got = 0;
        ::lseek(memory, 0, SEEK_SET);
        while ((got = ::read(memory, buffer, sizeof buffer)) > 0) read.append(buffer, static_cast<std::size_t>(got));
        if (got == 0) bytes = std::move(read);
    }
    ::close(memory);
    return bytes;
}

std::optional<std::string> PictureBytes(const RenderCall& call, const FinishedPlot& plot) {
    const Palette palette = call.paper ? PaperPalette() : platform::kPalette;
    switch (call.format) {
        case OutputFormat::Png:
            if (call.raw) return SnapshotPng(plot.picture);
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
    const PlotRun run = DrawFinishedPlot(calibration, call.letter, *set);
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
