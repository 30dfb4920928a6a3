#pragma once
// zqtool render run as the built program, in a program folder of its own:
// the call, the pictures the plot screen showed for the same set, and the
// measures of ink the render tests share.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "golden/golden_cases.hpp"
#include "host/snapshot.hpp"
#include "model/function_set.hpp"
#include "platform/colour.hpp"
#include "support/png_reading.hpp"
#include "support/program_session.hpp"
#include "support/shell_command.hpp"
#include "support/temporary_folder.hpp"

#ifdef ZQ_TOOL

namespace render_tests {

using testing_support::CommandResult;
using testing_support::EntriesOf;
using testing_support::FileContent;
using testing_support::ReadPng;
using testing_support::RgbPicture;
using testing_support::RunShellCommand;
using testing_support::ShellQuoted;

inline constexpr int kWidth = 640, kHeight = 350;

inline std::string ToolCommand(const std::vector<std::string>& args) {
    std::string command = ShellQuoted(ZQ_TOOL);
    for (const std::string& arg : args) command += " " + ShellQuoted(arg);
    return command;
}

inline CommandResult RunTool(const std::vector<std::string>& args) {
    return RunShellCommand(ToolCommand(args));
}

inline std::uint32_t RgbOf(int colour) {
    const platform::Rgb& rgb = platform::kPalette[static_cast<std::size_t>(colour)];
    return (std::uint32_t{rgb.red} << 16) | (std::uint32_t{rgb.green} << 8) | rgb.blue;
}

inline int Channel(std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

// How tall a vector picture of a plot is, 640 units wide: the screen's 4:3,
// or for a polar plot on the standard frame, where a world unit is 639 / 25
// pixels across and 349 / 17 down, as tall as makes its circles round.
inline double PictureHeightOf(char mode, bool calibrated) {
    return mode == 'P' && !calibrated ? kHeight * (639.0 / 25) / (349.0 / 17) : 480.0;
}

// The number after the text, as far as it reads as one.
inline double NumberAfter(const std::string& text, const std::string& before) {
    const std::size_t at = text.find(before);
    if (at == std::string::npos) return -1;
    return std::strtod(text.c_str() + at + before.size(), nullptr);
}

inline const golden::GoldenCase& CaseNamed(const std::string& name) {
    static const std::vector<golden::GoldenCase> cases = golden::GoldenCases();
    for (const auto& c : cases) {
        if (c.name == name) return c;
    }
    throw std::runtime_error("no golden case " + name);
}

inline std::vector<std::uint8_t> Encoded(const model::FunctionSet& set) {
    const auto image = model::EncodeFunctionSet(set);
    return {image.begin(), image.end()};
}

class Render : public testing_support::ProgramFolder {
protected:
    // The pictures the plot screen showed for L, M, N and O of the set.
    std::vector<platform::Image> ProgramPlots(const model::FunctionSet& set,
                                              const golden::GoldenCase& c) {
        WriteBytes("DEFAULT.ZQN", Encoded(set));
        if (c.calibration) WriteBytes("ZQCAL.DAT", *c.calibration);
        const auto result = Run("l<Enter>m<Enter>n<Enter>o<Enter>h");
        std::vector<platform::Image> plots;
        bool pastTitle = false;  // the title is not a plot
        for (const host::Snapshot& s : result.snapshots) {
            pastTitle = pastTitle || s.textMode;
            if (pastTitle && !s.textMode) plots.push_back(s.image);
        }
        return plots;
    }

    // The palette picture of the set's plot, as --raw writes it.
    platform::Image RawPlot(const std::string& setFile, const std::string& letter,
                            const std::vector<std::string>& options = {}) {
        std::vector<std::string> args = {"render", setFile, "--plot", letter,
                                         "--raw",  "-o",    "raw.png"};
        args.insert(args.end(), options.begin(), options.end());
        const auto result = RunTool(args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        const auto picture = ReadPng("raw.png");
        platform::Image image;
        if (!picture) return image;
        for (const std::uint32_t rgb : picture->pixels) {
            int colour = 0;
            while (colour < 16 && RgbOf(colour) != rgb) ++colour;
            image.push_back(static_cast<std::uint8_t>(colour));
        }
        std::filesystem::remove("raw.png");
        return image;
    }

    std::vector<std::string> Entries() const { return EntriesOf(Path("")); }
};

inline double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline double ContrastWithWhite(std::uint32_t rgb) {
    const double luminance = 0.2126 * Linear(Channel(rgb, 16)) + 0.7152 * Linear(Channel(rgb, 8)) +
                             0.0722 * Linear(Channel(rgb, 0));
    return 1.05 / (luminance + 0.05);
}

}  // namespace render_tests

#endif  // ZQ_TOOL
