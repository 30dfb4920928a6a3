#pragma once
// Text on the graphics page: font 0 the 8 x 8 bitmap font, fonts 1 to 4
// stroked, horizontal, sized by a whole factor or by a user size given as
// multiplier and divisor across and down.
#include <string_view>

namespace platform {

constexpr int kDefaultFont = 0;
constexpr int kTriplexFont = 1;
constexpr int kSmallFont = 2;
constexpr int kSansSerifFont = 3;
constexpr int kGothicFont = 4;
constexpr int kHorizontalDirection = 0;
constexpr int kUserCharSize = 0;

constexpr int kLeftText = 0, kCentreText = 1, kRightText = 2;
constexpr int kBottomText = 0, kTopText = 2;

void SetTextStyle(int font, int direction, int charSize);
void SetUserCharSize(int multiplierX, int divisorX, int multiplierY, int divisorY);
void SetTextJustify(int horizontal, int vertical);

// At the current position, which left-justified text moves past itself.
void OutText(std::string_view text);
void OutTextXY(int x, int y, std::string_view text);

int TextWidth(std::string_view text);
int TextHeight(std::string_view text);

}  // namespace platform
