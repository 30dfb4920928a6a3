#pragma once
// Environment variables a test sets, put back as they were when it ends.
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

class EnvironmentSettings {
public:
    EnvironmentSettings() = default;
    EnvironmentSettings(const EnvironmentSettings&) = delete;
    EnvironmentSettings& operator=(const EnvironmentSettings&) = delete;
    ~EnvironmentSettings() { Restore(); }

    // Sets the variable, or unsets it for a null value.
    void Set(const std::string& name, const char* value) {
        const char* old = std::getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        Put(name, value);
    }
    // Backwards, so that a variable set twice ends as it began.
    void Restore() {
        for (auto entry = saved_.rbegin(); entry != saved_.rend(); ++entry) {
            Put(entry->first, entry->second ? entry->second->c_str() : nullptr);
        }
        saved_.clear();
    }

private:
    static void Put(const std::string& name, const char* value) {
        if (value != nullptr)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace testing_support
