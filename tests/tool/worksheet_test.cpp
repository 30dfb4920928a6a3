// zqtool render's worksheets: pages to print, text a reader can find, ink a
// grey printer keeps apart, circles that stay round.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/render_fixture.hpp"
#include "support/svg_text.hpp"

#ifdef ZQ_TOOL

namespace {

using namespace render_tests;

// ---------------------------------------------------------------------------
// Worksheets: pages to print, text a reader can find, ink a grey printer keeps
// apart.

// Width and height of the first page, in points.
std::pair<double, double> PageSizeOf(const std::string& pdf) {
    const auto info = RunShellCommand("pdfinfo " + ShellQuoted(pdf));
    const double width = NumberAfter(info.out, "Page size:");
    const std::size_t by = info.out.find(" x ", info.out.find("Page size:"));
    return {width, by == std::string::npos ? -1 : std::strtod(info.out.c_str() + by + 3, nullptr)};
}

std::string TextOfPdf(const std::string& pdf) {
    return RunShellCommand("pdftotext " + ShellQuoted(pdf) + " -").out;
}

// The colours an SVG paints with, as 0xRRGGBB, from cairo's rgb(R%,G%,B%).
std::vector<std::uint32_t> ColoursOfSvg(const std::string& svg) {
    std::vector<std::uint32_t> colours;
    for (std::size_t at = svg.find("rgb("); at != std::string::npos;
         at = svg.find("rgb(", at + 4)) {
        const char* p = svg.c_str() + at + 4;
        std::uint32_t rgb = 0;
        for (int i = 0; i < 3; ++i) {
            char* end = nullptr;
            const double percent = std::strtod(p, &end);
            rgb = (rgb << 8) | static_cast<std::uint32_t>(std::lround(percent * 255 / 100));
            p = end + 2;  // past "%,"
        }
        colours.push_back(rgb);
    }
    return colours;
}

// Each stroked path's colour with its dashes ("" for none).
std::multimap<std::uint32_t, std::string> StrokesOfSvg(const std::string& svg) {
    std::multimap<std::uint32_t, std::string> strokes;
    for (std::size_t at = svg.find("style=\"fill:none;"); at != std::string::npos;
         at = svg.find("style=\"fill:none;", at + 1)) {
        const std::string style = svg.substr(at, svg.find('"', at + 7) - at);
        const std::vector<std::uint32_t> colour = ColoursOfSvg(style);
        const std::size_t dash = style.find("stroke-dasharray:");
        const std::string dashes = dash == std::string::npos
                                       ? ""
                                       : style.substr(dash + 17, style.find(';', dash) - dash - 17);
        if (!colour.empty()) strokes.emplace(colour.front(), dashes);
    }
    return strokes;
}

TEST_F(Render, APageIsA4OrLetterTurnedTheWayItsPlotsShowLargest) {
    ASSERT_TRUE(testing_support::HaveProgram("pdfinfo")) << "apt-get install poppler-utils";
    model::FunctionSet set{};
    model::SetStandardValues(set);
    WriteBytes("A.ZQN", Encoded(set));
    WriteBytes("B.ZQN", Encoded(set));
    const struct {
        std::vector<std::string> args;
        double width, height;
    } cases[] = {
        // One 4:3 picture is wider than tall: the page lies on its side.
        {{"A.ZQN", "--plot", "N", "--page", "a4"}, 841.89, 595.28},
        {{"A.ZQN", "--plot", "N", "--page", "letter"}, 792, 612},
        // Two, one above the other, fill an upright page.
        {{"A.ZQN", "--plot", "L", "--plot", "M", "--page", "a4"}, 595.28, 841.89},
        {{"A.ZQN", "B.ZQN", "--plot", "N", "--page", "letter", "--paper"}, 612, 792},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"render"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), {"-o", "sheet.pdf"});
        SCOPED_TRACE(args[args.size() - 3]);
        const auto result = RunTool(args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const auto [width, height] = PageSizeOf(Path("sheet.pdf").string());
        EXPECT_NEAR(width, c.width, 0.01);
        EXPECT_NEAR(height, c.height, 0.01);
    }
}

