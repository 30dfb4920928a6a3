// zqtool render on paper, printed: a sheet rasterised in colour and in grey
// as a printer would, its curves found by their ink and measured along
// their length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "model/function_set.hpp"
#include "model/real48.hpp"
#include "platform/colour.hpp"
#include "support/png_reading.hpp"
#include "support/program_session.hpp"
#include "support/shell_command.hpp"
#include "support/svg_text.hpp"
#include "support/temporary_folder.hpp"

#ifdef ZQ_TOOL

namespace {

using testing_support::ReadPng;
using testing_support::RgbPicture;
using testing_support::RunShellCommand;
using testing_support::ShellQuoted;

int Channel(std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

std::uint32_t RgbOf(int colour) {
    const platform::Rgb& rgb = platform::kPalette[static_cast<std::size_t>(colour)];
    return (std::uint32_t{rgb.red} << 16) | (std::uint32_t{rgb.green} << 8) | rgb.blue;
}

// F(x) = 5.6, G(x) = 1.4 and H(x) = F(x) - G(x) = 4.2 at 401 points: three
// level lines clear of the grid's, or in a polar plot over one turn three
// circles between its rings.
model::FunctionSet ThreeLevels(char mode) {
    model::FunctionSet set{};
    model::SetStandardValues(set);
    set.fForm = 1;
    set.gForm = 1;
    set.hCombination = model::HFMinusG;
    set.pointCount = 401;
    set.coordMode = mode;
    if (mode == 'P') {
        set.xMin = model::ToReal48(0);
        set.xMax = model::ToReal48(6.2);
    }
    for (const auto& [which, level] :
         {std::pair{model::Function::F, 5.6}, std::pair{model::Function::G, 1.4}}) {
        model::FormSlot& slot = model::SlotOf(model::DefinitionOf(set, which), 1);
        slot.coef.fill(model::ToReal48(0));
        slot.coef[0] = model::ToReal48(level);
        for (std::size_t k = 0; k < slot.expNum.size(); ++k) {
            slot.expNum[k] = model::ToReal48(1);
            slot.expDen[k] = model::ToReal48(1);
        }
    }
    return set;
}

// The contrast ratio of two greys (0 to 255, sRGB), the lighter first.
double GreyContrast(int lighter, int darker) {
    const auto luminance = [](int grey) {
        const double c = grey / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return (luminance(lighter) + 0.05) / (luminance(darker) + 0.05);
}

// How near the pixel is to the ink laid on white at a coverage of 40 % or more.
// A grey pixel of the grid is no curve's, however near a dull ink it is.
bool InkedBy(std::uint32_t pixel, std::uint32_t ink) {
    const int spread = std::max({Channel(pixel, 16), Channel(pixel, 8), Channel(pixel, 0)}) -
                       std::min({Channel(pixel, 16), Channel(pixel, 8), Channel(pixel, 0)});
    if (spread < 16) return false;
    for (double a = 0.4; a <= 1.0001; a += 0.05) {
        double distance = 0;
        for (const int shift : {16, 8, 0}) {
            const double expected = a * Channel(ink, shift) + (1 - a) * 255;
            distance = std::max(distance, std::fabs(Channel(pixel, shift) - expected));
        }
        if (distance <= 14) return true;
    }
    return false;
}

// The polar grid's centre and how far its rings reach, from its horizontal
// axis: the row with the most neutral grey, its ends the labels of 0 and pi
// (the outer ring lies within four fifths of that).
struct Centre {
    double x = 0, y = 0, reach = 0;
};
Centre PolarCentre(const RgbPicture& picture) {
    Centre centre;
    int most = 0;
    for (int y = 0; y < picture.height; ++y) {
        int count = 0, left = picture.width, right = -1;
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t rgb = picture.At(x, y);
            const int r = Channel(rgb, 16);
            if (r != Channel(rgb, 8) || r != Channel(rgb, 0) || r >= 0xF8) continue;
            ++count;
            left = std::min(left, x);
            right = std::max(right, x);
        }
        if (count > most) {
            most = count;
            centre = {(left + right) / 2.0, static_cast<double>(y), (right - left) / 2.0};
        }
    }
    return centre;
}

// The share of a curve's length that its ink covers: along the level line
// (or the circle) that its pixels lie on, sampled every half pixel.
double InkedShare(const RgbPicture& picture, std::uint32_t ink, char mode) {
    const Centre centre = mode == 'P' ? PolarCentre(picture) : Centre{};
    std::vector<std::pair<double, double>> at;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (InkedBy(picture.At(x, y), ink)) at.emplace_back(x, y);
        }
    }
    if (at.size() < 100) return -1;
    auto inkedNear = [&](double x, double y) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int px = static_cast<int>(std::lround(x)) + dx;
                const int py = static_cast<int>(std::lround(y)) + dy;
                if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) continue;
                if (mode == 'R' && dx != 0) continue;  // across the line only
                if (InkedBy(picture.At(px, py), ink)) return true;
            }
        }
        return false;
    };
    int inked = 0, samples = 0;
    if (mode == 'R') {
        // The legend's stretch of line lies below: the longest row is the curve's.
        std::map<int, int> rows;
        for (const auto& [x, y] : at) ++rows[static_cast<int>(y)];
        const int row = std::max_element(rows.begin(), rows.end(), [](auto& a, auto& b) {
                            return a.second < b.second;
                        })->first;
        double left = picture.width, right = 0;
        for (const auto& [x, y] : at) {
            if (std::fabs(y - row) <= 2) left = std::min(left, x), right = std::max(right, x);
        }
        for (double x = left + 4; x <= right - 4; x += 0.5, ++samples) inked += inkedNear(x, row);
    } else {
        // The circle through its pixels within the grid, by least squares
        // (Kasa's fit: x² + y² + Dx + Ey + F = 0), which a missing arc does
        // not pull aside.
        double m[3][4] = {};
        int count = 0;
        for (const auto& [x, y] : at) {
            if (std::hypot(x - centre.x, y - centre.y) >= 0.8 * centre.reach) continue;
            const double row[4] = {x, y, 1, -(x * x + y * y)};
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 4; ++j) m[i][j] += row[i] * row[j];
            }
            ++count;
        }
        if (count < 100) return -1;
        for (int i = 0; i < 3; ++i) {
            for (int k = i + 1; k < 3; ++k) {
                const double f = m[k][i] / m[i][i];
                for (int j = i; j < 4; ++j) m[k][j] -= f * m[i][j];
            }
        }
        double solved[3];
        for (int i = 2; i >= 0; --i) {
            double sum = m[i][3];
            for (int j = i + 1; j < 3; ++j) sum -= m[i][j] * solved[j];
            solved[i] = sum / m[i][i];
        }
        const double cx = -solved[0] / 2, cy = -solved[1] / 2;
        const double radius = std::sqrt(cx * cx + cy * cy - solved[2]);
        // Across the circle only, so that a dash's ends are not drawn out.
        auto inkedAcross = [&](double t) {
            for (double d = -2; d <= 2; d += 0.5) {
                const int px = static_cast<int>(std::lround(cx + (radius + d) * std::cos(t)));
                const int py = static_cast<int>(std::lround(cy + (radius + d) * std::sin(t)));
                if (px >= 0 && py >= 0 && px < picture.width && py < picture.height &&
                    InkedBy(picture.At(px, py), ink))
                    return true;
            }
            return false;
        };
        for (double t = 0; t < 2 * M_PI; t += 0.5 / radius, ++samples) inked += inkedAcross(t);
    }
    return samples == 0 ? -1 : static_cast<double>(inked) / samples;
}

