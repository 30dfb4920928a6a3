#pragma once
// The new-file-name screen: a base name of 1 to 8 letters, digits or
// underscores, starting with a letter, asked for until one is typed.
#include <string>
#include <string_view>

namespace files {

// Returns a valid base name in capitals, without extension.
std::string ReadNewFileName();

void ShowNamePrompt();
bool IsValidFileName(std::string_view name);
void UpperCaseName(std::string& name);

}  // namespace files
