#pragma once
// A fresh machine on a headless host, for tests of the platform alone.
#include <gtest/gtest.h>

#include <string>

#include "host/headless_host.hpp"
#include "host/key_script.hpp"
#include "platform/machine.hpp"
#include "platform/text_console.hpp"

namespace testing_support {

class MachineTest : public ::testing::Test {
protected:
    // Starts the machine in text mode with these keys to come.
    void Start(std::string_view keys = "") {
        host::HeadlessOptions options;
        options.script = host::ParseKeyScript(keys).groups;
        options.keepSnapshots = true;
        host_ = std::make_unique<host::HeadlessHost>(options);
        platform::StartMachine(*host_);
        platform::TextMode80x25();
    }
    void SetUp() override { Start(); }

    platform::DisplayAdapter& Display() { return platform::TheMachine().display; }
    host::HeadlessHost& Host() { return *host_; }

    // Row and column from 1.
    std::string Row(int row) {
        std::string text;
        for (int column = 0; column < platform::kTextColumns; ++column) {
            text.push_back(
                static_cast<char>(platform::CellAt(Display(), row - 1, column).character));
        }
        return text;
    }
    std::uint8_t AttributeOf(int row, int column) {
        return platform::CellAt(Display(), row - 1, column - 1).attribute;
    }

private:
    std::unique_ptr<host::HeadlessHost> host_;
};

inline std::string Padded(const std::string& text) {
    return text + std::string(80 - text.size(), ' ');
}

}  // namespace testing_support
