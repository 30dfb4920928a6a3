// zqtool render, run as the built program: its pictures against what the plot
// screen showed in a scripted session, as the screen's own picture, as vectors,
// as blocks and on paper.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "support/render_fixture.hpp"

#ifdef ZQ_TOOL

namespace {

using namespace render_tests;

// ---------------------------------------------------------------------------
// --raw: the plot screen's own snapshot.

class RawPicture : public Render, public ::testing::WithParamInterface<std::string> {};

// Each set is plotted by a program session in both modes, and the four screens are compared with
// --raw pictures first pixel by pixel, then as whole files. plots[i] belongs to the i-th letter of
// LMNO.
TEST_P(RawPicture, IsThePlotScreensSnapshotForEveryPlotInBothModes) {
    const golden::GoldenCase& c = CaseNamed(GetParam());
    // A folder of its own, so the snapshots written for comparison do not show up in Entries()
    // below.
    const testing_support::TemporaryFolder expected;
    for (const char mode : {'R', 'P'}) {
        SCOPED_TRACE(mode);
        model::FunctionSet set = c.set;
        set.coordMode = mode;
        const std::vector<platform::Image> plots = ProgramPlots(set, c);
        ASSERT_EQ(plots.size(), 4u);
        // L and M from a file of the other mode, turned by the option.
        model::FunctionSet other = set;
        // The file says the opposite of what is wanted, so L and M only come out right if --rect
        // or --polar overrides the mode stored in the file.
        other.coordMode = mode == 'R' ? 'P' : 'R';
        WriteBytes("OTHER.ZQN", Encoded(other));
        const std::string calibrationBefore = FileContent(Path("ZQCAL.DAT"));
        // Clears the pictures of the first mode, so that none of them can pass for this round's
        // output.
        Remove("out");
        std::filesystem::create_directory(Path("out"));
        // Taken once OTHER.ZQN and the out folder exist; anything that appears later was left by
        // the tool.
        const std::vector<std::string> before = Entries();
        const std::string letters = "LMNO";
        for (std::size_t i = 0; i < letters.size(); ++i) {
            const std::string letter(1, letters[i]);
            SCOPED_TRACE(letter);
            const std::string out = "out/" + letter + ".png";
            std::vector<std::string> args = {"render"};
            // L and M use the turned file and an option, N and O the file in the wanted mode
            // without one, so both ways of choosing the mode are covered.
            if (i < 2) {
                args.insert(args.end(), {"OTHER.ZQN", mode == 'R' ? "--rect" : "--polar"});
            } else {
                args.push_back("DEFAULT.ZQN");
            }
            args.insert(args.end(), {"--plot", letter, "--raw", "-o", out});
            if (c.calibration) args.insert(args.end(), {"--calibration", "ZQCAL.DAT"});
            const CommandResult result = RunTool(args);
            ASSERT_EQ(result.exitCode, 0) << result.err;
            EXPECT_EQ(result.err, "");
            const auto picture = ReadPng(Path(out).string());
            ASSERT_TRUE(picture.has_value());
            // The size must be right before the loop below indexes the pixels by the screen's own
            // dimensions.
            ASSERT_EQ(picture->width, kWidth);
            ASSERT_EQ(picture->height, kHeight);
            EXPECT_TRUE(picture->palette);
            // Differences are counted and checked once, so a wrong picture gives one failure with
            // a number instead of up to 224000 of them.
            int differences = 0;
            for (int p = 0; p < kWidth * kHeight; ++p) {
                differences += picture->pixels[p] != RgbOf(plots[i][p]);
            }
            EXPECT_EQ(differences, 0);
            // Byte for byte the snapshot file a scripted session writes.
            const auto snapshotFile = expected / (letter + mode + ".png");
            ASSERT_TRUE(host::WritePalettePng(plots[i], snapshotFile.string()));
            // Compared inside EXPECT_TRUE so that a failure does not print two binary files.
            EXPECT_TRUE(FileContent(snapshotFile) == FileContent(Path(out)));
        }
        // Nothing written but the pictures.
        EXPECT_EQ(Entries(), before);
        EXPECT_EQ(EntriesOf(Path("out")),
                  (std::vector<std::string>{"L.png", "M.png", "N.png", "O.png"}));
        // The calibration record is an input: a render may read it but must leave its bytes alone.
        EXPECT_TRUE(FileContent(Path("ZQCAL.DAT")) == calibrationBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sets, RawPicture,
    ::testing::Values("standard", "calibrated", "damaged-calibration", "steep", "poles-f-over-g",
                      "even-roots-g-of-f", "value-999.999", "forms-h5", "forms-h8", "bad-codes",
                      "huge-window", "upside-down", "flat-window", "random-2"),
    [](const auto& info) {
        std::string name = info.param;
        // GoogleTest takes only letters, digits and underscores in these names: "value-999.999"
        // becomes "value_999_999". Names must stay distinct after the change.
        std::replace_if(
            name.begin(), name.end(),
            [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return name;
    });

// ---------------------------------------------------------------------------
// SVG and PDF: the same picture as vectors.

// How far the drawn colour has gone from black towards the screen colour.
double Towards(std::uint32_t rgb, std::uint32_t target) {
    // Projects rgb onto target and divides by target's squared length: black gives 0, the target
    // itself 1. With target 0x0000FF, 0x000080 gives 128 * 255 / 255^2, about 0.5. A black target
    // would divide by zero, so callers pass lit colours only.
    double dot = 0, length = 0;
    for (const int shift : {16, 8, 0}) {
        dot += Channel(rgb, shift) * Channel(target, shift);
        length += Channel(target, shift) * Channel(target, shift);
    }
    return dot / length;
}

// How closely a rasterised vector picture shows a palette picture.
struct Likeness {
    double shown = 0;      // lit pixels drawn at least half-way in their colour nearby
    double explained = 0;  // strongly drawn pixels that have a lit pixel nearby
    // How much better the drawing matches the screen in place than moved by
    // a pixel or two any way: above 1 when nothing is out of place.
    double inPlace = 0;
};

// shown falls when the drawing misses something, explained when it adds something, and inPlace
// when it is shifted. The first two look one pixel around and so forgive a small shift, which is
// why the third is needed. Both pictures must be kWidth by kHeight. With nothing lit or nothing
// strongly drawn a ratio is 0/0, not a number, and the EXPECT_GE in ExpectLike then fails.
Likeness Compare(const platform::Image& screen, const RgbPicture& drawn) {
    const auto at = [&](int x, int y) {
        return drawn.pixels[static_cast<std::size_t>(y) * kWidth + x];
    };
    const auto screenAt = [&](int x, int y) {
        return screen[static_cast<std::size_t>(y) * kWidth + x];
    };
    const auto inside = [](int x, int y) { return x >= 0 && y >= 0 && x < kWidth && y < kHeight; };
    long lit = 0, shown = 0, strong = 0, explained = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int colour = screenAt(x, y);
            bool nearShown = false, nearLit = false;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    // Pixels on the border have fewer neighbours; without this the index would
                    // leave the picture or wrap to another row.
                    if (!inside(x + dx, y + dy)) continue;
                    // The test for black comes first because Towards cannot take a black target.
                    if (colour != 0 && Towards(at(x + dx, y + dy), RgbOf(colour)) >= 0.5)
                        nearShown = true;
                    if (screenAt(x + dx, y + dy) != 0) nearLit = true;
                }
            }
            if (colour != 0) {
                ++lit;
                shown += nearShown;
            }
            const std::uint32_t rgb = at(x, y);
            // Strong means that the brightest channel is at least about half of full. Fainter
            // pixels are taken as the soft edges of anti-aliased lines and need no lit pixel to
            // explain them.
            if (std::max({Channel(rgb, 16), Channel(rgb, 8), Channel(rgb, 0)}) >= 0x80) {
                ++strong;
                explained += nearLit;
            }
        }
    }
    // Lays the drawing over the screen with an offset of dx, dy and adds up how far each lit
    // pixel's colour is reached. Pixels pushed off the picture add nothing.
    const auto agreement = [&](int dx, int dy) {
        double sum = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const int colour = screenAt(x, y);
                if (colour != 0 && inside(x + dx, y + dy))
                    sum += Towards(at(x + dx, y + dy), RgbOf(colour));
            }
        }
        return sum;
    };
    // The best of the 24 offsets up to two pixels each way, the place itself left out. Were the
    // drawing one pixel to the right, the offset 1, 0 would score highest and the ratio below
    // would fall under 1.
    double moved = 0;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            if (dx != 0 || dy != 0) moved = std::max(moved, agreement(dx, dy));
        }
    }
    // The casts come before the divisions: whole-number division would turn every share below 1
    // into 0.
    return {static_cast<double>(shown) / lit, static_cast<double>(explained) / strong,
            agreement(0, 0) / moved};
}

