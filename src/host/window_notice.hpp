#pragma once
// A short notice in the window, such as where F12 put its picture: drawn over
// the window's output only, never into the display or a screenshot, and gone
// after a while. No SDL here, so the tests can place and draw it.
#include <cstdint>
#include <string>
#include <vector>

#include "host/window_picture.hpp"
#include "platform/display_adapter.hpp"

namespace host {

constexpr std::uint64_t kNoticeMilliseconds = 2000;

// Palette colours: light text on black, framed, readable over any picture.
constexpr std::uint8_t kNoticeText = 14;
constexpr std::uint8_t kNoticeBackground = 0;
constexpr std::uint8_t kNoticeFrame = 7;

struct WindowNotice {
    std::vector<std::string> lines;  // empty: no notice
    std::uint64_t endsAt = 0;        // on the window's clock
};

bool NoticeShowing(const WindowNotice& notice, std::uint64_t now);

// The line cut in the middle to at most the given characters, "..." marking
// the cut; the end of a folder's name says most, so more of it stays.
std::string FittedLine(const std::string& line, int characters);

struct NoticePlace {
    PicturePlace box;                // in output pixels
    int scale = 1;                   // output pixels per font pixel
    std::vector<std::string> lines;  // as drawn, cut to fit
    bool inLetterbox = false;
};

// Below the picture when the letterbox there holds it, else over the
// picture's top edge (the bottom holds a plot's x-axis numbers); the font is scaled as the picture is (a whole
// multiple of 640 x 480, at least 1) where it fits. Nothing (no lines) when
// the output is too small for any text.
NoticePlace PlaceNotice(const std::vector<std::string>& lines, int outputWidth, int outputHeight,
                        const PicturePlace& picture);

// The size of a box of these lines at a scale, in output pixels.
PicturePlace NoticeBoxSize(const std::vector<std::string>& lines, int scale);

// The notice's box at one font pixel per pixel, box.width / scale by
// box.height / scale palette indices, row by row: the lines in the 8 x 14
// console font on black, in a one-pixel frame. Each line's characters in
// the colours given for it, else in the notice's.
platform::Image NoticePicture(const NoticePlace& place,
                              const std::vector<std::vector<std::uint8_t>>& colours = {});

}  // namespace host