class PrintedSheet : public testing_support::ProgramFolder {
protected:
    // The paper colour of each curve, from the paper PNG of the plot.
    std::uint32_t PaperInk(int colour) {
        const std::string command = ShellQuoted(ZQ_TOOL) +
                                    " render SET.ZQN --plot N --paper --scale 1 -o ink.png";
        EXPECT_EQ(RunShellCommand(command).exitCode, 0);
        const auto raw = RunShellCommand(ShellQuoted(ZQ_TOOL) +
                                         " render SET.ZQN --plot N --raw -o raw.png");
        EXPECT_EQ(raw.exitCode, 0);
        const auto paper = ReadPng(Path("ink.png").string());
        const auto screen = ReadPng(Path("raw.png").string());
        if (!paper || !screen) return 0;
        for (int y = 0; y < paper->height; ++y) {
            const int row = static_cast<int>((y + 0.5) * screen->height / paper->height);
            for (int x = 0; x < paper->width; ++x) {
                if (screen->At(x, row) == RgbOf(colour)) return paper->At(x, y);
            }
        }
        return 0;
    }
};

// A curve's dashes or dots run along it whole, however many pieces the
// plot draws it in; in grey every curve is darker than the grid, and the
// three are told apart by how much of their length is inked.
TEST_F(PrintedSheet, InGreyTheCurvesAreDarkerThanTheGridAndTheirPatternsRunAlongThem) {
    ASSERT_TRUE(testing_support::HaveProgram("pdftoppm")) << "apt-get install poppler-utils";
    const struct {
        int colour;
        double share;  // of the pattern: solid, dashes 6 of 10, dots 2.4 wide every 5.28
    } curves[] = {{platform::kYellow, 1.0},
                  {platform::kLightBlue, 0.6},
                  {platform::kLightMagenta, 2.4 / 5.28}};
    for (const char mode : {'R', 'P'}) {
        SCOPED_TRACE(mode);
        const auto image = model::EncodeFunctionSet(ThreeLevels(mode));
        WriteBytes("SET.ZQN", {image.begin(), image.end()});
        ASSERT_EQ(RunShellCommand(ShellQuoted(ZQ_TOOL) +
                                  " render SET.ZQN --plot N --paper --page a4 -o sheet.pdf")
                      .exitCode,
                  0);
        ASSERT_EQ(
            RunShellCommand("pdftoppm -png -r 150 -f 1 -singlefile sheet.pdf colour").exitCode, 0);
        ASSERT_EQ(
            RunShellCommand("pdftoppm -gray -png -r 150 -f 1 -singlefile sheet.pdf grey").exitCode,
            0);
        const auto colour = ReadPng(Path("colour.png").string());
        const auto grey = ReadPng(Path("grey.png").string());
        ASSERT_TRUE(colour && grey);
        const RgbPicture& first = *colour;
        const RgbPicture& firstGrey = *grey;
        // The grid's lines: neutral pixels that are neither page nor text.
        int gridDarkest = 255;
        std::map<int, std::vector<int>> curveGreys;
        std::map<int, std::uint32_t> inks;
        for (const auto& curve : curves) inks[curve.colour] = PaperInk(curve.colour);
        for (std::size_t i = 0; i < first.pixels.size(); ++i) {
            const std::uint32_t rgb = first.pixels[i];
            const int g = Channel(firstGrey.pixels[i], 0);
            for (const auto& [c, ink] : inks) {
                const bool neutral = Channel(rgb, 16) == Channel(rgb, 8) &&
                                     Channel(rgb, 8) == Channel(rgb, 0);
                if (!neutral && InkedBy(rgb, ink)) curveGreys[c].push_back(g);
            }
        }
        // A horizontal line of the grid (or the polar grid's dotted axis) is a
        // row of neutral grey across much of the box; its darker tenth is the
        // line's core, whatever labels end it.
        for (int y = 0; y < first.height; ++y) {
            std::vector<int> row;
            for (int x = 0; x < first.width; ++x) {
                const std::uint32_t rgb = first.At(x, y);
                const int r = Channel(rgb, 16);
                if (r == Channel(rgb, 8) && r == Channel(rgb, 0) && r < 0xF8)
                    row.push_back(Channel(firstGrey.At(x, y), 0));
            }
            if (static_cast<int>(row.size()) <= first.width / (mode == 'R' ? 4 : 8)) continue;
            std::nth_element(row.begin(), row.begin() + row.size() / 10, row.end());
            gridDarkest = std::min(gridDarkest, row[row.size() / 10]);
        }
        ASSERT_LT(gridDarkest, 0xF8);
        for (const auto& curve : curves) {
            SCOPED_TRACE(curve.colour);
            std::vector<int>& greys = curveGreys[curve.colour];
            ASSERT_GT(greys.size(), 100u);
            std::sort(greys.begin(), greys.end());
            // The core of the line, its darker quarter, stands out from the
            // grid's core as a clearly darker grey.
            EXPECT_GE(GreyContrast(gridDarkest, greys[greys.size() / 4]), 1.5);
            EXPECT_NEAR(InkedShare(first, inks[curve.colour], mode), curve.share, 0.08);
        }
    }
}

