/*
 * Turns script text into groups of keys, where one group is what a single wait receives.
 * ParseKeyScript walks the text once: a plain character or a <name> forms its own group, and
 * braces gather several keys into one. For example, ab{cd}<enter> gives four groups: a, b, c with
 * d, and enter. ReadKeyScriptFile supplies such text from a file. Both report failure through an
 * error string, which callers must test before using the rest.
 */
#include "host/key_script.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <string>

#include "platform/keyboard.hpp"

namespace host {
namespace {

struct NamedKey {
    std::string_view name;
    platform::KeyPress key;
};

// The flag is true for keys given by scan code and false for character codes. Keep the array size
// equal to the number of entries: a spare slot would have an empty name, which <> would match.
constexpr std::array<NamedKey, 25> kNamedKeys = {{
    {"enter", {platform::kKeyEnter, false}},
    {"esc", {platform::kKeyEscape, false}},
    {"backspace", {platform::kKeyBackspace, false}},
    {"tab", {platform::kKeyTab, false}},
    {"up", {platform::kScanUp, true}},
    {"down", {platform::kScanDown, true}},
    {"left", {platform::kScanLeft, true}},
    {"right", {platform::kScanRight, true}},
    {"home", {platform::kScanHome, true}},
    {"end", {platform::kScanEnd, true}},
    {"pgup", {platform::kScanPageUp, true}},
    {"pgdn", {platform::kScanPageDown, true}},
    {"ins", {platform::kScanInsert, true}},
    {"del", {platform::kScanDelete, true}},
    {"f1", {platform::kScanF1, true}},
    {"f2", {platform::kScanF1 + 1, true}},
    {"f3", {platform::kScanF1 + 2, true}},
    {"f4", {platform::kScanF1 + 3, true}},
    {"f5", {platform::kScanF1 + 4, true}},
    {"f6", {platform::kScanF1 + 5, true}},
    {"f7", {platform::kScanF1 + 6, true}},
    {"f8", {platform::kScanF1 + 7, true}},
    {"f9", {platform::kScanF1 + 8, true}},
    {"f10", {platform::kScanF1 + 9, true}},
    {"escape", {platform::kKeyEscape, false}},
}};

std::optional<platform::KeyPress> KeyNamed(std::string_view name) {
    // The table is in lower case, so lowering the name makes <Enter> and <ENTER> work too.
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const NamedKey& named : kNamedKeys) {
        if (named.name == lower) return named.key;
    }
    return std::nullopt;
}

}  // namespace

KeyScript ParseKeyScript(std::string_view script) {
    KeyScript result;
    std::optional<KeyGroup> group;  // set while inside braces
    auto add = [&](platform::KeyPress key) {
        if (group) {
            group->push_back(key);
        } else {
            result.groups.push_back(KeyGroup{key});
        }
    };
    for (std::size_t at = 0; at < script.size(); ++at) {
        const char c = script[at];
        if (c == '<') {
            // Tested before looking for a name, so << types one < and the second character is
            // skipped.
            if (at + 1 < script.size() && script[at + 1] == '<') {
                add({static_cast<std::uint8_t>('<'), false});
                ++at;
                continue;
            }
            // In <up> at index 0 the close is at 3, and the two characters between them are the
            // name. Without a > there is no name, which is reported like an unknown one.
            const std::size_t close = script.find('>', at);
            const auto key = close == std::string_view::npos
                                 ? std::nullopt
                                 : KeyNamed(script.substr(at + 1, close - at - 1));
            if (!key) {
                result.error = "unknown key name at position " + std::to_string(at + 1) +
                               " (write << for a literal <)";
                return result;
            }
            add(*key);
            // Stops on the > itself, and the loop's own step moves past it.
            at = close;
        } else if (c == '{') {
            if (group) {
                result.error = "braces inside braces at position " + std::to_string(at + 1);
                return result;
            }
            group.emplace();
        } else if (c == '}' && group) {
            // Empty braces add no group, so they do not use up a wait.
            if (!group->empty()) result.groups.push_back(*group);
            group.reset();
        } else {
            // Whatever is left is typed as it stands, including a } outside braces and line
            // breaks, so a newline at the end of a script file is a key as well.
            add({static_cast<std::uint8_t>(c), false});
        }
    }
    if (group) result.error = "a brace is not closed";
    return result;
}

KeyScriptText ReadKeyScriptFile(const std::string& path) {
    KeyScriptText result;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.error = "cannot read the key script " + path;
        return result;
    }
    // One byte more than allowed tells a script at the limit from a longer one.
    result.text.resize(kMaxKeyScriptBytes + 1);
    in.read(result.text.data(), static_cast<std::streamsize>(result.text.size()));
    result.text.resize(static_cast<std::size_t>(in.gcount()));
    // A file shorter than the buffer sets the end and fail flags in the normal course, so bad()
    // alone marks a real read error.
    if (in.bad()) {
        result.error = "cannot read the key script " + path;
    } else if (result.text.size() > kMaxKeyScriptBytes) {
        result.error = "the key script " + path + " is longer than " +
                       std::to_string(kMaxKeyScriptBytes >> 20) + " MiB";
    }
    // Drops partial or overlong text, so a cut script cannot be run by mistake.
    if (!result.error.empty()) result.text.clear();
    return result;
}

}  // namespace host
