/*
 * Asks for a new file name until a valid one is typed and returns it in capitals. ReadNewFileName
 * draws the prompt, reads a shortened line and checks it; each failure redraws the screen with the
 * rules before the next try.
 */
#include "files/private/file_name_entry.hpp"

#include <algorithm>
#include <string>

#include "platform/text_console.hpp"

namespace files {
namespace {

// Larger than the longest valid name, so cutting the line cannot turn an overlong name into a
// valid one: 25 characters become 20 and still fail.
constexpr std::size_t kMaxTypedName = 20;
constexpr std::size_t kMaxBaseName = 8;

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Only the first 20 characters of the line count; the rest is dropped
// before the check.
std::string ReadTypedName() { return platform::ReadLine().substr(0, kMaxTypedName); }

}  // namespace

void ShowNamePrompt() {
    platform::ClrScr();
    for (int line = 1; line <= 10; ++line) platform::WriteLine();
    platform::WriteLine("     Enter new file name:  ");
    platform::WriteLine();
}

// The check keeps every name inside the current folder: no dot, no slash.
bool IsValidFileName(std::string_view name) {
    // The empty test must precede front(), which needs at least one character.
    if (name.empty() || name.size() > kMaxBaseName || !IsLetter(name.front())) return false;
    return std::all_of(name.begin() + 1, name.end(),
                       [](char c) { return IsLetter(c) || IsDigit(c) || c == '_'; });
}

void UpperCaseName(std::string& name) {
    for (char& c : name) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
}

std::string ReadNewFileName() {
    ShowNamePrompt();
    platform::Write(std::string(15, ' '));
    std::string name = ReadTypedName();
    while (!IsValidFileName(name)) {
        ShowNamePrompt();
        platform::WriteLine("     The name must be eight characters or less.");
        platform::WriteLine("     The first character must be a letter.");
        platform::WriteLine("     The remaining characters must be letters or numbers.");
        platform::WriteLine("     Try again.  ");
        platform::WriteLine();
        platform::Write(std::string(20, ' '));
        name = ReadTypedName();
    }
    // Done after the check, which accepts both cases: "data_1" is returned as "DATA_1".
    UpperCaseName(name);
    return name;
}

}  // namespace files
