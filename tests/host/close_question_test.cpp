// The window's close question on its own: the answer of each key and each
// button, and where its buttons are drawn.
#include "host/close_question.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/keyboard.hpp"

namespace {

using host::CloseAnswer;
using platform::KeyPress;

// The second field marks an extended key, whose first value is a scan code and not a character.
// Without it the left arrow, 75, would be the same as a capital K.
constexpr KeyPress kEnter{13, false}, kEscape{27, false}, kTab{9, false}, kSpace{' ', false};
constexpr KeyPress kLeft{75, true}, kRight{77, true}, kUp{72, true}, kDown{80, true};

// The keys are pressed in order on one question, and nullopt as the answer means the question is
// still up after the last of them. The list must not be empty, since the test takes its last key.
struct KeysCase {
    const char* name;
    std::vector<KeyPress> keys;
    std::optional<CloseAnswer> answer;  // after the last key
    friend std::ostream& operator<<(std::ostream& out, const KeysCase& c) { return out << c.name; }
};

class CloseQuestionKeys : public ::testing::TestWithParam<KeysCase> {};

// Only the last key answers; every key before it leaves the question up.
TEST_P(CloseQuestionKeys, AnswerAsTheirButtonsSay) {
    const KeysCase& c = GetParam();
    // Starts on button 0, Save, with no failed save to report. The same question goes to every
    // call because it keeps the chosen button between keys: two presses of Right go from 0 to 1 to
    // 2, Cancel, and a third wraps round to Save.
    host::CloseQuestion question{"DEFAULT.ZQN", 0, {}};
    // Written as i + 1 < size because size - 1 would wrap round to a huge number for an empty
    // list.
    for (std::size_t i = 0; i + 1 < c.keys.size(); ++i) {
        EXPECT_EQ(host::AnswerOfKey(question, c.keys[i]), std::nullopt) << i;
    }
    EXPECT_EQ(host::AnswerOfKey(question, c.keys.back()), c.answer);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Keys, CloseQuestionKeys,
    ::testing::Values(
        KeysCase{"enter_saves", {kEnter}, CloseAnswer::Save},
        KeysCase{"space_saves", {kSpace}, CloseAnswer::Save},
        KeysCase{"escape_goes_back", {kEscape}, CloseAnswer::GoBack},
        KeysCase{"right_is_dont_save", {kRight, kEnter}, CloseAnswer::Discard},
        KeysCase{"right_right_is_cancel", {kRight, kRight, kEnter}, CloseAnswer::GoBack},
        KeysCase{"right_wraps_to_save", {kRight, kRight, kRight, kEnter}, CloseAnswer::Save},
        KeysCase{"left_wraps_to_cancel", {kLeft, kEnter}, CloseAnswer::GoBack},
        KeysCase{"tab_moves_right", {kTab, kEnter}, CloseAnswer::Discard},
        KeysCase{"escape_after_moving", {kRight, kEscape}, CloseAnswer::GoBack},
        KeysCase{"d_chooses_dont_save", {{'d', false}, kEnter}, CloseAnswer::Discard},
        KeysCase{"capital_c_chooses_cancel", {{'C', false}, kEnter}, CloseAnswer::GoBack},
        KeysCase{"s_chooses_save_again", {kRight, {'s', false}, kEnter}, CloseAnswer::Save},
        KeysCase{"a_letter_alone_answers_nothing", {{'d', false}}, std::nullopt},
        KeysCase{"up_and_down_move_nothing", {kUp, kDown, kEnter}, CloseAnswer::Save},
        KeysCase{"other_keys_answer_nothing", {{'x', false}, {'1', false}, {59, true}},
                 std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

struct PictureCase {
    const char* name;
    host::PicturePlace picture;
    // Window pixels to each drawn pixel of the question: still 1 at 1024 by 768, and 2 at 1280 by
    // 960.
    int scale;
    friend std::ostream& operator<<(std::ostream& out, const PictureCase& c) {
        return out << c.name;
    }
};

class CloseQuestionPlaces : public ::testing::TestWithParam<PictureCase> {};

// Each button is drawn where a click answers it, inside the picture, the
// chosen one in colours of its own; a failed save adds its reason.
TEST_P(CloseQuestionPlaces, PutEachButtonWhereAClickAnswersIt) {
    const PictureCase& c = GetParam();
    // Once without a failed save and once with one, since the reason adds a line to the question
    // and the buttons must still answer where they are drawn.
    for (const char* problem : {"", "Runtime error 101 at write DEFAULT.ZQN."}) {
        for (std::size_t chosen = 0; chosen < host::kCloseButtons.size(); ++chosen) {
            SCOPED_TRACE(std::string(problem) + " chosen " + std::to_string(chosen));
            const host::CloseQuestion question{"DEFAULT.ZQN", chosen, problem};
            const host::CloseQuestionPlace place = host::PlaceCloseQuestion(question, c.picture);
            // Stops the test on a wrong scale, because the lines below divide by it.
            ASSERT_EQ(place.scale, c.scale);
            EXPECT_GE(place.box.x, c.picture.x);
            EXPECT_GE(place.box.y, c.picture.y);
            // The right and bottom edges lie one past the last pixel, so a box may end exactly
            // where the picture does.
            EXPECT_LE(place.box.x + place.box.width, c.picture.x + c.picture.width);
            EXPECT_LE(place.box.y + place.box.height, c.picture.y + c.picture.height);
            const platform::Image drawn = host::CloseQuestionPicture(question, place);
            // The box is measured in window pixels, but the drawn picture is unscaled with one
            // byte to a pixel, so its row length is the box's width divided by the scale.
            const int width = place.box.width / place.scale;
            ASSERT_EQ(drawn.size(),
                      static_cast<std::size_t>(width) * (place.box.height / place.scale));
            std::vector<std::uint8_t> firstPixels;
            for (std::size_t b = 0; b < host::kCloseButtons.size(); ++b) {
                const host::PicturePlace& at = place.buttons[b];
                // The first and last pixels of a button must both answer, and the pixel just left
                // of it must not, which also shows that neighbouring buttons do not touch.
                EXPECT_EQ(host::AnswerAt(place, at.x, at.y), host::kCloseButtons[b].answer);
                EXPECT_EQ(host::AnswerAt(place, at.x + at.width - 1, at.y + at.height - 1),
                          host::kCloseButtons[b].answer);
                EXPECT_EQ(host::AnswerAt(place, at.x - 1, at.y), std::nullopt);
                // Turns the button's corner from window coordinates into an index of the drawn
                // picture. At scale 2, a button 40 right of and 20 below the corner of a box 200
                // drawn pixels wide is at row 10, column 20, index 2020.
                firstPixels.push_back(
                    drawn[static_cast<std::size_t>(at.y - place.box.y) / place.scale * width +
                          (at.x - place.box.x) / place.scale]);
            }
            // Only the chosen button has to differ from the others; the rest may share a colour.
            for (std::size_t b = 0; b < firstPixels.size(); ++b) {
                if (b == chosen) continue;
                EXPECT_NE(firstPixels[b], firstPixels[chosen]) << b;
            }
            const std::vector<std::string> lines = host::CloseQuestionLines(question);
            EXPECT_EQ(lines[0], "Changes not saved in DEFAULT.ZQN.");
            EXPECT_EQ(lines[3], "[ Save ] [ Don't save ] [ Cancel ]");
            // Looks for the whole line, so the reason must appear word for word. With no problem
            // the bare Not saved line must be absent as well.
            const bool saysWhy = std::find(lines.begin(), lines.end(),
                                           "Not saved: " + std::string(problem)) != lines.end();
            EXPECT_EQ(saysWhy, *problem != '\0');
        }
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Pictures, CloseQuestionPlaces,
    ::testing::Values(PictureCase{"smallest_window", {0, 0, 320, 240}, 1},
                      PictureCase{"opening_window", {0, 0, 640, 480}, 1},
                      PictureCase{"fullscreen_1024_by_768", {171, 0, 1024, 768}, 1},
                      PictureCase{"fullscreen_1280_by_960", {320, 60, 1280, 960}, 2}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
