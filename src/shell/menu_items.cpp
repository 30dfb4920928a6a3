/*
 * Binds each main menu letter to its label and to the function that runs it, in one constant table
 * laid out as the menu's two columns. The menu finds cells by column and row, while the main loop
 * finds them by letter and calls run with the session. What run returns decides whether the menu
 * comes back or the program quits. Screens work directly on the session's members, so their
 * changes are there for the next item.
 */
#include "shell/private/menu_items.hpp"

#include <array>

#include "calibration/calibration_screen.hpp"
#include "editor/function_editor.hpp"
#include "files/file_menu.hpp"
#include "patterns/math_patterns.hpp"
#include "plot/plot_parameters_screen.hpp"
#include "plot/plot_screen.hpp"
#include "viewer/text_document_viewer.hpp"

namespace shell {
namespace {

using storage::Next;
using storage::Session;

// The function is a template argument because run is a plain pointer that takes only the session;
// each instantiation is a separate function that fits it. Unlike item K, nothing is saved here
// after the screen.
template <model::Function which>
Next Edit(Session& session) {
    editor::EditFunction(session.calibration, which, session.functionSet);
    return Next::MainMenu;
}

template <plot::PlotItem item>
Next Plot(Session& session) {
    plot::PlotScreen(session.calibration, item, session.functionSet);
    return Next::MainMenu;
}

// [column - 1][row - 1]
constexpr std::array<std::array<MenuItem, 8>, 2> kItems = {{
    {{{'A', "Introduction ............ A",
       [](Session&) {
           viewer::ShowIntroduction();
           return Next::MainMenu;
       }},
      {'B', "Operating instructions .. B",
       [](Session&) {
           viewer::ShowInstructions();
           return Next::MainMenu;
       }},
      {'C', "Calibrate screen ........ C",
       [](Session& session) {
           calibration::CalibrateScreen(session.calibration);
           return Next::MainMenu;
       }},
      {'D', "Edit F(x) ............... D", Edit<model::Function::F>},
      {'E', "Edit G(x) ............... E", Edit<model::Function::G>},
      {'F', "Edit H(x) ............... F", Edit<model::Function::H>},
      {'H', "Quit .................... H", [](Session&) { return Next::Quit; }},
      {}}},
    {{{'I', "Select, create or delete a file .. I", files::FileMenu},
      {'J', nullptr,
       [](Session& session) {
           storage::SaveToCurrentFile(session);
           return Next::MainMenu;
       }},
      {'K', "Select plot parameters ........... K",
       [](Session& session) {
           // Leaving the parameters saves them, as item J saves.
           plot::PlotParametersScreen(session.functionSet);
           storage::SaveToCurrentFile(session);
           return Next::MainMenu;
       }},
      {'L', "Plot F(x) ........................ L", Plot<plot::PlotItem::F>},
      {'M', "Plot G(x) ........................ M", Plot<plot::PlotItem::G>},
      {'N', "Plot H(x) ........................ N", Plot<plot::PlotItem::FGAndH>},
      {'O', "Plot F(x) and G(x) ............... O", Plot<plot::PlotItem::FAndG>},
      {'P', "Math patterns .................... P",
       [](Session& session) {
           patterns::MathPatterns(session.calibration);
           return Next::MainMenu;
       }}}},
}};

// A column ends at its last lettered item; the cells after it are empty.
constexpr int LastLetteredRow(const std::array<MenuItem, 8>& column) {
    // Scanning to the end instead of stopping at an empty cell gives the last lettered row,
    // counted from 1: 7 for the first column, whose eighth cell is empty, and 8 for the second.
    int last = 0;
    for (std::size_t row = 0; row < column.size(); ++row) {
        if (column[row].letter != 0) last = static_cast<int>(row) + 1;
    }
    return last;
}

constexpr int kLastRow[2] = {LastLetteredRow(kItems[0]), LastLetteredRow(kItems[1])};

}  // namespace

// Neither index is checked, so column must be 1 or 2 and row 1 to 8.
const MenuItem& MenuItemAt(int column, int row) { return kItems[column - 1][row - 1]; }

int LastMenuRow(int column) { return kLastRow[column - 1]; }

const MenuItem* MenuItemLettered(char letter) {
    // An empty cell also has letter 0, so without this test 0 would find that cell, and the main
    // loop would call its null run.
    if (letter == 0) return nullptr;
    for (const auto& column : kItems) {
        for (const MenuItem& item : column) {
            if (item.letter == letter) return &item;
        }
    }
    return nullptr;
}

}  // namespace shell