// What a reader's search finds in a PDF or an SVG is the caption as it
// reads: powers raised, a logarithm's base lowered, pi as pi.
TEST_F(PrintedSheet, TheTextLayerReadsAsTheCaptionsAndLabelsRead) {
    ASSERT_TRUE(testing_support::HaveProgram("pdftotext")) << "apt-get install poppler-utils";
    model::FunctionSet set{};
    model::SetStandardValues(set);
    model::FormSlot& polynomial = model::SlotOf(set.fDef, model::PolynomialForm);
    polynomial.expNum[5] = model::ToReal48(3);
    polynomial.expDen[5] = model::ToReal48(2);
    set.coordMode = 'P';
    const auto write = [this](const char* name, const model::FunctionSet& written) {
        const auto image = model::EncodeFunctionSet(written);
        WriteBytes(name, {image.begin(), image.end()});
    };
    write("POWER.ZQN", set);
    set.fForm = model::ExponentialForm;
    write("EXP.ZQN", set);
    set.fForm = model::LogarithmicForm;
    write("LOG.ZQN", set);
    const std::vector<std::string> readings = {
        "F(x) = -0.25x^(3/2) + -0.5x + 1", "F(x) = eˣ", "F(x) = logₑ x", "π/2", "3π/4", "7π/4",
        "G(x) = (x + 2) (3x + 4) (5x)"};
    const std::vector<std::string> misreadings = {"^/", "x^3", "logex", "n/2", "=  e"};
    for (const std::string output : {"plot.pdf", "plot.svg"}) {
        SCOPED_TRACE(output);
        std::string text;
        for (const char* file : {"POWER.ZQN", "EXP.ZQN", "LOG.ZQN"}) {
            const auto result = RunShellCommand(ShellQuoted(ZQ_TOOL) + " render " + file +
                                                " --plot O --paper -o " + output);
            ASSERT_EQ(result.exitCode, 0) << result.err;
            text += output == "plot.pdf"
                        ? RunShellCommand("pdftotext plot.pdf -").out
                        : testing_support::TextOfSvg(testing_support::FileContent(Path(output)));
        }
        for (const std::string& reading : readings)
            EXPECT_NE(text.find(reading), std::string::npos) << reading << "\n" << text;
        for (const std::string& wrong : misreadings)
            EXPECT_EQ(text.find(wrong), std::string::npos) << wrong << "\n" << text;
    }
}

