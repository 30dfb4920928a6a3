#pragma once
// A fresh folder under /tmp, removed with everything in it at the end.
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    std::string String() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// The names of the entries of a folder, sorted; empty when there is none.
std::vector<std::string> EntriesOf(const std::filesystem::path& folder);

std::string FileContent(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& content);

}  // namespace testing_support
