// Reading key scripts: characters, named keys, literal "<" and typed-ahead
// groups.
#include <gtest/gtest.h>

#include "host/key_script.hpp"

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include "platform/keyboard.hpp"

namespace {

using host::KeyGroup;
using platform::KeyPress;

// The cast keeps the character's byte value even where char is signed.
KeyPress Char(char c) { return {static_cast<std::uint8_t>(c), false}; }
// The flag keeps scan codes apart from characters of the same number: 72 is the Up key here, but
// "H" as a character.
KeyPress Extended(std::uint8_t scan) { return {scan, true}; }

// A group holds the keys that arrive together. A key outside braces is a group of its own.
struct ScriptCase {
    const char* script;
    std::vector<KeyGroup> groups;
};

// Of the less obvious cases, "<<<<Up>" is two escaped "<" followed by the plain characters "Up>",
// not an arrow key. In "{}a}" the empty group adds nothing, and the last "}" has no group to
// close, so it is an ordinary character.
TEST(KeyScript, ReadsKeysAndGroups) {
    // clang-format off
    const ScriptCase cases[] = {
        {"", {}},
        {"aZ 1", {{Char('a')}, {Char('Z')}, {Char(' ')}, {Char('1')}}},
        {"<Enter><Esc><Backspace><Tab>", {{Char(13)}, {Char(27)}, {Char(8)}, {Char(9)}}},
        {"<Up><Down><Left><Right>",
         {{Extended(72)}, {Extended(80)}, {Extended(75)}, {Extended(77)}}},
        {"<Home><End><PgUp><PgDn><Ins><Del>",
         {{Extended(71)}, {Extended(79)}, {Extended(73)}, {Extended(81)}, {Extended(82)},
          {Extended(83)}}},
        {"<F1><F10>", {{Extended(59)}, {Extended(68)}}},
        {"<<<<Up>", {{Char('<')}, {Char('<')}, {Char('U')}, {Char('p')}, {Char('>')}}},
        {"{N<Enter>}x", {{Char('N'), Char(13)}, {Char('x')}}},
        {"{}a}", {{Char('a')}, {Char('}')}}},
        {"<enter>", {{Char(13)}}},
    };
    // clang-format on
    for (const ScriptCase& c : cases) {
        const host::KeyScript parsed = host::ParseKeyScript(c.script);
        EXPECT_EQ(parsed.error, "") << c.script;
        EXPECT_EQ(parsed.groups, c.groups) << c.script;
    }
}

TEST(KeyScript, RefusesWhatItCannotRead) {
    // In order: an unknown key name, a name without its ">", a group inside a group, a group never
    // closed, and a single "<" at the end.
    for (const char* script : {"<Nope>", "<Enter", "{a{b}}", "{ab", "a<"}) {
        EXPECT_NE(host::ParseKeyScript(script).error, "") << script;
    }
}

}  // namespace

namespace {

// Joins up to twelve fragments at random, so that brackets and braces meet in orders no
// hand-written case covers. The zero byte is built with a length because the literal "\0" would
// convert to an empty string.
TEST(KeyScript, AnyTextIsReadOrRefusedWithoutAnEmptyArrival) {
    const std::string pieces[] = {"<",    ">",     "{",  "}",   "<<",   "Enter",
                                  "<Up>", "a",     "\n", "<F1", "f10>", std::string(1, '\0'),
                                  "\xff", "<Esc>", "}{"};
    // The fixed seed repeats the same scripts on each run with the same library.
    std::mt19937 random(7);
    for (int i = 0; i < 3000; ++i) {
        std::string script;
        const int length = std::uniform_int_distribution<int>(0, 12)(random);
        for (int j = 0; j < length; ++j) {
            script += pieces[std::uniform_int_distribution<std::size_t>(
                0, std::size(pieces) - 1)(random)];
        }
        const host::KeyScript parsed = host::ParseKeyScript(script);
        // A refusal is a valid outcome. Only scripts that were accepted must be free of empty
        // groups.
        if (!parsed.error.empty()) continue;
        for (const auto& group : parsed.groups) EXPECT_FALSE(group.empty()) << script;
    }
}

}  // namespace

namespace {

// A script file is read up to a size no real script comes near: a file
// that never ends, such as /dev/zero, is refused instead of read until the
// memory runs out.
TEST(KeyScriptFile, IsReadWholeUpToItsLimitAndRefusedBeyond) {
    const std::string folder = ::testing::TempDir();
    const std::string atLimit = folder + "/zq-keys-at-limit.txt";
    const std::string overLimit = folder + "/zq-keys-over-limit.txt";
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before it is read below.
    std::ofstream(atLimit, std::ios::binary) << std::string(host::kMaxKeyScriptBytes, 'x');
    std::ofstream(overLimit, std::ios::binary) << std::string(host::kMaxKeyScriptBytes + 1, 'x');
    const host::KeyScriptText whole = host::ReadKeyScriptFile(atLimit);
    EXPECT_EQ(whole.error, "");
    EXPECT_EQ(whole.text.size(), host::kMaxKeyScriptBytes);
    // One byte too many is enough for a refusal, and no partial text is handed back. /dev/zero has
    // no end, so this loop finishes only if reading stops by itself.
    for (const std::string& path : {overLimit, std::string("/dev/zero")}) {
        const host::KeyScriptText refused = host::ReadKeyScriptFile(path);
        EXPECT_EQ(refused.error, "the key script " + path + " is longer than 1 MiB");
        EXPECT_EQ(refused.text, "");
    }
    EXPECT_EQ(host::ReadKeyScriptFile(folder + "/zq-no-such-keys.txt").error,
              "cannot read the key script " + folder + "/zq-no-such-keys.txt");
    std::remove(atLimit.c_str());
    std::remove(overLimit.c_str());
}

}  // namespace
