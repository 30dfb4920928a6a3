// What is typed in the editor is what the plots draw, with the same caption.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "editor/editor_session.hpp"
#include "model/number_text.hpp"

namespace {

using namespace editor_testing;
using model::FunctionSet;

struct PlotCase {
    const char* name;
    const char* editKeys;  // from the main menu, back to it
    char plot;             // main-menu letter of the plot
    char coordMode;
    std::function<void(FunctionSet&)> typed;  // the same change made directly
    int captionRow;                           // of the edited function on the plot; 0 none
    friend std::ostream& operator<<(std::ostream& out, const PlotCase& c) { return out << c.name; }
};

class EditingAndPlotting : public EditorSession, public ::testing::WithParamInterface<PlotCase> {};

TEST_P(EditingAndPlotting, ATypedFunctionIsPlottedAsTheSameSetReadFromAFile) {
    const PlotCase& c = GetParam();
    StartSet().coordMode = c.coordMode;
    const auto edited = SaveSession(std::string(c.editKeys) + std::string(1, c.plot) + "<Enter>");
    FunctionSet expected = StartSet();
    c.typed(expected);
    EXPECT_TRUE(SavedIs(expected));

    const auto screens = GraphicsScreens(edited);
    ASSERT_GE(screens.size(), 2u);
    const host::Snapshot& plot = *screens.back();  // waiting for the closing line
    const host::Snapshot& lastEdit = *screens[screens.size() - 2];

    StartSet() = expected;
    const auto fromFile = Session(std::string(1, c.plot) + "<Enter>h");
    const auto fileScreens = GraphicsScreens(fromFile);
    ASSERT_FALSE(fileScreens.empty());
    EXPECT_EQ(plot.image, fileScreens.back()->image);

    // Something of the curve is on the screen, below the captions.
    const int colour = c.plot == 'l' ? kYellow : c.plot == 'm' ? kLightBlue : kMagenta;
    EXPECT_GT(CountInRows(plot.image, colour, 91, 328), 100);

    if (c.captionRow == 0) return;
    // The edit screen's caption stands at (40, 28); the plot's at (40, row).
    platform::Image shifted(plot.image.size(), 0);
    const int shift = c.captionRow - 28;
    for (int y = 0; y <= 42; ++y) {
        std::copy_n(plot.image.begin() + (y + shift) * 640, 640, shifted.begin() + y * 640);
    }
    // The polar grid's top angle label (light red) reaches into G's band.
    std::replace(shifted.begin(), shifted.end(), std::uint8_t{12}, std::uint8_t{0});
    EXPECT_TRUE(SameRows(shifted, lastEdit.image, 0, 42));
}

void ConstantTwo(FunctionSet& s) {
    Slot(s, kF, 1).coef[5] = model::ParseNumber("0").value;
    Slot(s, kF, 1).coef[4] = model::ParseNumber("0").value;
    Slot(s, kF, 1).coef[3] = model::ParseNumber("2").value;
}

void ThreeCosTwoX(FunctionSet& s) {
    s.gForm = 3;
    Slot(s, kG, 3).coef[2] = model::ParseNumber("3").value;
    model::AssignText(s.gTrigName, "cos");
    Slot(s, kG, 3).coef[3] = model::ParseNumber("2").value;
}

void SquareRootOfG(FunctionSet& s) {
    Slot(s, kF, 1).coef[5] = model::ParseNumber("0").value;
    Slot(s, kF, 1).expNum[4] = model::ToReal48(1);
    Slot(s, kF, 1).expDen[4] = model::ToReal48(2);
    s.hCombination = 7;
}

// The keys that type each function.
constexpr const char* kTypeConstantTwo = "d0<Right><Right>0<Right><Right>2<Left><Esc>";
constexpr const char* kTypeThreeCosTwoX = "e<Down>0<Right>3<Right>cos<Right><Right>2<Left><Esc>";
constexpr const char* kTypeComposition =
    "d0<Right><Right><Right>2/4<Esc>f<Down><Down><Down><Down><Down><Down><Esc>";

INSTANTIATE_TEST_SUITE_P(
    Functions, EditingAndPlotting,
    ::testing::Values(PlotCase{"ConstantRectangular", kTypeConstantTwo, 'l', 'R', ConstantTwo, 28},
                      PlotCase{"ConstantPolar", kTypeConstantTwo, 'l', 'P', ConstantTwo, 28},
                      PlotCase{"TrigRectangular", kTypeThreeCosTwoX, 'm', 'R', ThreeCosTwoX, 70},
                      PlotCase{"TrigPolar", kTypeThreeCosTwoX, 'm', 'P', ThreeCosTwoX, 70},
                      PlotCase{"CompositionRectangular", kTypeComposition, 'n', 'R', SquareRootOfG,
                               0},
                      PlotCase{"CompositionPolar", kTypeComposition, 'n', 'P', SquareRootOfG, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
