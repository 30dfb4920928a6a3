// Reading key scripts: characters, named keys, literal "<" and typed-ahead
// groups.
#include <gtest/gtest.h>

#include "host/key_script.hpp"
#include "platform/keyboard.hpp"

namespace {

using host::KeyGroup;
using platform::KeyPress;

KeyPress Char(char c) { return {static_cast<std::uint8_t>(c), false}; }
KeyPress Extended(std::uint8_t scan) { return {scan, true}; }

struct ScriptCase {
    const char* script;
    std::vector<KeyGroup> groups;
};

TEST(KeyScript, ReadsKeysAndGroups) {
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
    for (const ScriptCase& c : cases) {
        const host::KeyScript parsed = host::ParseKeyScript(c.script);
        EXPECT_EQ(parsed.error, "") << c.script;
        EXPECT_EQ(parsed.groups, c.groups) << c.script;
    }
}

TEST(KeyScript, RefusesWhatItCannotRead) {
    for (const char* script : {"<Nope>", "<Enter", "{a{b}}", "{ab", "a<"}) {
        EXPECT_NE(host::ParseKeyScript(script).error, "") << script;
    }
}

}  // namespace
