/*
 * Checks how text is put into a ten-character field with a length byte and read back from it. Both
 * tests start from a field of known letters, so a character that was left alone can be told from
 * one that was written.
 */
#include "model/short_string.hpp"

#include <gtest/gtest.h>

namespace {

using model::AssignText;
using model::ShortString;
using model::TextOf;

ShortString<10> Filled(std::uint8_t length) {
    ShortString<10> field;
    // Set apart from the characters, so the length may exceed the ten that exist, as 11 and 255 do
    // below.
    field.length = length;
    for (std::size_t i = 0; i < field.chars.size(); ++i) {
        field.chars[i] = static_cast<char>('a' + i);
    }
    return field;  // "abcdefghij"
}

TEST(ShortStringTest, AssignKeepsTheBytesPastTheNewLength) {
    const struct {
        const char* text;
        std::uint8_t length;
        const char* chars;
    } cases[] = {
        {"xy", 2, "xycdefghij"},
        {"", 0, "abcdefghij"},
        {"sin", 3, "sindefghij"},
        {"0123456789", 10, "0123456789"},
        {"0123456789ABC", 10, "0123456789"},  // cut to the field
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ShortString<10> field = Filled(10);
        AssignText(field, c.text);
        EXPECT_EQ(field.length, c.length);
        // Compares ten characters whatever the length: after "xy" the old cdefghij must still
        // follow.
        EXPECT_EQ(std::string(field.chars.data(), 10), c.chars);
    }
}

TEST(ShortStringTest, TextStopsAtTheLengthClampedToTheField) {
    const struct {
        std::uint8_t length;
        const char* text;
    } cases[] = {{0, ""}, {3, "abc"}, {10, "abcdefghij"}, {11, "abcdefghij"}, {255, "abcdefghij"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.length});
        EXPECT_EQ(TextOf(Filled(c.length)), c.text);
    }
}

}  // namespace
