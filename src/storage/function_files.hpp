#pragma once
// Moving function sets between memory and function files: one record of
// 2085 bytes a file.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "storage/file_list.hpp"
#include "model/function_set.hpp"

namespace storage {

void WriteFunctionFile(std::string_view fileName, const model::FunctionSet& set);
void ReadFunctionFile(std::string_view fileName, model::FunctionSet& set);

// Main-menu item J: the set to the current file, without a question.
// False when no listed current file gives a name to save under.
bool SaveCurrentFile(const model::FunctionSet& functionSet, const FileList& fileList,
                     std::int16_t fileIndex);

// A function file's content as the program last loaded or saved it, so that
// edits not yet saved can be told apart from the file.
struct SavedSet {
    std::string fileName;
    std::array<std::uint8_t, model::kFunctionSetSize> bytes{};
};

SavedSet SavedAs(std::string_view fileName, const model::FunctionSet& set);
bool HasUnsavedEdits(const model::FunctionSet& functionSet, const SavedSet& saved);

// STANDARD.ZQN rewritten, DEFAULT.ZQN loaded (or made), the list rebuilt
// with DEFAULT as the current file.
void SetUpFunctionSet(model::FunctionSet& functionSet, FileList& fileList, std::int16_t& fileIndex);

}  // namespace storage
