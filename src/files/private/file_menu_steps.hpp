#pragma once
// The file menu's steps: its screen, its highlight and its options.
#include <cstdint>
#include <string_view>

#include "model/function_set.hpp"
#include "storage/file_list.hpp"

namespace files {

using storage::FileList;

// Options as SelectFileAndOption returns them: '1' to '6', or the enter key.
constexpr char kCreateOption = '1';
constexpr char kDeleteOption = '2';
constexpr char kRenameOption = '3';
constexpr char kLoadOption = '4';
constexpr char kMainMenuOption = '5';
constexpr char kQuitOption = '6';
constexpr char kEnterOption = 13;

// Clears the screen and writes the menu; returns how many names it listed.
int DrawFileMenu(const FileList& fileList);
// The row (from 0) of the last listed name.
int LastFileRow(int count);
// Entries from 1; the cursor is left at column 76 of the "Main menu" line.
void MoveFileHighlight(const FileList& fileList, int lastRow, int oldEntry, int newEntry);
// Shows the menu and returns the option chosen, with fileIndex on the
// highlighted entry.
char SelectFileAndOption(const FileList& fileList, std::int16_t& fileIndex);

// The set (just loaded from the highlighted file) saved under a new name,
// which becomes the current file.
void CreateFunctionFile(const model::FunctionSet& functionSet, FileList& fileList,
                        std::int16_t& fileIndex);
// Never DEFAULT.ZQN; afterwards the start-up set and list, DEFAULT current.
// False when nothing was deleted (DEFAULT.ZQN).
bool DeleteFunctionFile(std::string_view fileName, model::FunctionSet& functionSet,
                        FileList& fileList, std::int16_t& fileIndex);
void RenameFunctionFile(std::string_view oldFileName, model::FunctionSet& functionSet,
                        FileList& fileList, std::int16_t& fileIndex);

}  // namespace files
