/*
 * Turns keys and clicks into a CloseAnswer, and the question into text lines, a place over the
 * picture and an image of palette indices. PlaceCloseQuestion settles the scale, the box and the
 * button rectangles; AnswerAt and CloseQuestionPicture then work from that place, so it has to be
 * computed again when the picture's size or the question's text changes. Placing and drawing share
 * the padding, the buttons' line number and ButtonsColumn, which keeps the clickable rectangles on
 * the drawn buttons.
 */
#include "host/close_question.hpp"

#include <algorithm>

#include "host/window_notice.hpp"
#include "platform/keyboard.hpp"

namespace host {
namespace {

constexpr int kPadding = 4;  // font pixels between the frame and the text
// Index of the buttons in what CloseQuestionLines returns; it must follow any line added or
// removed above them.
constexpr std::size_t kButtonsLine = 3;
constexpr std::size_t kButtonGap = 1;

// Palette colours: black on light grey, apart from both the program's blue
// text screens and its black graphics.
constexpr std::uint8_t kText = 0;
constexpr std::uint8_t kBackground = 7;
constexpr std::uint8_t kProblemText = 4;
constexpr std::uint8_t kButtonText = 15;
constexpr std::uint8_t kButtonBackground = 8;
constexpr std::uint8_t kChosenText = 0;
constexpr std::uint8_t kChosenBackground = 14;

// Four characters longer than the label: "Save" becomes the 8 characters "[ Save ]".
std::string ButtonText(const CloseButton& button) {
    return std::string("[ ") + button.label + " ]";
}

// With the present labels the line is 8 + 1 + 14 + 1 + 10 = 34 characters long.
std::string ButtonsLine() {
    std::string line;
    for (const CloseButton& button : kCloseButtons) {
        if (!line.empty()) line += std::string(kButtonGap, ' ');
        line += ButtonText(button);
    }
    return line;
}

std::size_t Longest(const std::vector<std::string>& lines) {
    std::size_t longest = 0;
    for (const std::string& line : lines) longest = std::max(longest, line.size());
    return longest;
}

// The lines as drawn, each cut to the characters the box can hold.
std::vector<std::string> FittedLines(const CloseQuestion& question, int characters) {
    std::vector<std::string> lines = CloseQuestionLines(question);
    for (std::string& line : lines) line = FittedLine(line, characters);
    return lines;
}

// The buttons' line stands centred in the box: its first column.
std::size_t ButtonsColumn(std::size_t boxColumns) {
    const std::size_t length = ButtonsLine().size();
    // In a box of 60 columns the 34 characters start at column 13. The comparison comes first
    // because the sizes are unsigned and a narrower box would wrap the subtraction.
    return boxColumns > length ? (boxColumns - length) / 2 : 0;
}

void DrawLine(platform::Image& box, int width, int top, int left, const std::string& text,
              std::uint8_t foreground, std::uint8_t background) {
    // Each glyph is drawn into a cell of its own, then copied into the box.
    platform::Image cell(static_cast<std::size_t>(platform::kScreenWidth) * platform::kCellHeight);
    // Nothing is clipped to the box, so the text must already be cut to its columns. The cell's
    // rows are kScreenWidth long and the box's are width long, hence the copy row by row.
    for (std::size_t c = 0; c < text.size(); ++c) {
        platform::DrawTextGlyph(cell, 0, 0, static_cast<std::uint8_t>(text[c]), foreground,
                                background);
        const int x = left + static_cast<int>(c) * platform::kCellWidth;
        for (int y = 0; y < platform::kCellHeight; ++y) {
            std::copy_n(cell.begin() + y * platform::kScreenWidth, platform::kCellWidth,
                        box.begin() + static_cast<std::ptrdiff_t>(top + y) * width + x);
        }
    }
}

}  // namespace

// An empty result may still have moved the highlight in the question, which then has to be drawn
// again.
std::optional<CloseAnswer> AnswerOfKey(CloseQuestion& question, platform::KeyPress key) {
    const std::size_t count = kCloseButtons.size();
    if (key.extended) {
        // Adding count - 1 steps back without going below zero: from button 0 of 3, (0 + 2) % 3
        // gives button 2.
        if (key.code == platform::kScanLeft)
            question.chosen = (question.chosen + count - 1) % count;
        if (key.code == platform::kScanRight) question.chosen = (question.chosen + 1) % count;
        // Extended keys end here so that their scan codes are not compared with the character
        // codes below.
        return std::nullopt;
    }
    switch (key.code) {
        case platform::kKeyEnter:
        case ' ': return kCloseButtons[question.chosen].answer;
        case platform::kKeyEscape: return CloseAnswer::GoBack;
        case platform::kKeyTab:
            question.chosen = (question.chosen + 1) % count;
            return std::nullopt;
        default: break;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const char letter = kCloseButtons[i].label[0];
        // A letter only highlights, and Enter or Space must follow. The labels have to begin with
        // different capital letters: the lower-case form is worked out from the capital, and with
        // two alike the later button would win.
        if (key.code == letter || key.code == letter - 'A' + 'a') question.chosen = i;
    }
    return std::nullopt;
}

std::vector<std::string> CloseQuestionLines(const CloseQuestion& question) {
    std::vector<std::string> lines = {"Changes not saved in " + question.fileName + ".",
                                      "Save them before zqgraph closes?", "", ButtonsLine()};
    if (!question.problem.empty()) {
        // Added after the buttons, so that their line keeps its index whether the question has
        // four lines or seven.
        lines.insert(lines.end(),
                     {"", "Not saved: " + question.problem, "Choose again, or Cancel to go back."});
    }
    return lines;
}

CloseQuestionPlace PlaceCloseQuestion(const CloseQuestion& question, const PicturePlace& picture) {
    CloseQuestionPlace place;
    const std::vector<std::string> lines = CloseQuestionLines(question);
    const int longest = static_cast<int>(Longest(lines));
    const int height = static_cast<int>(lines.size()) * platform::kCellHeight + 2 * kPadding;
    const int buttons = static_cast<int>(ButtonsLine().size());
    // Starts at the whole number of times the base height goes into the picture's height, at least
    // 1, and takes the first scale that fits on the way down.
    for (int scale = std::max(1, picture.height / kPictureBaseHeight); scale >= 1; --scale) {
        const int characters = (picture.width / scale - 2 * kPadding) / platform::kCellWidth;
        // Only the buttons must fit across in full, since longer lines are cut when drawn. A
        // picture narrower than the padding gives no positive character count and fails here as
        // well.
        const bool fits = characters >= buttons && height * scale <= picture.height;
        if (!fits) continue;
        place.scale = scale;
        // The box is no wider than its longest line. As that is at least the buttons' line, the
        // buttons always have room.
        const int columns = std::min(longest, characters);
        place.box.width = (columns * platform::kCellWidth + 2 * kPadding) * scale;
        place.box.height = height * scale;
        place.box.x = picture.x + (picture.width - place.box.width) / 2;
        place.box.y = picture.y + (picture.height - place.box.height) / 2;
        int column = static_cast<int>(ButtonsColumn(static_cast<std::size_t>(columns)));
        // Steps through the columns as ButtonsLine lays them out: in a box of 34 columns the
        // buttons start at 0, 9 and 24.
        for (std::size_t i = 0; i < kCloseButtons.size(); ++i) {
            const int length = static_cast<int>(ButtonText(kCloseButtons[i]).size());
            place.buttons[i] = PicturePlace{
                place.box.x + (kPadding + column * platform::kCellWidth) * scale,
                place.box.y +
                    (kPadding + static_cast<int>(kButtonsLine) * platform::kCellHeight) * scale,
                length * platform::kCellWidth * scale, platform::kCellHeight * scale};
            column += length + static_cast<int>(kButtonGap);
        }
        return place;
    }
    // Scale 0 tells AnswerAt and CloseQuestionPicture that there is no box.
    return CloseQuestionPlace{};
}

std::optional<CloseAnswer> AnswerAt(const CloseQuestionPlace& place, int x, int y) {
    if (place.scale == 0) return std::nullopt;
    for (std::size_t i = 0; i < kCloseButtons.size(); ++i) {
        const PicturePlace& button = place.buttons[i];
        // The right and bottom edges are outside: a button at x 100 and 80 wide takes 100 to 179,
        // so the gap between two buttons answers nothing.
        if (x >= button.x && x < button.x + button.width && y >= button.y &&
            y < button.y + button.height) {
            return kCloseButtons[i].answer;
        }
    }
    return std::nullopt;
}

platform::Image CloseQuestionPicture(const CloseQuestion& question,
                                     const CloseQuestionPlace& place) {
    // Also keeps the divisions below from dividing by zero.
    if (place.scale < 1) return {};
    // Exact, because the box was sized as a multiple of the scale; the columns worked out from it
    // are those PlaceCloseQuestion chose.
    const int width = place.box.width / place.scale;
    const int height = place.box.height / place.scale;
    const int columns = (width - 2 * kPadding) / platform::kCellWidth;
    platform::Image box(static_cast<std::size_t>(width) * height, kBackground);
    // The border is one pixel wide and lies within the padding, clear of the text.
    for (int x = 0; x < width; ++x) {
        box[x] = kText;
        box[static_cast<std::size_t>(height - 1) * width + x] = kText;
    }
    for (int y = 0; y < height; ++y) {
        box[static_cast<std::size_t>(y) * width] = kText;
        box[static_cast<std::size_t>(y) * width + width - 1] = kText;
    }
    const std::vector<std::string> lines = FittedLines(question, columns);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int top = kPadding + static_cast<int>(i) * platform::kCellHeight;
        if (i != kButtonsLine) {
            // Whatever stands below the buttons is about a failed save.
            const std::uint8_t colour = i > kButtonsLine ? kProblemText : kText;
            DrawLine(box, width, top, kPadding, lines[i], colour, kBackground);
            continue;
        }
        int left = kPadding + static_cast<int>(ButtonsColumn(static_cast<std::size_t>(columns))) *
                                  platform::kCellWidth;
        // The buttons are drawn one by one, not as the prepared line, because each has its own
        // colours; the gaps between them keep the box's background.
        for (std::size_t b = 0; b < kCloseButtons.size(); ++b) {
            const bool chosen = b == question.chosen;
            const std::string text = ButtonText(kCloseButtons[b]);
            DrawLine(box, width, top, left, text, chosen ? kChosenText : kButtonText,
                     chosen ? kChosenBackground : kButtonBackground);
            // The same step from button to button as in PlaceCloseQuestion; a change to one
            // without the other would move the drawn buttons off their clickable places.
            left += static_cast<int>(text.size() + kButtonGap) * platform::kCellWidth;
        }
    }
    return box;
}

}  // namespace host
