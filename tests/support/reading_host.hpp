#pragma once
// The headless host as a screen reader's host: it asks for the graphics
// pages' texts, and keeps the lines the shown page says at each wait
// (none in text mode).
#include <string>
#include <utility>
#include <vector>

#include "host/headless_host.hpp"
#include "platform/shown_words.hpp"

namespace testing_support {

class ReadingHost final : public host::HeadlessHost {
public:
    explicit ReadingHost(host::HeadlessOptions options,
                         platform::TextReading reading = platform::TextReading::Wanted)
        : HeadlessHost(std::move(options)), reading_(reading) {}

    platform::TextReading ReadsGraphicsText() override { return reading_; }
    void GraphicsTextWritten(const platform::GraphicsWords& words) override {
        told.push_back(words);
        shown.Written(words);
    }
    void Waiting(const platform::DisplayAdapter& display, platform::WaitKind kind) override {
        HeadlessHost::Waiting(display, kind);
        if (display.mode == platform::DisplayMode::Text) {
            shown.Clear();
            said.emplace_back();
        } else {
            std::vector<std::string> lines;
            for (const platform::ShownLine& line : shown.LinesOf(display, display.visualPage))
                lines.push_back(line.text);
            said.push_back(std::move(lines));
        }
    }

    std::vector<platform::GraphicsWords> told;
    std::vector<std::vector<std::string>> said;  // by wait
    platform::ShownWords shown;

private:
    platform::TextReading reading_;
};

}  // namespace testing_support
