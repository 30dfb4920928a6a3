// Every key the program reads, as the window hands it on: the console's
// codes of platform/keyboard.hpp, whatever modifiers are held.
#include "host/sdl_keys.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host::WindowKey;
using platform::KeyPress;

// Builds a key-down event that the tests hand straight to MeaningOfKeyEvent, without a window or
// SDL's event queue.
SDL_Event KeyDown(SDL_Keycode key, Uint16 modifiers, bool repeat) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat ? 1 : 0;
    // Only the keycode is filled in, not the scancode, so the expected codes have to be found from
    // sym.
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    return event;
}

// Builds the event by which SDL delivers typed characters, as UTF-8 text rather than as a key.
SDL_Event Text(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // The text lives in a fixed array inside the event, so it is copied with a bound and stays
    // terminated; the longest case here is six bytes.
    std::snprintf(event.text.text, sizeof event.text.text, "%s", text);
    return event;
}

// The flag in code is as important as the number: Up is {72, true}, while 72 with false would be
// the character H.
struct NamedKey {
    const char* name;
    SDL_Keycode key;
    KeyPress code;
    // GoogleTest prints a parameter through this operator; without it a failure would show the raw
    // bytes of the struct.
    friend std::ostream& operator<<(std::ostream& out, const NamedKey& c) { return out << c.name; }
};

// clang-format off
const NamedKey kNamedKeys[] = {
    {"Enter", SDLK_RETURN, {13, false}},   {"KeypadEnter", SDLK_KP_ENTER, {13, false}},
    {"Escape", SDLK_ESCAPE, {27, false}},  {"Backspace", SDLK_BACKSPACE, {8, false}},
    {"Tab", SDLK_TAB, {9, false}},
    {"Up", SDLK_UP, {72, true}},           {"Down", SDLK_DOWN, {80, true}},
    {"Left", SDLK_LEFT, {75, true}},       {"Right", SDLK_RIGHT, {77, true}},
    {"Home", SDLK_HOME, {71, true}},       {"End", SDLK_END, {79, true}},
    {"PageUp", SDLK_PAGEUP, {73, true}},   {"PageDown", SDLK_PAGEDOWN, {81, true}},
    {"Insert", SDLK_INSERT, {82, true}},   {"Delete", SDLK_DELETE, {83, true}},
    {"F1", SDLK_F1, {59, true}},           {"F2", SDLK_F2, {60, true}},
    {"F5", SDLK_F5, {63, true}},           {"F10", SDLK_F10, {68, true}},
};
// clang-format on

class ProgramNamedKeys : public ::testing::TestWithParam<NamedKey> {};

// Shift, Control and Caps Lock change no named key; a held key repeats.
TEST_P(ProgramNamedKeys, MapToTheConsolesCodeWithAnyModifierAndRepeatWhenHeld) {
    const NamedKey& named = GetParam();
    // Alt is absent on purpose of the rule tested further down: with Enter it belongs to the
    // window and would not give 13.
    for (const Uint16 modifiers :
         {KMOD_NONE, KMOD_LSHIFT, KMOD_RSHIFT, KMOD_LCTRL, KMOD_CAPS, KMOD_NUM}) {
        // A repeat must give the same press again, so that holding an arrow keeps moving, unlike
        // the window's own keys, which ignore repeats.
        for (const bool repeat : {false, true}) {
            SCOPED_TRACE("modifiers " + std::to_string(modifiers) + (repeat ? " held" : ""));
            const host::KeyEventMeaning meaning = host::MeaningOfKeyEvent(
                KeyDown(named.key, modifiers, repeat));
            // The whole list is compared, so a key that gave its code twice would fail as surely
            // as one that gave none.
            EXPECT_EQ(meaning.keys, std::vector<KeyPress>{named.code});
            EXPECT_EQ(meaning.windowKey, WindowKey::None);
        }
    }
}

// The names become part of the test names, so they must be unique and free of spaces; a new row in
// the table becomes a new test by itself.
INSTANTIATE_TEST_SUITE_P(EveryNamedKey, ProgramNamedKeys, ::testing::ValuesIn(kNamedKeys),
                         [](const auto& info) { return std::string(info.param.name); });

// One key-down event and what the window should do with it; the program's share is not listed,
// because it is empty in each case.
struct WindowKeyCase {
    const char* name;
    SDL_Keycode key;
    Uint16 modifiers;
    bool repeat;
    // None in the held cases: the first key-down acts and its repeats do nothing, or holding F11
    // would switch fullscreen back and forth.
    WindowKey windowKey;
    friend std::ostream& operator<<(std::ostream& out, const WindowKeyCase& c) {
        return out << c.name;
    }
};