// set is the name of a golden case, mode the 'R' or 'P' written into its file, and letter the plot
// to draw.
struct VectorCase {
    const char* set;
    char mode;
    const char* letter;
};

// GoogleTest finds this by its name and argument type and uses it to print the parameter;
// otherwise it would show the struct as raw bytes.
void PrintTo(const VectorCase& c, std::ostream* out) {
    *out << c.set << " " << c.mode << " " << c.letter;
}

// Prepare comes first: it writes SET.ZQN and fills options_, which Vectors then passes on. The
// reference screen and the vector drawing are thus made from the same file and the same
// calibration, and ExpectLike compares them.
class VectorPicture : public Render, public ::testing::WithParamInterface<VectorCase> {
protected:
    // The reference is the tool's own --raw plot, which RawPicture holds against the program's
    // screen. The tests check its size before they use it, since Compare indexes it without a
    // check.
    platform::Image Prepare() {
        const golden::GoldenCase& c = CaseNamed(GetParam().set);
        model::FunctionSet set = c.set;
        set.coordMode = GetParam().mode;
        WriteBytes("SET.ZQN", Encoded(set));
        if (c.calibration) {
            WriteBytes("CAL.DAT", *c.calibration);
            options_ = {"--calibration", "CAL.DAT"};
        }
        return RawPlot("SET.ZQN", GetParam().letter, options_);
    }
    CommandResult Vectors(const std::string& output) {
        std::vector<std::string> args = {"render",          "SET.ZQN", "--plot",
                                         GetParam().letter, "-o",      output};
        args.insert(args.end(), options_.begin(), options_.end());
        return RunTool(args);
    }
    // An ASSERT here leaves only this helper, not the test; it stops Compare from running on a
    // picture of the wrong size.
    void ExpectLike(const platform::Image& screen, const std::string& rasterised) {
        const auto drawn = ReadPng(rasterised);
        ASSERT_TRUE(drawn.has_value());
        ASSERT_EQ(drawn->width, kWidth);
        ASSERT_EQ(drawn->height, kHeight);
        const Likeness likeness = Compare(screen, *drawn);
        // In place the drawing must score at least a fifth better than at any offset. The shares
        // leave little slack: of 1000 lit pixels 10 may be missing, of 1000 strongly drawn ones 5
        // may be unexplained.
        EXPECT_GE(likeness.inPlace, 1.2);
        EXPECT_GE(likeness.shown, 0.99);
        EXPECT_GE(likeness.explained, 0.995);
    }

