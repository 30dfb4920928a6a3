#pragma once
// The main menu's steps: the whole menu, one item, the highlight.
#include <cstdint>

#include "storage/file_list.hpp"

namespace shell {

void DrawMainMenu(const storage::FileList& fileList, std::int16_t fileIndex);
void DrawMenuItem(const storage::FileList& fileList, std::int16_t fileIndex, int column, int row,
                  int textColour, int backgroundColour);
// The highlight from the old place to the new; the new item's letter.
char MoveHighlight(const storage::FileList& fileList, std::int16_t fileIndex, int oldColumn,
                   int oldRow, int newColumn, int newRow);

}  // namespace shell
