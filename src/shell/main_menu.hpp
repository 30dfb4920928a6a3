#pragma once
// The text-mode main menu: a two-column grid of lettered items with an
// arrow-key highlight.
#include <cstdint>
#include <string>

#include "storage/file_list.hpp"

namespace shell {

// The letter of the item chosen; the highlight's place is kept for the next
// time.
char MainMenu(const storage::FileList& fileList, std::int16_t& menuRow, std::int16_t& menuColumn,
              std::int16_t fileIndex);
char UpperCaseLetter(char character);

// The text of item J, naming the current file.
std::string SaveLabel(const storage::FileList& fileList, std::int16_t fileIndex);

}  // namespace shell
