// zqgraph in a web page: the program on the web host, in the page's
// persistent folder, which the page has made current before this starts.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "host/fixed_clock.hpp"
#include "host/web_host.hpp"
#include "platform/halt.hpp"
#include "platform/machine.hpp"
#include "shell/program.hpp"
#include "storage/file_list.hpp"

namespace {

// The page's clock parameter, empty when there is none.
// clang-format off
EM_JS(char*, PageClockSetting, (), {
    const text = Module.zqPage.clockSetting();
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
EM_JS(void, PageRefuses, (const char* message), {
    Module.zqPage.refuse(UTF8ToString(message));
});
// clang-format on

}  // namespace

// The page asks whether an uploaded or shared file may go into the folder:
// only under a name the file menu lists. The length is the whole name's, so a
// NUL inside it is a character like any other, and refused.
extern "C" EMSCRIPTEN_KEEPALIVE int zq_listable_file_name(const char* name, int length) {
    if (length < 0) return 0;
    return storage::IsListableFileName(std::string_view(name, static_cast<std::size_t>(length)))
               ? 1
               : 0;
}

// The page's readout of the plot on screen at display pixel (x, y): lines
// joined by newlines, for the page to free; empty off a plot.
extern "C" EMSCRIPTEN_KEEPALIVE char* zq_readout_at(int x, int y) {
    auto* web = dynamic_cast<host::WebHost*>(&platform::TheHost());
    const std::string text = web != nullptr ? web->ReadoutAt(x, y) : std::string();
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// The trace point after a key's move (platform::TraceMove): the marker's
// pixel "x y", then the readout's lines, for the page to free.
extern "C" EMSCRIPTEN_KEEPALIVE char* zq_trace(int move) {
    auto* web = dynamic_cast<host::WebHost*>(&platform::TheHost());
    const std::string text = web != nullptr ? web->TraceAfter(move) : std::string();
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Space on a waiting plot: the page is handed its sound to play. 0 when no
// plot waits.
extern "C" EMSCRIPTEN_KEEPALIVE int zq_play_plot() {
    auto* web = dynamic_cast<host::WebHost*>(&platform::TheHost());
    return web != nullptr && web->PlayPlotSound() ? 1 : 0;
}

int main() {
    host::WebOptions options;
    char* setting = PageClockSetting();
    const std::string clock = setting;
    std::free(setting);
    if (!clock.empty()) {
        options.fixedStartMilliseconds = host::ParseClockSetting(clock);
        if (!options.fixedStartMilliseconds) {
            PageRefuses("The clock parameter must be HH:MM:SS.hh, for example 12:00:00.00.");
            return platform::kUsageExitCode;
        }
    }
    host::WebHost web(options);
    return shell::RunProgram(web);
}
