// Closing the window while the set has unsaved changes: the question asked
// in the window, each answer, and a close that no one can answer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "host/close_question.hpp"
#include "host/sdl_host.hpp"
#include "host/window_picture.hpp"
#include "platform/halt.hpp"
#include "support/window_fixture.hpp"

namespace {

using platform::KeyPress;
using testing_support::Colour;
using testing_support::EntriesOf;
using testing_support::WindowKeys;

constexpr const char* kRefused = "Runtime error 5 at rewrite MY_1.ZQN.";

// What the user does while the question is up, as SDL events queued behind
// the close.
struct Answering {
    const char* name;
    std::vector<SDL_Keycode> keys;          // key-down events; a letter or space goes as text
    int clickOn;                            // a button of kCloseButtons clicked last, or -1
    std::vector<const char*> saveProblems;  // what each Save returns, in turn
    int saves;
    bool ends;
    friend std::ostream& operator<<(std::ostream& out, const Answering& c) { return out << c.name; }
};

// The question is the window's own, asked over the picture: each case
// closes by the window's own event and by a quit event (a signal).
class WindowClosing : public WindowKeys,
                      public ::testing::WithParamInterface<std::tuple<Answering, bool>> {
protected:
    void PushClose(bool byQuitEvent) const {
        SDL_Event event{};
        if (byQuitEvent) {
            event.type = SDL_QUIT;
        } else {
            event.type = SDL_WINDOWEVENT;
            event.window.event = SDL_WINDOWEVENT_CLOSE;
            event.window.windowID = SDL_GetWindowID(window_->Window());
        }
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    // The question over the picture, Save chosen, exactly as drawn alone.
    void ExpectQuestionShown(const char* problem) const {
        const host::CloseQuestion question{"MY_1.ZQN", 0, problem};
        const host::CloseQuestionPlace place = host::PlaceCloseQuestion(question, OutputPicture());
        ASSERT_GT(place.scale, 0);
        const platform::Image drawn = host::CloseQuestionPicture(question, place);
        const auto shown = PresentedPixels(place.box);
        const int width = place.box.width / place.scale;
        int wrong = 0;
        for (int y = 0; y < place.box.height; ++y) {
            for (int x = 0; x < place.box.width; ++x) {
                const int index =
                    drawn[static_cast<std::size_t>(y / place.scale) * width + x / place.scale];
                wrong += shown[static_cast<std::size_t>(y) * place.box.width + x] != Colour(index);
            }
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(Title(), "zqgraph - unsaved changes");
    }
    void PushClick(int button) const {
        host::CloseQuestion question{"MY_1.ZQN", 0, {}};
        const host::PicturePlace at =
            host::PlaceCloseQuestion(question, OutputPicture()).buttons[button];
        ASSERT_GT(at.width, 0);
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.windowID = SDL_GetWindowID(window_->Window());
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = at.x + at.width / 2;
        event.button.y = at.y + at.height / 2;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
};

TEST_P(WindowClosing, AsksInTheWindowAndDoesWhatTheAnswerSays) {
    const auto& [c, byQuitEvent] = GetParam();
    int saves = 0;
    std::vector<std::vector<std::string>> askedWith;
    window_->CurrentFileIs("MY_1.ZQN");
    window_->WorkIs({[] { return true; },
                     [&]() -> std::string {
                         askedWith.push_back(window_->QuestionLines());
                         ExpectQuestionShown(askedWith.size() > 1 ? kRefused : "");
                         const std::size_t turn = static_cast<std::size_t>(saves++);
                         return turn < c.saveProblems.size() ? c.saveProblems[turn] : "";
                     }});
    PushClose(byQuitEvent);
    for (const SDL_Keycode key : c.keys) {
        if ((key >= SDLK_a && key <= SDLK_z) || key == SDLK_SPACE) {
            const char text[2] = {static_cast<char>(key), '\0'};
            PushText(text);
        } else {
            PushKey(key);
        }
    }
    if (c.clickOn >= 0) PushClick(c.clickOn);
    PushText("q");  // the program's next key, after the question
    std::optional<int> exitCode;
    std::vector<KeyPress> keys;
    try {
        keys = window_->AwaitKeys(display_);
    } catch (const platform::Halt& halt) {
        exitCode = halt.exitCode;
    }
    EXPECT_EQ(saves, c.saves);
    EXPECT_EQ(exitCode, c.ends ? std::optional<int>(0) : std::nullopt);
    // The question takes every key typed while it is up.
    if (!c.ends) {
        EXPECT_EQ(keys, (std::vector<KeyPress>{{'q', false}}));
    }
    EXPECT_TRUE(window_->QuestionLines().empty());
    ASSERT_EQ(askedWith.size(), static_cast<std::size_t>(c.saves));
    for (std::size_t i = 0; i < askedWith.size(); ++i) {
        ASSERT_GE(askedWith[i].size(), 4u);
        EXPECT_EQ(askedWith[i][0], "Changes not saved in MY_1.ZQN.");
        // After a failed Save the question says why, and asks again.
        const bool saidWhy = std::find(askedWith[i].begin(), askedWith[i].end(),
                                       "Not saved: Runtime error 5 at rewrite MY_1.ZQN.") !=
                             askedWith[i].end();
        EXPECT_EQ(saidWhy, i > 0) << i;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Answers, WindowClosing,
    ::testing::Combine(
        ::testing::Values(
            Answering{"enter_saves", {SDLK_RETURN}, -1, {}, 1, true},
            Answering{"keypad_enter_saves", {SDLK_KP_ENTER}, -1, {}, 1, true},
            Answering{"click_save", {}, 0, {}, 1, true},
            Answering{"right_enter_discards", {SDLK_RIGHT, SDLK_RETURN}, -1, {}, 0, true},
            Answering{"d_space_discards", {SDLK_d, SDLK_SPACE}, -1, {}, 0, true},
            Answering{"click_dont_save", {}, 1, {}, 0, true},
            Answering{"escape_goes_back", {SDLK_ESCAPE}, -1, {}, 0, false},
            Answering{"tab_tab_enter_goes_back", {SDLK_TAB, SDLK_TAB, SDLK_RETURN}, -1, {}, 0,
                      false},
            Answering{"left_wraps_to_cancel", {SDLK_LEFT, SDLK_RETURN}, -1, {}, 0, false},
            Answering{"right_thrice_wraps_to_save", {SDLK_RIGHT, SDLK_RIGHT, SDLK_RIGHT,
                      SDLK_RETURN}, -1, {}, 1, true},
            Answering{"click_cancel", {}, 2, {}, 0, false},
            Answering{"other_keys_answer_nothing", {SDLK_x, SDLK_UP, SDLK_F1, SDLK_ESCAPE}, -1, {},
                      0, false},
            Answering{"failed_save_then_saved", {SDLK_RETURN, SDLK_RETURN}, -1, {kRefused}, 2,
                      true},
            Answering{"failed_save_then_cancel", {SDLK_RETURN, SDLK_ESCAPE}, -1, {kRefused}, 1,
                      false},
            Answering{"failed_save_then_discard", {SDLK_RETURN, SDLK_d, SDLK_RETURN}, -1,
                      {kRefused}, 1, true}),
        ::testing::Bool()),
    // clang-format on
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "_quit_event" : "_window_event");
    });

// A quit signal while the question waits: no one is there to answer, so the
// set is kept before the program ends; a second close of the window is the
// same question still.
TEST_F(WindowKeys, ASecondQuitWhileTheQuestionWaitsKeepsTheSetAndEnds) {
    int saves = 0;
    int keeps = 0;
    window_->WorkIs({[] { return true; },
                     [&saves] {
                         ++saves;
                         return std::string();
                     },
                     [&keeps] {
                         ++keeps;
                         return std::string("RECOV_01.ZQN");
                     }});
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    event.window.windowID = SDL_GetWindowID(window_->Window());
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    event = SDL_Event{};
    event.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    std::optional<int> exitCode;
    try {
        window_->AwaitKeys(display_);
    } catch (const platform::Halt& halt) {
        exitCode = halt.exitCode;
    }
    EXPECT_EQ(exitCode, std::optional<int>(0));
    EXPECT_EQ(keeps, 1);
    EXPECT_EQ(saves, 0);
}

TEST_F(WindowKeys, WithoutUnsavedEditsTheWindowClosesAtOnce) {
    int saves = 0;
    window_->WorkIs({[] { return false; },
                     [&saves] {
                         ++saves;
                         return std::string();
                     }});
    SDL_Event event{};
    event.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    PushText("a");
    try {
        window_->AwaitKeys(display_);
        ADD_FAILURE() << "the close was not taken";
    } catch (const platform::Halt& halt) {
        EXPECT_EQ(halt.exitCode, 0);
    }
    EXPECT_EQ(saves, 0);
}

}  // namespace
