/*
 * Moves function sets between memory and their files by encoding them to, and decoding them from,
 * one fixed-size record. The same encoding serves as the snapshot against which unsaved edits are
 * detected. Start-up goes through here as well, and leaves a set, a file list and a current index
 * that agree.
 */
#include "storage/function_files.hpp"

#include <algorithm>
#include <array>

#include "platform/checked_file.hpp"
#include "platform/directory_search.hpp"

namespace storage {

void WriteFunctionFile(std::string_view fileName, const model::FunctionSet& set) {
    platform::WriteOnlyRecord(fileName, model::EncodeFunctionSet(set));
}

void ReadFunctionFile(std::string_view fileName, model::FunctionSet& set) {
    std::array<std::uint8_t, model::kFunctionSetSize> record{};
    platform::ReadFirstRecord(fileName, record);
    set = model::DecodeFunctionSet(record);
}

bool SaveCurrentFile(const model::FunctionSet& functionSet, const FileList& fileList,
                     std::int16_t fileIndex) {
    // Without a listed current file there is no name to save under: a name
    // the list cannot show (".ZQN") would hide the set where no menu finds it.
    if (fileIndex < 1 || fileIndex > kFileListCapacity || fileList[fileIndex] == kEndMarker) {
        return false;
    }
    WriteFunctionFile(FileNameOf(fileList[fileIndex]), functionSet);
    return true;
}

SavedSet SavedAs(std::string_view fileName, const model::FunctionSet& set) {
    return SavedSet{std::string(fileName), model::EncodeFunctionSet(set)};
}

bool HasUnsavedEdits(const model::FunctionSet& functionSet, const SavedSet& saved) {
    // Compares encoded records, not fields, so a difference counts only if saving would change the
    // bytes in the file.
    return model::EncodeFunctionSet(functionSet) != saved.bytes;
}

void SetUpFunctionSet(model::FunctionSet& functionSet, FileList& fileList,
                      std::int16_t& fileIndex) {
    // The standard values must be set first: they go into STANDARD.ZQN and, when there is no
    // DEFAULT.ZQN, into that file too. The list is rebuilt last so that the scan can find both.
    model::SetStandardValues(functionSet);
    WriteFunctionFile(kStandardFileName, functionSet);
    const auto names = platform::SearchDirectory(kDefaultFileName);
    if (std::find(names.begin(), names.end(), kDefaultFileName) != names.end()) {
        ReadFunctionFile(kDefaultFileName, functionSet);
    } else {
        WriteFunctionFile(kDefaultFileName, functionSet);
    }
    RebuildFileList(kDefaultBaseName, fileList, fileIndex);
}

}  // namespace storage
