#pragma once
// The strip below the picture that reads out the plot under the pointer:
// as large as the letterbox holds it, so a class can read it, and each
// curve's value in its curve's colour. Never over the picture. No SDL here.
#include <cstdint>
#include <string>
#include <vector>

#include "host/window_notice.hpp"

namespace host {

// The largest font scale at which the lines fit uncut in the letterbox
// below the picture; else, beside it, each part of a line (two spaces
// apart) on a line of its own; nothing (no lines) where neither fits.
NoticePlace PlaceReadout(const std::vector<std::string>& lines, int outputWidth, int outputHeight,
                         const PicturePlace& picture);

// Each character's palette colour: a line's parts are two spaces apart,
// and a part naming a curve ("F(x) = ...") is in that curve's colour.
std::vector<std::uint8_t> ReadoutColours(const std::string& line);

// The strip's picture, as NoticePicture draws a notice.
platform::Image ReadoutPicture(const NoticePlace& place);

}  // namespace host
