/*
 * Turns the argument list into a finished decision, either to start the program or to end with an
 * exit code and ready-made text, without printing or exiting itself. The caller has to look at
 * runProgram, and when it is false write out the two texts and end with the code. ReadCommandLine
 * tests for no arguments, then a lone --help, then a lone --version, and refuses what gets past
 * these. Help and refusal share UsageText, so both show the same wording.
 */
#include "shell/command_line.hpp"

#include "platform/halt.hpp"

namespace shell {

// Adjacent literals are joined into one text, so each printed line has to carry its own newline,
// and the two columns depend on the spaces typed here. Nothing is filled in from constants or from
// the menu table: defaults, exit codes and menu letters are typed out, and a change to one of them
// elsewhere has to be repeated here. The letters are those of the menu items, not of the
// functions, so item F edits H and item H quits.
std::string UsageText() {
    return "Usage: zqgraph [--help | --version]\n"
           "\n"
           "zqgraph graphs elementary functions, driven from the keyboard. Without\n"
           "arguments it starts in a window.\n"
           "\n"
           "Settings (environment variables):\n"
           "  ZQ_DIR=FOLDER         the folder of the program's files (default: the\n"
           "                        current folder)\n"
           "  ZQ_HOST=headless      no window; keys come from ZQ_KEYS or ZQ_KEYS_FILE\n"
           "  ZQ_KEYS=SCRIPT        the key script, for example '<Down><Enter>'\n"
           "  ZQ_KEYS_FILE=PATH     read the key script from a file\n"
           "  ZQ_SNAPSHOTS=FOLDER   a snapshot at every wait and at the end\n"
           "  ZQ_HEADLESS_DRIVER=N  the display driver detection reports (default 9);\n"
           "                        none makes graphics fail\n"
           "  ZQ_CLOCK=HH:MM:SS.hh  the time of day a headless run starts at\n"
           "                        (default: now)\n"
           "  ZQ_PICTURES_DIR=FOLDER\n"
           "                        where F12 saves (default: the program's folder;\n"
           "                        the installed command: your pictures folder)\n"
           "\n"
           "Screens and their keys (the letters are the main menu's):\n"
           "  Main menu             arrows move, Enter or Esc chooses, or the item's\n"
           "                        letter: A, B documents; C calibration; D, E, F\n"
           "                        edit F, G, H; H quit; I file menu; J save;\n"
           "                        K plot parameters; L, M, N, O plots; P patterns\n"
           "  Edit F, G (D, E)      Up, Down the form; Left, Right the constant; type\n"
           "                        0-9 + - . / or a-t (e, sin, cos, tan, ctn),\n"
           "                        Backspace; an arrow, Enter or Esc takes it;\n"
           "                        Enter or Esc leaves (Enter not after a refusal)\n"
           "  Edit H (F)            Up, Down the combination; Enter or Esc leaves\n"
           "  Plot parameters (K)   Up, Down or Right the line; type 0-9 + - . / or\n"
           "                        P, R; Left or Backspace; Enter takes it, Enter\n"
           "                        with nothing typed or Esc leaves and saves\n"
           "  Plots (L, M, N, O)    Enter goes back; a key while drawing stops it; the\n"
           "                        window's title reads off the point under the pointer\n"
           "                        or the trace point (see the window keys)\n"
           "  File menu (I)         arrows choose the file; 1 create, 2 delete,\n"
           "                        3 rename, 4, 5 or Enter load it and go back,\n"
           "                        6 quit\n"
           "  Calibration (C)       Enter, then arrows stretch the circle; Enter or\n"
           "                        Esc saves and leaves\n"
           "  Documents (A, B)      Enter for each page, to the end\n"
           "  Math patterns (P)     a key stops them, then Enter (twice after a key\n"
           "                        other than Enter)\n"
           "\n"
           "Window keys:\n"
           "  F11, Alt+Enter        fullscreen on or off\n"
           "  F12                   save the picture as zqgraph-YYYYMMDD-HHMMSS.png\n"
           "                        in ZQ_PICTURES_DIR, else the program's folder\n"
           "  Space                 while a plot waits: hear it, each curve in turn\n"
           "                        left to right, its pitch rising with its value\n"
           "  Left, Right, Up, Down while a plot waits: move a trace point along the\n"
           "                        curve, choose the curve; Home, End the window's\n"
           "                        ends; PgDn, PgUp the next, previous root, turn\n"
           "                        or meeting point; read out in the title\n"
           "\n"
           "Files: ZQCAL.DAT (the calibration, required), ZQ_INTRO.TXT, ZQ_INSTR.TXT\n"
           "and the function files *.ZQN are kept in the program's folder. The\n"
           "installed command uses $XDG_DATA_HOME/zqgraph (~/.local/share/zqgraph),\n"
           "where it copies the shipped files that are missing.\n"
           "\n"
           "Exit codes: 0 after Quit, 1 when graphics cannot start, 3 when a key\n"
           "script is used up, 64 for a wrong call or unusable settings, and the\n"
           "error number of a failed file step (2 missing file).\n";
}

// An option counts only when it stands alone and matches exactly, so --HELP, -h and an empty
// argument are all refused.
CommandLineOutcome ReadCommandLine(const std::vector<std::string>& arguments,
                                   std::string_view version) {
    CommandLineOutcome outcome;
    if (arguments.empty()) {
        outcome.runProgram = true;
        return outcome;
    }
    if (arguments.size() == 1 && arguments[0] == "--help") {
        outcome.standardOutput = UsageText();
        return outcome;
    }
    if (arguments.size() == 1 && arguments[0] == "--version") {
        // The view is copied into a string so that it can be joined with the literals around it.
        outcome.standardOutput = "zqgraph " + std::string(version) + "\n";
        return outcome;
    }
    // A list that gets here and begins with a known option has at least two entries, because a
    // lone option has returned above, so arguments[1] exists. The word after the option is then
    // the one to name: --help x names x, --help --version names --version, and x --help names x.
    const std::string& wrong = arguments[0] == "--help" || arguments[0] == "--version"
                                   ? arguments[1]
                                   : arguments[0];
    outcome.exitCode = platform::kUsageExitCode;
    // The refusal goes to the error text and leaves standardOutput empty, so output that is
    // redirected to a file gets none of it.
    outcome.standardError = "zqgraph: cannot use the argument '" + wrong + "'\n\n" + UsageText();
    return outcome;
}

}  // namespace shell