TEST_F(Render, TitleLabelsCaptionsAndFilesAreTextInPdfAndSvg) {
    ASSERT_TRUE(testing_support::HaveProgram("pdftotext")) << "apt-get install poppler-utils";
    model::FunctionSet set{};
    model::SetStandardValues(set);
    WriteBytes("PARABOLA.ZQN", Encoded(set));
    set.coordMode = 'P';
    WriteBytes("ROSE.ZQN", Encoded(set));
    const std::vector<std::string> words = {"Lesson 3: x & y",   "PARABOLA.ZQN, plot N",
                                            "ROSE.ZQN, plot N",  "PARABOLA.ZQN, ROSE.ZQN",
                                            "F(x) = -0.25x",     "G(x) = (x + 2) (3x + 4) (5x)",
                                            "H(x) = F(x) + G(x)"};
    const std::vector<std::string> sheet = {
        "render", "PARABOLA.ZQN", "ROSE.ZQN", "--plot",         "N",
        "--page", "a4",           "--title",  "Lesson 3: x & y"};
    for (const std::string output : {"sheet.pdf", "sheet.svg"}) {
        SCOPED_TRACE(output);
        std::vector<std::string> args = sheet;
        args.insert(args.end(), {"-o", output});
        const auto result = RunTool(args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        std::string text;
        if (output.ends_with(".pdf")) {
            text = TextOfPdf(Path(output).string());
        } else {
            text = testing_support::TextOfSvg(FileContent(Path(output)));
        }
        for (const std::string& word : words)
            EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;
    }
    // A picture of its own carries its captions as text where they show.
    ASSERT_EQ(RunTool({"render", "PARABOLA.ZQN", "--plot", "O", "-o", "plot.pdf"}).exitCode, 0);
    const std::string text = TextOfPdf(Path("plot.pdf").string());
    EXPECT_NE(text.find("F(x) = -0.25x"), std::string::npos) << text;
    EXPECT_NE(text.find("G(x) = (x + 2)"), std::string::npos) << text;
}

TEST_F(Render, OnPaperFGAndHAreSolidDashedAndDottedAndTheLegendNamesThem) {
    model::FunctionSet set{};
    model::SetStandardValues(set);
    WriteBytes("SET.ZQN", Encoded(set));
    // Each screen colour's paper colour, from the paper PNG of the same plot.
    const platform::Image screen = RawPlot("SET.ZQN", "N");
    ASSERT_EQ(
        RunTool({"render", "SET.ZQN", "--plot", "N", "--paper", "--scale", "1", "-o", "paper.png"})
            .exitCode,
        0);
    const auto png = ReadPng(Path("paper.png").string());
    ASSERT_TRUE(png.has_value());
    std::map<int, std::uint32_t> paper;
    for (int y = 0; y < png->height; ++y) {
        const int row = static_cast<int>((y + 0.5) * kHeight / png->height);
        for (int x = 0; x < png->width; ++x)
            paper[screen[static_cast<std::size_t>(row) * kWidth + x]] = png->At(x, y);
    }
    ASSERT_EQ(RunTool({"render", "SET.ZQN", "--plot", "N", "--paper", "-o", "paper.svg"}).exitCode,
              0);
    const std::string svg = FileContent(Path("paper.svg"));
    const auto strokes = StrokesOfSvg(svg);
    const struct {
        int colour;
        std::string dashes;
    } curves[] = {{platform::kYellow, ""},
                  {platform::kLightBlue, "6,4"},
                  {platform::kLightMagenta, "0,5.28"}};
    for (const auto& curve : curves) {
        SCOPED_TRACE(curve.colour);
        ASSERT_EQ(paper.count(curve.colour), 1u);
        const auto [first, last] = strokes.equal_range(paper.at(curve.colour));
        ASSERT_NE(first, last);
        int patterned = 0;
        for (auto it = first; it != last; ++it) {
            EXPECT_TRUE(it->second.empty() || it->second == curve.dashes) << it->second;
            patterned += it->second == curve.dashes;
        }
        // The curve and the legend's stretch of line, at least.
        EXPECT_GE(patterned, curve.dashes.empty() ? 1 : 2);
    }
    for (const std::string caption : {">F(x) = -0.25x² + -0.5x + 1<",
                                      ">G(x) = (x + 2) (3x + 4) (5x)<", ">H(x) = F(x) + G(x)<"}) {
        EXPECT_NE(svg.find(caption), std::string::npos) << caption;
    }
}

// How far apart two rasterisations of one picture are, by squares of 6 by 6
// pixels (half a letter across) from row `top` down: the sum of each
// colour's ink that one square has and the other lacks, against the ink of
// the first. Two readers' edges differ; their letters' shapes and colours
// do not.
double InkApart(const RgbPicture& a, const RgbPicture& b, int top) {
    constexpr int kSquare = 6;
    long ink = 0, apart = 0;
    for (int y0 = top; y0 + kSquare <= a.height; y0 += kSquare) {
        for (int x0 = 0; x0 + kSquare <= a.width; x0 += kSquare) {
            for (const int shift : {16, 8, 0}) {
                long inA = 0, inB = 0;
                for (int y = y0; y < y0 + kSquare; ++y) {
                    for (int x = x0; x < x0 + kSquare; ++x) {
                        inA += 255 - Channel(a.At(x, y), shift);
                        inB += 255 - Channel(b.At(x, y), shift);
                    }
                }
                ink += inA;
                apart += std::abs(inA - inB);
            }
        }
    }
    return ink > 0 ? static_cast<double>(apart) / static_cast<double>(ink) : 1;
}

// The picture as rsvg-convert (SVG) or pdftoppm (PDF) draws it, this large.
std::optional<RgbPicture> Rasterised(const std::string& file, int width, int height) {
    // An SVG through rsvg-convert's PDF, so that one reader draws both.
    std::string pdf = file;
    if (file.ends_with(".svg")) {
        pdf = "svg.pdf";
        if (RunShellCommand("rsvg-convert -f pdf -o svg.pdf " + file).exitCode != 0)
            return std::nullopt;
    }
    const std::string command = "pdftoppm -png -singlefile -scale-to-x " + std::to_string(width) +
                                " -scale-to-y " + std::to_string(height) + " " + pdf + " drawn";
    if (RunShellCommand(command).exitCode != 0) return std::nullopt;
    return ReadPng("drawn.png");
}

TEST_F(Render, APdfDrawsItsLettersAsItsSvgDoes) {
    ASSERT_TRUE(testing_support::HaveProgram("pdftoppm")) << "apt-get install poppler-utils";
    ASSERT_TRUE(testing_support::HaveProgram("rsvg-convert")) << "apt-get install librsvg2-bin";
    model::FunctionSet set{};
    model::SetStandardValues(set);
    WriteBytes("SET.ZQN", Encoded(set));
    // The legend's letters are the file's faces' (the PDF's embedded in it,
    // the SVG's written as outlines): a fifth apart from the SVG's, and a
    // spoilt face draws more than its own ink apart. On one sheet plots L
    // and N share their axes' numbers and F's caption, which the PDF holds
    // once: drawn as they are, 3 % apart; numbers clipped away or in another
    // grey, 5 to 13 %.
    const struct {
        std::vector<std::string> plots;
        int width, height, top;
        double apart;
    } cases[] = {{{"--plot", "N"}, 1280, 0, 2 * 480 + 4, 0.35},
                 {{"--plot", "L", "--plot", "N", "--page", "a4"}, 1240, 1754, 0, 0.045}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plots.back());
        for (const std::string output : {"paper.svg", "paper.pdf"}) {
            std::vector<std::string> args = {"render", "SET.ZQN", "--paper", "-o", output};
            args.insert(args.begin() + 2, c.plots.begin(), c.plots.end());
            ASSERT_EQ(RunTool(args).exitCode, 0);
        }
        int height = c.height;
        if (height == 0)
            height = static_cast<int>(
                std::lround(2 * NumberAfter(FileContent(Path("paper.svg")), "height=\"")));
        const auto svg = Rasterised("paper.svg", c.width, height);
        const auto pdf = Rasterised("paper.pdf", c.width, height);
        ASSERT_TRUE(svg.has_value() && pdf.has_value());
        ASSERT_EQ(svg->width, pdf->width);
        ASSERT_EQ(svg->height, pdf->height);
        EXPECT_LT(InkApart(*svg, *pdf, c.top), c.apart);
    }
    // The sheet's shared letters are its own font's glyphs.
    EXPECT_NE(RunShellCommand("pdffonts paper.pdf").out.find("Type 3"), std::string::npos);
}

