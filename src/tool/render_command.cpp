#include "tool/render_command.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <utility>

#include "graphics/graphics_session.hpp"
#include "graphics/standard_frame.hpp"
#include "host/headless_host.hpp"
#include "host/key_script.hpp"
#include "host/snapshot.hpp"
#include "model/calibration_record.hpp"
#include "platform/checked_file.hpp"
#include "platform/drawing_recorder.hpp"
#include "platform/halt.hpp"
#include "platform/machine.hpp"
#include "platform/text_console.hpp"
#include "plot/plot_screen.hpp"
#include "tool/vector_picture.hpp"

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
    return std::equal(ending.rbegin(), ending.rend(), text.rbegin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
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

// The first record of a file, or nothing with one line on standard error.
std::optional<model::CalibrationRecord> ReadCalibration(const std::string& name) {
    const int descriptor = platform::OpenRegularFile(name, O_RDONLY);
    if (descriptor < 0) {
        const int error = errno;
        std::cerr << "zqtool: " << name << ": "
                  << (error == EISDIR   ? "is a folder, not a calibration file"
                      : error == ENXIO ? "is not a regular file, not a calibration file"
                                       : std::string("cannot open: ") + std::strerror(error))
                  << "\n";
        return std::nullopt;
    }
    std::array<std::uint8_t, model::kCalibrationRecordSize> record{};
    std::size_t count = 0;
    bool failed = false;
    while (count < record.size()) {
        const ssize_t got = ::read(descriptor, record.data() + count, record.size() - count);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            failed = got < 0;
            break;
        }
        count += static_cast<std::size_t>(got);
    }
    ::close(descriptor);
    if (count == record.size()) return model::DecodeCalibrationRecord(record);
    if (failed) {
        std::cerr << "zqtool: " << name << ": cannot be read\n";
    } else {
        std::cerr << "zqtool: " << name << ": " << count
                  << " bytes, shorter than a calibration record (144 bytes)\n";
    }
    return std::nullopt;
}

// The headless host, which stops the recording where the finished plot
// waits for its closing line and keeps the picture shown then: what the
// program's snapshot of that wait holds.
class PlotHost final : public platform::Host {
public:
    explicit PlotHost(host::HeadlessOptions options) : headless_(std::move(options)) {}

    std::string DisplayFailure() override { return headless_.DisplayFailure(); }
    int DetectedDriver() override { return headless_.DetectedDriver(); }
    std::vector<platform::KeyPress> Poll(const platform::DisplayAdapter& display) override {
        return headless_.Poll(display);
    }
    void Waiting(const platform::DisplayAdapter& display, platform::WaitKind kind) override {
        headless_.Waiting(display, kind);
        if (kind != platform::WaitKind::LineInput || picture) return;
        picture = host::TakeSnapshot(display).image;
        page = display.visualPage;
        platform::InstallDrawingRecorder(nullptr);
    }
    std::vector<platform::KeyPress> AwaitKeys(const platform::DisplayAdapter& display) override {
        return headless_.AwaitKeys(display);
    }
    std::vector<platform::KeyPress> PauseBegins(const platform::DisplayAdapter& display,
                                                bool bufferEmpty) override {
        return headless_.PauseBegins(display, bufferEmpty);
    }
    std::vector<platform::KeyPress> Sleep(int milliseconds) override {
        return headless_.Sleep(milliseconds);
    }
    std::int64_t MillisecondsSinceMidnight() override { return headless_.MillisecondsSinceMidnight(); }
    void Ended(const platform::DisplayAdapter& display, int exitCode) override {
        headless_.Ended(display, exitCode);
    }

    std::optional<platform::Image> picture;
    int page = 0;

private:
    host::HeadlessHost headless_;
};

struct FinishedPlot {
    platform::Image picture;
    std::vector<platform::DrawnShape> shapes;  // those that show, in order
};

// The plots never use the file list; its type is the plot screen's own.
template <typename FileList>
void RunPlotScreen(void (*screen)(model::CalibrationRecord, char, std::int16_t&, FileList&,
                                  model::FunctionSet&),
                   const model::CalibrationRecord& calibration, char letter,
                   model::FunctionSet& set) {
    std::int16_t fileIndex = 0;
    FileList fileList{};
    screen(calibration, letter, fileIndex, fileList, set);
}

// The plot screen run as the program runs it, one Enter closing it; the
// exit code of a halt when it could not draw (its message already given).
std::pair<std::optional<FinishedPlot>, int> DrawPlot(const model::CalibrationRecord& calibration,
                                                     char letter, model::FunctionSet set) {
    host::HeadlessOptions options;
    options.script = host::ParseKeyScript("<Enter>").groups;
    PlotHost host(std::move(options));
    platform::ShapeRecording recording;
    platform::StartMachine(host);
    try {
        platform::TextMode80x25();
        graphics::CheckGraphicsHardware();
        platform::InstallDrawingRecorder(&recording);
        RunPlotScreen(plot::PlotScreen, calibration, letter, set);
    } catch (const platform::Halt& halt) {
        platform::InstallDrawingRecorder(nullptr);
        return {std::nullopt, halt.exitCode == 0 ? kFileFailure : halt.exitCode};
    }
    platform::InstallDrawingRecorder(nullptr);
    if (!host.picture) {
        std::cerr << "zqtool: the plot screen closed without showing its plot\n";
        return {std::nullopt, kFileFailure};
    }
    FinishedPlot plot;
    plot.shapes = platform::VisibleShapes(recording.shapes, host.page, *host.picture);
    plot.picture = std::move(*host.picture);
    return {std::move(plot), 0};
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

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A new empty file beside the output, readable as a new file would be, to
// be renamed over the output once written in full; empty when none.
std::string NewTemporaryBeside(const std::string& output) {
    std::string pattern = FolderOf(output) + "/." + BaseName(output) + ".XXXXXX";
    const int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0) return "";
    const mode_t mask = ::umask(0);
    ::umask(mask);
    (void)::fchmod(descriptor, 0666 & ~mask);
    ::close(descriptor);
    return pattern;
}

bool WritePicture(const RenderCall& call, const FinishedPlot& plot, const std::string& path) {
    const Palette palette = call.paper ? PaperPalette() : platform::kPalette;
    switch (call.format) {
        case OutputFormat::Png:
            if (call.raw) return host::WritePalettePng(plot.picture, path);
            return WriteBlockPicture(plot.picture, palette, call.scale.value_or(2), path);
        case OutputFormat::Svg:
        case OutputFormat::Pdf: {
            const VectorFormat format = call.format == OutputFormat::Svg ? VectorFormat::Svg : VectorFormat::Pdf;
            const std::string title = BaseName(call.setFile) + ", plot " + call.letter;
            return WriteVectorPicture(plot.shapes, palette, format, title, path);
        }
    }
    return false;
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
    // Only a regular file is replaced: never a folder, a device or a FIFO.
    struct stat info {};
    if (::stat(call.output.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        return CannotWrite(call.output, S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file");
    }
    const std::string temporary = NewTemporaryBeside(call.output);
    if (temporary.empty()) return CannotWrite(call.output, std::strerror(errno));

    auto [plot, failure] = DrawPlot(calibration, call.letter, *set);
    if (!plot) {
        ::unlink(temporary.c_str());
        return failure;
    }
    // A file-size limit is then a failed write, like a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    if (!WritePicture(call, *plot, temporary)) {
        ::unlink(temporary.c_str());
        return CannotWrite(call.output, "writing failed");
    }
    if (::rename(temporary.c_str(), call.output.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return CannotWrite(call.output, std::strerror(error));
    }
    return 0;
}

}  // namespace tool