// A title in Chinese with an emoji is drawn in faces that have them, and a
// reader finds it as written: two titles of different characters look
// different, where a face without them would draw the same boxes.
TEST_F(PrintedSheet, ATitleInAnyScriptTheInstalledFacesDrawIsPrinted) {
    ASSERT_TRUE(testing_support::HaveProgram("pdftoppm")) << "apt-get install poppler-utils";
    model::FunctionSet set{};
    model::SetStandardValues(set);
    const auto image = model::EncodeFunctionSet(set);
    WriteBytes("SET.ZQN", {image.begin(), image.end()});
    const auto titleBand = [&](const std::string& title) {
        const auto result = RunShellCommand(ShellQuoted(ZQ_TOOL) +
                                            " render SET.ZQN --plot N --page a4 --title " +
                                            ShellQuoted(title) + " -o sheet.pdf");
        EXPECT_EQ(result.exitCode, 0)
            << result.err << " (apt-get install fonts-wqy-microhei fonts-symbola)";
        EXPECT_NE(RunShellCommand("pdftotext sheet.pdf -").out.find(title), std::string::npos)
            << title;
        // The page's top tenth, where the title stands.
        RunShellCommand("pdftoppm -png -r 100 -singlefile -H 110 sheet.pdf band");
        const auto band = ReadPng(Path("band.png").string());
        return band ? band->pixels : std::vector<std::uint32_t>{};
    };
    for (const auto& [one, other] : {std::pair<std::string, std::string>{"函数", "图形"},
                                     std::pair<std::string, std::string>{"😀", "🚀"}}) {
        SCOPED_TRACE(one);
        const auto first = titleBand(one), second = titleBand(other);
        ASSERT_FALSE(first.empty());
        EXPECT_NE(first, second);
    }
}

struct Word {
    double xMin, yMin, xMax, yMax;
    std::string text;
};
struct Page {
    double width = 0, height = 0;
    std::vector<Word> words;
};

// The pages of a PDF and their words' boxes, as pdftotext -bbox gives them.
std::vector<Page> PagesOf(const std::string& pdf) {
    const std::string html = RunShellCommand("pdftotext -bbox " + pdf + " -").out;
    std::vector<Page> pages;
    const auto number = [&](std::size_t at, const char* name) {
        const std::size_t found = html.find(std::string(name) + "=\"", at);
        return std::strtod(html.c_str() + found + std::strlen(name) + 2, nullptr);
    };
    for (std::size_t at = html.find("<page"); at != std::string::npos;
         at = html.find("<page", at + 1)) {
        pages.push_back({number(at, "width"), number(at, "height"), {}});
        const std::size_t end = html.find("</page>", at);
        for (std::size_t w = html.find("<word", at); w != std::string::npos && w < end;
             w = html.find("<word", w + 1)) {
            const std::size_t from = html.find('>', w) + 1;
            pages.back().words.push_back({number(w, "xMin"), number(w, "yMin"), number(w, "xMax"),
                                          number(w, "yMax"),
                                          html.substr(from, html.find("</word>", from) - from)});
        }
    }
    return pages;
}