    // Empty when the set has no calibration; the tests also use that to work out the height they
    // expect.
    std::vector<std::string> options_;
};

TEST_P(VectorPicture, SvgDrawnAt640By350IsThePlotUpToAntiAliasing) {
    // A missing converter fails the test rather than skipping it, and the message names the
    // package to install.
    ASSERT_TRUE(testing_support::HaveProgram("rsvg-convert")) << "apt-get install librsvg2-bin";
    const platform::Image screen = Prepare();
    ASSERT_EQ(screen.size(), static_cast<std::size_t>(kWidth * kHeight));
    const auto result = Vectors("plot.svg");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string svg = FileContent(Path("plot.svg"));
    EXPECT_NE(svg.find("width=\"640px\""), std::string::npos);
    EXPECT_NEAR(NumberAfter(svg, "height=\""), PictureHeightOf(GetParam().mode, !options_.empty()),
                0.01);
    // The picture is taller than 350 units, so the drawing is squeezed to the screen's own 640 by
    // 350 grid; only then can Compare go pixel by pixel.
    const auto drawn = RunShellCommand("rsvg-convert -w 640 -h 350 -o drawn.png plot.svg");
    ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
    ExpectLike(screen, Path("drawn.png").string());
}

TEST_P(VectorPicture, PdfOpensAsOne4By3PageThatDrawsThePlot) {
    ASSERT_TRUE(testing_support::HaveProgram("pdfinfo")) << "apt-get install poppler-utils";
    const platform::Image screen = Prepare();
    ASSERT_EQ(screen.size(), static_cast<std::size_t>(kWidth * kHeight));
    const auto result = Vectors("plot.pdf");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto info = RunShellCommand("pdfinfo plot.pdf");
    ASSERT_EQ(info.exitCode, 0) << info.err;
    // The runs of blanks are pdfinfo's column layout and are part of the match.
    EXPECT_NE(info.out.find("Pages:           1\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Page size:       640 x "), std::string::npos) << info.out;
    EXPECT_NEAR(NumberAfter(info.out, "Page size:       640 x "),
                PictureHeightOf(GetParam().mode, !options_.empty()), 0.01);
    EXPECT_NE(info.out.find(std::string("Title:           SET.ZQN, plot ") + GetParam().letter),
              std::string::npos)
        << info.out;
    // The two scale options set width and height separately, which squeezes the page to the
    // screen's grid. -singlefile keeps the page number out of the name, so the result is
    // drawn.png.
    const auto drawn = RunShellCommand(
        "pdftoppm -png -singlefile -scale-to-x 640 -scale-to-y 350 plot.pdf drawn");
    ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
    ExpectLike(screen, Path("drawn.png").string());
}

