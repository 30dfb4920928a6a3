#pragma once
// Paged display of the two text documents shipped beside the program.
#include <string_view>

namespace viewer {

void ShowTextDocument(std::string_view fileName);
void ShowIntroduction();  // ZQ_INTRO.TXT
void ShowInstructions();  // ZQ_INSTR.TXT

}  // namespace viewer