// However many plots, each page keeps its smallest letters 2 mm tall and
// every word inside its margins: more pages rather than letters too small,
// a long caption broken into rows.
TEST_F(PrintedSheet, EveryPageKeepsItsNumbersReadableAndItsWordsInsideTheMargins) {
    ASSERT_TRUE(testing_support::HaveProgram("pdftotext")) << "apt-get install poppler-utils";
    model::FunctionSet standard{};
    model::SetStandardValues(standard);
    model::FunctionSet long_ = standard;
    model::FormSlot& product = model::SlotOf(long_.gDef, 2);
    const double longValues[] = {-0.1234567, 0.9876543, -0.575, 0.001234, 0.2222222};
    for (int k = 1; k <= 5; ++k)
        product.coef[static_cast<std::size_t>(k)] = model::ToReal48(longValues[k - 1]);
    // F with six terms of long numbers, wider than the screen, in a window
    // tall enough to draw it, so that the legend shows its caption.
    model::FormSlot& polynomial = model::SlotOf(long_.fDef, 1);
    const double terms[] = {0.5, -123456.7, 987654.3, -555555.5, 24681.35, -13579.24};
    for (std::size_t k = 0; k < 6; ++k) {
        polynomial.coef[k] = model::ToReal48(terms[k]);
        polynomial.expNum[k] = model::ToReal48(static_cast<double>(k));
    }
    polynomial.expNum[0] = model::ToReal48(1);  // the outer power
    long_.yMin = model::ToReal48(-2e9);
    long_.yMax = model::ToReal48(2e9);
    long_.hCombination = model::HFTimesG;  // not over F
    const struct {
        const char* page;
        int plots, pages;  // of the standard set's rectangular plot N
    } cases[] = {{"a4", 1, 1},     {"a4", 2, 1},     {"a4", 4, 2},    {"a4", 8, 4},
                 {"letter", 1, 1}, {"letter", 2, 1}, {"letter", 8, 4}};
    constexpr double kMargin = 10 / 25.4 * 72, kTwoMillimetres = 2 / 25.4 * 72;
    // DejaVu Sans, the words' face: capitals 0.729 of its size, a word's box
    // 1.164 of it.
    constexpr double kCapitalsOfBox = 0.729 / 1.164;
    for (const bool isLong : {false, true}) {
        for (const char mode : {'R', 'P'}) {
            model::FunctionSet set = isLong ? long_ : standard;
            set.coordMode = mode;
            const auto image = model::EncodeFunctionSet(set);
            WriteBytes("SET.ZQN", {image.begin(), image.end()});
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(isLong ? "long " : "standard ") + mode + " " + c.page +
                             " " + std::to_string(c.plots));
                std::string plots;
                for (int i = 0; i < c.plots; ++i) plots += " --plot N";
                const auto result = RunShellCommand(ShellQuoted(ZQ_TOOL) + " render SET.ZQN" +
                                                    plots + " --paper --page " + c.page +
                                                    " -o sheet.pdf");
                ASSERT_EQ(result.exitCode, 0) << result.err;
                const std::vector<Page> pages = PagesOf("sheet.pdf");
                // A taller picture (a long legend, a polar plot on letter) may
                // take a page of its own.
                if (!isLong && mode == 'R') {
                    EXPECT_EQ(static_cast<int>(pages.size()), c.pages);
                } else {
                    EXPECT_GE(static_cast<int>(pages.size()), c.pages);
                    EXPECT_LE(static_cast<int>(pages.size()), c.plots);
                }
                for (const Page& page : pages) {
                    ASSERT_FALSE(page.words.empty());
                    double smallest = page.height;
                    for (const Word& word : page.words) {
                        EXPECT_GE(word.xMin, kMargin - 1) << word.text;
                        EXPECT_LE(word.xMax, page.width - kMargin + 1) << word.text;
                        EXPECT_GE(word.yMin, kMargin - 1) << word.text;
                        EXPECT_LE(word.yMax, page.height - kMargin + 1) << word.text;
                        smallest = std::min(smallest, (word.yMax - word.yMin) * kCapitalsOfBox);
                    }
                    EXPECT_GE(smallest, kTwoMillimetres * 0.98);
                }
            }
        }
    }
    std::string many;
    for (int i = 0; i < 49; ++i) many += " --plot N";
    const auto tooMany = RunShellCommand(ShellQuoted(ZQ_TOOL) + " render SET.ZQN" + many +
                                         " --page a4 -o many.pdf");
    EXPECT_EQ(tooMany.exitCode, 2);
    EXPECT_NE(tooMany.err.find("49 plots: a sheet takes at most 48"), std::string::npos)
        << tooMany.err;
}

}  // namespace

#endif