INSTANTIATE_TEST_SUITE_P(
    Plots, VectorPicture,
    ::testing::Values(VectorCase{"standard", 'R', "N"}, VectorCase{"standard", 'P', "N"},
                      VectorCase{"steep", 'R', "O"}, VectorCase{"even-roots", 'P', "M"},
                      VectorCase{"forms-h3", 'R', "N"}, VectorCase{"huge-window", 'R', "N"},
                      VectorCase{"damaged-calibration", 'P', "N"},
                      VectorCase{"calibrated", 'P', "O"}, VectorCase{"random-4", 'R', "N"}),
    [](const auto& info) {
        // The std::string must come first: adding the mode's char to a plain const char* would
        // move the pointer instead of appending a letter. The result reads like standard_R_N.
        std::string name = std::string(info.param.set) + "_" + info.param.mode + "_" +
                           info.param.letter;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

// ---------------------------------------------------------------------------
// PNG at 4:3 and for paper.

TEST_F(Render, PngIsTheScreenInBlocksAtScaleTimes640By480) {
    model::FunctionSet set{};
    model::SetStandardValues(set);
    WriteBytes("SET.ZQN", Encoded(set));
    const platform::Image screen = RawPlot("SET.ZQN", "N");
    ASSERT_EQ(screen.size(), static_cast<std::size_t>(kWidth * kHeight));
    const struct {
        std::vector<std::string> option;
        int scale;
    } cases[] = {{{}, 2}, {{"--scale", "1"}, 1}, {{"--scale", "3"}, 3}, {{"--scale", "8"}, 8}};
    // The first case passes no --scale and expects 2, which fixes the default; 1 and 8 are the
    // smallest and largest scales tried here.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        std::vector<std::string> args = {"render", "SET.ZQN", "--plot", "N", "-o", "plot.png"};
        args.insert(args.end(), c.option.begin(), c.option.end());
        const auto result = RunTool(args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const auto picture = ReadPng(Path("plot.png").string());
        ASSERT_TRUE(picture.has_value());
        ASSERT_EQ(picture->width, 640 * c.scale);
        ASSERT_EQ(picture->height, 480 * c.scale);
        int wrongRows = 0;
        for (int y = 0; y < picture->height; ++y) {
            // The screen row whose middle is nearest to this row's middle.
            const double middle = (y + 0.5) * kHeight / picture->height;
            // At scale 1, 480 rows show 350: rows 0, 1 and 2 have their middles at 0.36, 1.09 and
            // 1.82, so they show screen rows 0, 1 and 1. Some screen rows are drawn twice, none
            // are blended.
            const int row = static_cast<int>(std::floor(middle));
            bool same = true;
            // Columns are plain blocks, scale pixels for each screen pixel, hence x / c.scale. The
            // loop stops at the first difference, so wrong rows are counted, not wrong pixels.
            for (int x = 0; x < picture->width && same; ++x) {
                same = picture->At(x, y) ==
                       RgbOf(screen[static_cast<std::size_t>(row) * kWidth + x / c.scale]);
            }
            wrongRows += !same;
        }
        EXPECT_EQ(wrongRows, 0);
    }
}

TEST_F(Render, PaperIsWhiteWithGreyAxesAndCurvesDarkEnoughToRead) {
    model::FunctionSet set{};
    model::SetStandardValues(set);
    for (const char mode : {'R', 'P'}) {
        SCOPED_TRACE(mode);
        set.coordMode = mode;
        WriteBytes("SET.ZQN", Encoded(set));
        const platform::Image screen = RawPlot("SET.ZQN", "N");
        ASSERT_EQ(screen.size(), static_cast<std::size_t>(kWidth * kHeight));
        const auto result = RunTool(
            {"render", "SET.ZQN", "--plot", "N", "--paper", "--scale", "1", "-o", "paper.png"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const auto picture = ReadPng(Path("paper.png").string());
        ASSERT_TRUE(picture.has_value());
        // Each screen colour has become one paper colour.
        std::map<int, std::uint32_t> paper;
        bool oneEach = true;
        for (int y = 0; y < picture->height; ++y) {
            // The same choice of row as in the block test above; the value is never negative, so
            // the cast rounds down as floor does.
            const int row = static_cast<int>((y + 0.5) * kHeight / picture->height);
            for (int x = 0; x < picture->width; ++x) {
                const int colour = screen[static_cast<std::size_t>(row) * kWidth + x];
                // emplace stores a colour only the first time it is met and otherwise returns the
                // stored one. The first pixel of each screen colour thus sets its paper colour,
                // and every later one must agree.
                const auto [found, added] = paper.emplace(colour, picture->At(x, y));
                oneEach = oneEach && (added || found->second == picture->At(x, y));
            }
        }
        EXPECT_TRUE(oneEach);
        EXPECT_EQ(paper.at(platform::kBlack), 0xFFFFFFu);
        // The axes are light red on the screen. On paper they must be a true grey, all three
        // channels equal, and of middling brightness.
        const std::uint32_t grey = paper.at(platform::kLightRed);
        EXPECT_TRUE(Channel(grey, 16) == Channel(grey, 8) && Channel(grey, 8) == Channel(grey, 0));
        EXPECT_GE(Channel(grey, 0), 0x60);
        EXPECT_LE(Channel(grey, 0), 0xA0);
        for (const int colour :
             {platform::kYellow, platform::kLightBlue, platform::kLightMagenta}) {
            SCOPED_TRACE(colour);
            // The colour must occur in the plot, or paper.at below would throw.
            ASSERT_EQ(paper.count(colour), 1u);
            const std::uint32_t ink = paper.at(colour), screenRgb = RgbOf(colour);
            EXPECT_GE(ContrastWithWhite(ink), 4.5);
            // The same hue, only darker.
            for (const auto& [a, b] : {std::pair{16, 8}, std::pair{8, 0}, std::pair{16, 0}}) {
                // The hue is compared by the order of the channels, pair by pair: a channel that
                // is larger on the screen stays larger on paper, and two that are equal stay
                // equal.
                EXPECT_EQ(Channel(ink, a) > Channel(ink, b),
                          Channel(screenRgb, a) > Channel(screenRgb, b));
                EXPECT_EQ(Channel(ink, a) == Channel(ink, b),
                          Channel(screenRgb, a) == Channel(screenRgb, b));
            }
            for (const int shift : {16, 8, 0})
                EXPECT_LE(Channel(ink, shift), Channel(screenRgb, shift));
        }
    }
}

TEST_F(Render, PaperVectorsAreOnWhiteWithTheGridInGrey) {
    ASSERT_TRUE(testing_support::HaveProgram("rsvg-convert")) << "apt-get install librsvg2-bin";
    model::FunctionSet set{};
    model::SetStandardValues(set);
    WriteBytes("SET.ZQN", Encoded(set));
    const platform::Image screen = RawPlot("SET.ZQN", "L");
    ASSERT_EQ(screen.size(), static_cast<std::size_t>(kWidth * kHeight));
    const auto result = RunTool({"render", "SET.ZQN", "--plot", "L", "--paper", "-o", "paper.svg"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The picture's 480 units at the screen's 350 rows; the legend under it.
    const double height = NumberAfter(FileContent(Path("paper.svg")), "height=\"");
    // The legend has to add height; at 480 or less there would be none under the picture.
    ASSERT_GT(height, 480);
    // Keeps 350 rows for every 480 units: a height of 528 gives 385 rows. The first 350 rows then
    // lie on the screen's rows one to one, with the legend below them.
    const int rows = static_cast<int>(std::lround(height * kHeight / 480));
    ASSERT_EQ(RunShellCommand("rsvg-convert -w 640 -h " + std::to_string(rows) +
                              " -o drawn.png paper.svg")
                  .exitCode,
              0);
    const auto drawn = ReadPng(Path("drawn.png").string());
    ASSERT_TRUE(drawn.has_value());
    int background = 0, backgroundWhite = 0, grid = 0, gridGrey = 0;
    // Starts one pixel in and stops one short, so the 3 by 3 neighbourhood stays on the screen.
    // Ending at kHeight also leaves the legend out.
    for (int y = 1; y + 1 < kHeight; ++y) {
        for (int x = 1; x + 1 < kWidth; ++x) {
            const auto screenAt = [&](int dx, int dy) {
                return screen[static_cast<std::size_t>(y + dy) * kWidth + x + dx];
            };
            const std::uint32_t rgb = drawn->At(x, y);
            bool allBlack = true, allRed = true;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    allBlack = allBlack && screenAt(dx, dy) == platform::kBlack;
                }
            }
            // Inside a horizontal grid line: the rows above and below it too.
            for (int dx = -1; dx <= 1; ++dx)
                allRed = allRed && screenAt(dx, 0) == platform::kLightRed;
            // Only pixels with all eight neighbours black count as background, so the soft edge of
            // a line next to them cannot spoil the exact white asked for below.
            if (allBlack) {
                ++background;
                backgroundWhite += rgb == 0xFFFFFFu;
            }
            // Three light red pixels in a row with black directly above and below: the inside of a
            // horizontal line one pixel thick, away from crossings.
            if (allRed && screenAt(0, -1) == platform::kBlack &&
                screenAt(0, 1) == platform::kBlack) {
                ++grid;
                const int r = Channel(rgb, 16), g = Channel(rgb, 8), b = Channel(rgb, 0);
                // A light grey line, thinner than a pixel at this size.
                gridGrey += std::abs(r - g) <= 4 && std::abs(g - b) <= 4 && r > 0x80 && r < 0xF8;
            }
        }
    }
    ASSERT_GT(background, 0);
    // Enough grid pixels must have been found for the share below to mean anything; with none it
    // would be 0/0.
    ASSERT_GT(grid, 1000);
    // Background must be white without exception, while 1 in 100 grid pixels may miss the range of
    // greys.
    EXPECT_EQ(backgroundWhite, background);
    EXPECT_GE(static_cast<double>(gridGrey) / grid, 0.99);
}

}  // namespace

#endif  // ZQ_TOOL
