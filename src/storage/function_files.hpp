#pragma once
// Moving function sets between memory and function files: one record of
// 2085 bytes a file.
#include <cstdint>
#include <string_view>

#include "storage/file_list.hpp"
#include "model/function_set.hpp"

namespace storage {

void WriteFunctionFile(std::string_view fileName, const model::FunctionSet& set);
void ReadFunctionFile(std::string_view fileName, model::FunctionSet& set);

// Main-menu item J: the set to the current file, without a question.
void SaveCurrentFile(const model::FunctionSet& functionSet, const FileList& fileList,
                     std::int16_t fileIndex);

// STANDARD.ZQN rewritten, DEFAULT.ZQN loaded (or made), the list rebuilt
// with DEFAULT as the current file.
void SetUpFunctionSet(model::FunctionSet& functionSet, FileList& fileList,
                      std::int16_t& fileIndex);

}  // namespace storage