class OwnWindowKeys : public ::testing::TestWithParam<WindowKeyCase> {};

// The window's own keys never reach the program, and act once when held.
TEST_P(OwnWindowKeys, AreTheWindowsAloneAndActOnceWhenHeld) {
    const WindowKeyCase& c = GetParam();
    const host::KeyEventMeaning meaning = host::MeaningOfKeyEvent(
        KeyDown(c.key, c.modifiers, c.repeat));
    // This holds for the repeats too: a held Alt+Enter does nothing in the window, yet must not
    // fall through to the program as Enter's 13.
    EXPECT_TRUE(meaning.keys.empty());
    EXPECT_EQ(meaning.windowKey, c.windowKey);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    F11AltEnterF12, OwnWindowKeys,
    ::testing::Values(
        WindowKeyCase{"F11", SDLK_F11, KMOD_NONE, false, WindowKey::ToggleFullscreen},
        WindowKeyCase{"ShiftF11", SDLK_F11, KMOD_LSHIFT, false, WindowKey::ToggleFullscreen},
        WindowKeyCase{"LeftAltEnter", SDLK_RETURN, KMOD_LALT, false, WindowKey::ToggleFullscreen},
        WindowKeyCase{"RightAltKeypadEnter", SDLK_KP_ENTER, KMOD_RALT, false,
                      WindowKey::ToggleFullscreen},
        WindowKeyCase{"F12", SDLK_F12, KMOD_NONE, false, WindowKey::SaveScreenshot},
        WindowKeyCase{"HeldF11", SDLK_F11, KMOD_NONE, true, WindowKey::None},
        WindowKeyCase{"HeldAltEnter", SDLK_RETURN, KMOD_LALT, true, WindowKey::None},
        WindowKeyCase{"HeldF12", SDLK_F12, KMOD_NONE, true, WindowKey::None}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

struct TextCase {
    const char* name;
    const char* text;
    // The presses expected, each a plain character with the extended flag false.
    std::vector<KeyPress> keys;
    friend std::ostream& operator<<(std::ostream& out, const TextCase& c) { return out << c.name; }
};

class TypedCharacters : public ::testing::TestWithParam<TextCase> {};

// Characters come as the system typed them, Shift and layout applied, in
// order; what the console cannot hold (beyond ASCII) is left out.
TEST_P(TypedCharacters, GivesEachPrintableCharacterInOrder) {
    const TextCase& c = GetParam();
    const host::KeyEventMeaning meaning = host::MeaningOfKeyEvent(Text(c.text));
    // The accented letter is the two bytes C3 A9, and both must go: "a", C3, A9, "z" gives two
    // presses, not four. Space and tilde, 32 and 126, are the two ends of printable ASCII and must
    // both be kept.
    EXPECT_EQ(meaning.keys, c.keys);
    EXPECT_EQ(meaning.windowKey, WindowKey::None);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Characters, TypedCharacters,
    ::testing::Values(
        TextCase{"small_letter", "e", {{'e', false}}},
        TextCase{"shifted_letter", "E", {{'E', false}}},
        TextCase{"digits_and_signs", "3/2+-.", {{'3', false}, {'/', false}, {'2', false},
                                                 {'+', false}, {'-', false}, {'.', false}}},
        TextCase{"space_and_tilde", " ~", {{' ', false}, {'~', false}}},
        TextCase{"accented_letter_left_out", "a\xC3\xA9z", {{'a', false}, {'z', false}}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// A letter's key-down brings nothing: its text event brings the letter, so
// it is never typed twice.
TEST(KeyDownOfACharacter, BringsNothingOfItsOwn) {
    // Space counts as a character here, unlike Enter or Tab, which come from their key-downs. F13
    // types no text and is in neither table of keys, so it stands for a key that is simply
    // ignored.
    for (const SDL_Keycode key : {SDLK_a, SDLK_z, SDLK_0, SDLK_SPACE, SDLK_PLUS, SDLK_F13}) {
        // Shift is tried as well, since a capital letter must also come from its text event alone.
        for (const Uint16 modifiers : {KMOD_NONE, KMOD_LSHIFT}) {
            const host::KeyEventMeaning meaning = host::MeaningOfKeyEvent(
                KeyDown(key, modifiers, false));
            EXPECT_TRUE(meaning.keys.empty()) << key;
            EXPECT_EQ(meaning.windowKey, WindowKey::None) << key;
        }
    }
}

}  // namespace