TEST_F(Render, OnPaperEveryInkStandsAtFourAndAHalfToOneOnWhite) {
    model::FunctionSet set{};
    model::SetStandardValues(set);
    for (const char mode : {'R', 'P'}) {
        SCOPED_TRACE(mode);
        set.coordMode = mode;
        WriteBytes("SET.ZQN", Encoded(set));
        const auto result = RunTool({"render", "SET.ZQN", "--plot", "N", "--plot", "O", "--paper",
                                     "--page", "a4", "--title", "Worksheet", "-o", "sheet.svg"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        std::set<std::uint32_t> inks;
        for (const std::uint32_t rgb : ColoursOfSvg(FileContent(Path("sheet.svg")))) {
            if (rgb != 0xFFFFFFu) inks.insert(rgb);  // the page itself
        }
        EXPECT_GE(inks.size(), 6u);  // text, grid numbers, grid lines, three curves
        // Only the grid's lines are lighter: one grey, lighter than every other ink.
        std::vector<std::uint32_t> light;
        for (const std::uint32_t ink : inks) {
            if (ContrastWithWhite(ink) < 4.5) light.push_back(ink);
        }
        ASSERT_EQ(light.size(), 1u);
        EXPECT_TRUE(Channel(light[0], 16) == Channel(light[0], 8) &&
                    Channel(light[0], 8) == Channel(light[0], 0));
        for (const std::uint32_t ink : inks) {
            if (ink != light[0]) {
                EXPECT_GT(ContrastWithWhite(ink), ContrastWithWhite(light[0])) << std::hex << ink;
            }
        }
    }
}

// The bounding box of the pixels of an olive or yellow curve below the
// captions: width over height.
double CurveAspect(const RgbPicture& picture) {
    int left = picture.width, right = -1, top = picture.height, bottom = -1;
    for (int y = picture.height / 4; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t rgb = picture.At(x, y);
            const int r = Channel(rgb, 16), g = Channel(rgb, 8), b = Channel(rgb, 0);
            if (r > 60 && std::abs(r - g) < 40 && b < r / 2) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    }
    return right < left ? 0 : static_cast<double>(right - left + 1) / (bottom - top + 1);
}

TEST_F(Render, PolarCirclesAreRoundOnPaperAndInVectorsUnlessACalibrationSaysOtherwise) {
    ASSERT_TRUE(testing_support::HaveProgram("rsvg-convert")) << "apt-get install librsvg2-bin";
    // F(x) = 1 (the standard polynomial without its terms in x): a circle
    // about the pole, nearly as large as the grid of radius 1.2.
    model::FunctionSet set{};
    model::SetStandardValues(set);
    set.fForm = model::PolynomialForm;
    model::FormSlot& slot = model::SlotOf(set.fDef, model::PolynomialForm);
    slot.coef[4] = model::ToReal48(0);
    slot.coef[5] = model::ToReal48(0);
    set.yMin = model::ToReal48(-1.2);
    set.yMax = model::ToReal48(1.2);
    set.coordMode = 'P';
    WriteBytes("CIRCLE.ZQN", Encoded(set));
    const struct {
        std::vector<std::string> options;
        std::string output, rasterise;
        double aspect;
        // clang-format off
    } cases[] = {
        {{}, "circle.svg", "rsvg-convert -w 1280 -o drawn.png circle.svg", 1.0},
        {{"--paper"}, "circle.png", "cp circle.png drawn.png", 1.0},
        {{"--page", "a4"}, "circle.pdf", "pdftoppm -png -singlefile -r 150 circle.pdf drawn", 1.0},
        // The shipped calibration is the standard frame: its circles are
        // 349 / 17 tall for 639 / 25 wide, shown at 4:3.
        {{"--calibration", "ZQCAL.DAT"}, "circle.svg", "rsvg-convert -w 1280 -o drawn.png circle.svg",
         (639.0 / 25) / (349.0 / 17) / (480.0 / 350)},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output + (c.options.empty() ? "" : " " + c.options.back()));
        std::vector<std::string> args = {"render", "CIRCLE.ZQN", "--plot", "L", "-o", c.output};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto result = RunTool(args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        ASSERT_EQ(RunShellCommand(c.rasterise).exitCode, 0);
        const auto drawn = ReadPng(Path("drawn.png").string());
        ASSERT_TRUE(drawn.has_value());
        EXPECT_NEAR(CurveAspect(*drawn), c.aspect, 0.02);
        std::filesystem::remove(Path("drawn.png"));
    }
}

}  // namespace

#endif  // ZQ_TOOL
