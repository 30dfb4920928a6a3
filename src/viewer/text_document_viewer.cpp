/*
 * Shows a text file page by page on a blue text screen, waiting for Enter after each full page and
 * once more at the end, before the file is closed.
 */
#include "viewer/text_document_viewer.hpp"

#include <string>

#include "platform/checked_file.hpp"
#include "platform/text_console.hpp"

namespace viewer {
namespace {

// With the blank line and the prompt that follow, a full page takes 25 rows.
constexpr int kLinesPerPage = 23;
constexpr std::size_t kLineLength = 80;

void PromptForEnter() {
    platform::WriteLine();
    platform::WriteLine(std::string(27, ' ') + "To continue, press the enter key.");
    platform::ReadLine();
}

}  // namespace

void ShowTextDocument(std::string_view fileName) {
    platform::TextBackground(1);
    platform::TextColor(15);
    platform::ClrScr();
    int count = 0;
    platform::FileVariable file;
    platform::BindFile(file, fileName);
    platform::OpenTextForReading(file);
    do {
        ++count;
        platform::Write(std::string(6, ' '));
        platform::WriteLine(platform::ReadTextLine(file, kLineLength));
        if (count == kLinesPerPage) {
            PromptForEnter();
            count = 0;
            platform::ClrScr();
        }
    } while (!platform::AtEndOfText(file));
    // The loop pauses only after full pages, so this keeps the last lines readable until Enter.
    PromptForEnter();
    platform::CloseFile(file);
}

void ShowIntroduction() { ShowTextDocument("ZQ_INTRO.TXT"); }
void ShowInstructions() { ShowTextDocument("ZQ_INSTR.TXT"); }

}  // namespace viewer
