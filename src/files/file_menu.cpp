/*
 * Runs the file menu: draws the list, moves a highlight over it and carries out the chosen option
 * on the highlighted file. FileMenu loops over SelectFileAndOption, which redraws the whole screen
 * on each call and leaves fileIndex on the highlighted entry. The step for that option then reads,
 * writes or erases files and may rebuild the list, which moves fileIndex to another entry. The
 * session's set, list and index are shared by reference, so the steps change them directly. The
 * drawing code relies on fixed screen positions, so the menu text and the highlight arithmetic
 * must change together.
 */
#include "files/file_menu.hpp"

#include <algorithm>
#include <string>

#include "files/private/file_menu_steps.hpp"
#include "files/private/file_name_entry.hpp"
#include "storage/function_files.hpp"
#include "platform/checked_file.hpp"
#include "platform/colour.hpp"
#include "platform/keyboard.hpp"
#include "platform/text_console.hpp"

namespace files {

using storage::FileNameOf;
using storage::kEndMarker;
using storage::kFileListCapacity;
using storage::ReadFunctionFile;
using storage::RebuildFileList;
using storage::SetUpFunctionSet;
using storage::WriteFunctionFile;
namespace {

using platform::kBlue;
using platform::kLightGrey;
using platform::kWhite;
constexpr int kNamesPerRow = 6;
constexpr int kFirstNameLine = 3;
constexpr int kHighlightWidth = 11;
using storage::kDefaultFileName;
using storage::kStandardFileName;

// Entries count from 1 but rows and columns from 0: entry 8 gives row 1, column 1.
int RowOf(int entry) { return (entry - 1) / kNamesPerRow; }
int ColumnOf(int entry) { return (entry - 1) % kNamesPerRow; }

// Names from line 3, six to a row; returns the number of the last name.
int WriteFileColumns(const FileList& fileList) {
    int count = 0;
    // The capacity test comes first so that the entry after the last one is not read; the line-end
    // test below keeps the same order.
    while (count < kFileListCapacity && fileList[count + 1] != kEndMarker) {
        if (count % kNamesPerRow == 0) platform::Write("      ");
        platform::Write(fileList[count + 1] + "  ");
        ++count;
        // A row ends after six names or at the last name, whichever comes first, so exactly six
        // names end one line and not two.
        if (count % kNamesPerRow == 0 || count == kFileListCapacity ||
            fileList[count + 1] == kEndMarker) {
            platform::WriteLine();
        }
    }
    // An empty list keeps the lines of a list of one row.
    if (count == 0) platform::WriteLine();
    return count;
}

void DrawEntry(const FileList& fileList, int entry, int textColour, int backgroundColour) {
    platform::TextColor(textColour);
    platform::TextBackground(backgroundColour);
    const int column = 7 + 12 * ColumnOf(entry);
    const int line = kFirstNameLine + RowOf(entry);
    platform::Window(column, line, column + kHighlightWidth - 1, line);
    platform::ClrScr();
    if (fileList[entry] != kEndMarker) platform::Write(fileList[entry]);
}

}  // namespace

int LastFileRow(int count) { return count > 0 ? RowOf(count) : 0; }

int DrawFileMenu(const FileList& fileList) {
    platform::ClrScr();
    platform::WriteLine("  First, select a file by using the arrow keys:");
    platform::WriteLine();
    const int count = WriteFileColumns(fileList);
    platform::WriteLine();
    platform::WriteLine();
    platform::WriteLine("  Next, select an option by entering its number:");
    platform::WriteLine();
    for (const char* item :
         {"Create ..... 1", "Delete ..... 2", "Rename ..... 3", "Load ....... 4"}) {
        platform::Write(std::string("     ") + item);
    }
    platform::WriteLine();
    for (const char* item : {"Main menu .. 5", "Quit ....... 6"}) {
        platform::Write(std::string("     ") + item);
    }
    platform::WriteLine();
    platform::Write(std::string(60, ' '));
    return count;
}

void MoveFileHighlight(const FileList& fileList, int lastRow, int oldEntry, int newEntry) {
    DrawEntry(fileList, oldEntry, kWhite, kBlue);
    DrawEntry(fileList, newEntry, kBlue, kLightGrey);
    platform::TextColor(kWhite);
    platform::TextBackground(kBlue);
    platform::Window(1, 1, 80, 25);
    platform::GotoXY(76, 9 + lastRow);
}

char SelectFileAndOption(const FileList& fileList, std::int16_t& fileIndex) {
    platform::TextColor(kWhite);
    platform::TextBackground(kBlue);
    const int count = DrawFileMenu(fileList);
    const int lastRow = LastFileRow(count);
    // An empty list still has entry 1 to stand on, so the clamp below has a valid range.
    const int lastEntry = std::max(count, 1);
    // A current file that did not fit in the list: start on the nearest name.
    fileIndex = static_cast<std::int16_t>(std::clamp<int>(fileIndex, 1, lastEntry));
    int row = RowOf(fileIndex);
    int column = ColumnOf(fileIndex);
    MoveFileHighlight(fileList, lastRow, fileIndex, fileIndex);
    for (;;) {
        const std::uint8_t key = platform::ReadKey();
        char option = 0;
        // A zero byte announces an extended key, whose scan code is the next byte; both must be
        // read, or the scan code would be taken for a key of its own.
        if (key == 0) {
            const std::uint8_t scan = platform::ReadKey();
            if (scan == platform::kScanUp && row > 0) --row;
            if (scan == platform::kScanDown && row < lastRow) ++row;
            if (scan == platform::kScanLeft && column > 0) --column;
            if (scan == platform::kScanRight && column < kNamesPerRow - 1) ++column;
        } else if (key >= '1' && key <= '6') {
            option = static_cast<char>(key);
        } else if (key == platform::kKeyEnter) {
            option = kEnterOption;
        } else {
            continue;
        }
        // The last row may be short. With 8 names, moving down from entry 5 asks for column 4 of
        // row 1, which is cut to column 1, entry 8.
        if (row == lastRow && column > ColumnOf(lastEntry)) column = ColumnOf(lastEntry);
        const int previous = fileIndex;
        fileIndex = static_cast<std::int16_t>(kNamesPerRow * row + column + 1);
        MoveFileHighlight(fileList, lastRow, previous, fileIndex);
        if (option != 0) return option;
    }
}

storage::Next FileMenu(storage::Session& session) {
    model::FunctionSet& functionSet = session.functionSet;
    FileList& fileList = session.fileList;
    std::int16_t& fileIndex = session.fileIndex;
    storage::Next next = storage::Next::MainMenu;
    bool done = false;
    while (next != storage::Next::Quit && !done) {
        const char option = SelectFileAndOption(fileList, fileIndex);
        // Taken before the option runs, because create, delete and rename all change the list and
        // the index.
        const std::string name = FileNameOf(fileList[fileIndex]);
        // Whether the set in memory is now a file's content.
        bool loaded = true;
        switch (option) {
            case kCreateOption:
                // Create starts from the highlighted file, so the new file is a copy of it and not
                // of the set that was in memory.
                ReadFunctionFile(name, functionSet);
                CreateFunctionFile(functionSet, fileList, fileIndex);
                break;
            case kDeleteOption:
                loaded = DeleteFunctionFile(name, functionSet, fileList, fileIndex);
                break;
            case kRenameOption: RenameFunctionFile(name, functionSet, fileList, fileIndex); break;
            case kLoadOption:
            case kMainMenuOption:
            case kEnterOption:
                ReadFunctionFile(name, functionSet);
                done = true;
                break;
            case kQuitOption:
                next = storage::Next::Quit;
                loaded = false;
                break;
            default: loaded = false; break;
        }
        // The name is looked up afresh, since the option may have moved fileIndex. A refused
        // delete and Quit leave the saved record as it was.
        if (loaded) session.saved = storage::SavedAs(FileNameOf(fileList[fileIndex]), functionSet);
    }
    platform::TextColor(kWhite);
    platform::TextBackground(kBlue);
    platform::ClrScr();
    return next;
}

// The name is typed without extension: the file gets ".ZQN" added, while the list is searched for
// the bare name.
void CreateFunctionFile(const model::FunctionSet& functionSet, FileList& fileList,
                        std::int16_t& fileIndex) {
    const std::string baseName = ReadNewFileName();
    WriteFunctionFile(baseName + ".ZQN", functionSet);
    RebuildFileList(baseName, fileList, fileIndex);
}

bool DeleteFunctionFile(std::string_view fileName, model::FunctionSet& functionSet,
                        FileList& fileList, std::int16_t& fileIndex) {
    if (fileName == kDefaultFileName) return false;
    // Opened first to prove that the file is there.
    platform::FileVariable file;
    platform::BindFile(file, fileName);
    platform::OpenForReading(file);
    platform::CloseFile(file);
    platform::EraseFile(file);
    // The set in memory may have come from the erased file, so set, list and index are all set up
    // anew.
    SetUpFunctionSet(functionSet, fileList, fileIndex);
    return true;
}

void RenameFunctionFile(std::string_view oldFileName, model::FunctionSet& functionSet,
                        FileList& fileList, std::int16_t& fileIndex) {
    ReadFunctionFile(oldFileName, functionSet);
    const std::string baseName = ReadNewFileName();
    const std::string newFileName = baseName + ".ZQN";
    // Typing the old name again must stop here, or the delete below would erase the file just
    // written. The set has been loaded by then, so the caller still records it as that file's
    // content.
    if (newFileName == oldFileName) return;
    // Copied now because the delete below sets functionSet up anew.
    const model::FunctionSet renamed = functionSet;
    WriteFunctionFile(newFileName, functionSet);
    RebuildFileList(baseName, fileList, fileIndex);
    // The new file is already written at this point, so the old one goes only after its content
    // exists under the new name. DEFAULT.ZQN is refused by the delete, so renaming it leaves the
    // original beside the new file.
    DeleteFunctionFile(oldFileName, functionSet, fileList, fileIndex);
    // The delete rewrote STANDARD.ZQN with the standard values; a set renamed
    // to that name is kept there until the next start-up or delete, as a
    // set created under it is.
    if (newFileName == kStandardFileName && oldFileName != kDefaultFileName) {
        WriteFunctionFile(newFileName, renamed);
    }
    // The delete moved the index away; this makes the new name current again.
    RebuildFileList(baseName, fileList, fileIndex);
}

}  // namespace files
