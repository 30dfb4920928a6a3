#pragma once
// The text-mode main menu: a two-column grid of lettered items with an
// arrow-key highlight.
#include <cstdint>
#include <string>

#include "storage/file_list.hpp"

namespace shell {

char MainMenu(const storage::FileList& fileList, std::int16_t& menuRow, std::int16_t& menuColumn,
              std::int16_t fileIndex);
void DrawMainMenu(const storage::FileList& fileList, std::int16_t fileIndex);
void DrawMenuItem(const storage::FileList& fileList, std::int16_t fileIndex, int column, int row,
                  int textColour, int backgroundColour);
void MoveHighlight(const storage::FileList& fileList, std::int16_t fileIndex, int newColumn,
                   int newRow, int oldRow, int oldColumn, char& letter);
void UpperCaseLetter(char& character);

// The text of item J, naming the current file.
std::string SaveLabel(const storage::FileList& fileList, std::int16_t fileIndex);

}  // namespace shell
