/*
 * Builds the host from environment variables, read once per call. A setting that can't be used
 * ends the choice at the first bad one: Refuse prints a single line and returns a null host with
 * the usage exit code, so callers must test the pointer. The headless path gathers options in
 * order (clock, keys, driver, snapshot folder) and creates the host only when all of them have
 * passed.
 */
#include "host/host_selection.hpp"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "host/fixed_clock.hpp"
#include "host/headless_host.hpp"
#include "host/sdl_host.hpp"
#include "platform/halt.hpp"

namespace host {
namespace {

// An unset variable and one set to nothing both come back as "", so callers treat them alike.
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

HostChoice Refuse(const std::string& message) {
    std::cerr << "zqgraph: " << message << std::endl;
    return HostChoice{nullptr, platform::kUsageExitCode};
}

std::int64_t LocalMillisecondsSinceMidnight() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Whole seconds only: 13:05:09 gives 47109 seconds, so 47109000.
    return ((local.tm_hour * 60LL + local.tm_min) * 60 + local.tm_sec) * 1000;
}

HostChoice ChooseHeadless() {
    HeadlessOptions options;
    options.startMilliseconds = LocalMillisecondsSinceMidnight();
    if (const std::string clock = Variable("ZQ_CLOCK"); !clock.empty()) {
        const std::optional<std::int64_t> fixed = ParseClockSetting(clock);
        if (!fixed) return Refuse("ZQ_CLOCK must be HH:MM:SS.hh, for example 12:00:00.00");
        options.startMilliseconds = *fixed;
    }

    std::string script = Variable("ZQ_KEYS");
    // A script file wins over ZQ_KEYS, which is then not parsed at all.
    if (const std::string path = Variable("ZQ_KEYS_FILE"); !path.empty()) {
        KeyScriptText text = ReadKeyScriptFile(path);
        if (!text.error.empty()) return Refuse(text.error);
        script = std::move(text.text);
    }
    KeyScript parsed = ParseKeyScript(script);
    if (!parsed.error.empty()) return Refuse("bad key script: " + parsed.error);
    options.script = std::move(parsed.groups);

    if (const std::string driver = Variable("ZQ_HEADLESS_DRIVER"); driver == "none") {
        options.driver.reset();
    } else if (!driver.empty()) {
        char* end = nullptr;
        // strtol reports overflow only through errno and never clears it, so an old value would
        // refuse a good number.
        errno = 0;
        const long code = std::strtol(driver.c_str(), &end, 10);
        // Text without digits leaves end at its start, so "x" is refused here, as are "9x" and
        // 32768.
        if (errno != 0 || *end != '\0' || code < 0 || code > 32767) {
            return Refuse("ZQ_HEADLESS_DRIVER must be a driver number or none");
        }
        options.driver = static_cast<int>(code);
    }

    if (const std::string folder = Variable("ZQ_SNAPSHOTS"); !folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        // The folder itself decides, not the error from making it.
        if (!std::filesystem::is_directory(folder)) {
            return Refuse("cannot make the snapshot folder " + folder);
        }
        // The program may move into its own folder later; the snapshots stay
        // where they were asked for.
        options.snapshotFolder = std::filesystem::absolute(folder, error).string();
        if (error) options.snapshotFolder = folder;
    }
    return HostChoice{std::make_unique<HeadlessHost>(std::move(options)), 0};
}

}  // namespace

HostChoice ChooseHostFromEnvironment() {
    const std::string kind = Variable("ZQ_HOST");
    if (kind == "headless") return ChooseHeadless();
    if (kind.empty() || kind == "window" || kind == "sdl") {
        return HostChoice{std::make_unique<SdlHost>(), 0};
    }
    return Refuse("ZQ_HOST must be headless, or window or sdl for the window");
}

}  // namespace host
