#include "host/readout_strip.hpp"

#include <algorithm>

namespace host {
namespace {

// Past this a line of values no longer fits a screen's width.
constexpr int kLargestScale = 4;
constexpr std::uint8_t kReadoutText = 15;

// The curves' colours as the plots draw them (yellow, light blue, light
// magenta).
std::uint8_t CurveColour(const std::string& part) {
    if (part.rfind("F(", 0) == 0) return 14;
    if (part.rfind("G(", 0) == 0) return 9;
    if (part.rfind("H(", 0) == 0) return 13;
    return kReadoutText;
}

// Beside a picture that has the screen's full height: each part of a line
// on a line of its own, in the letterbox to the right.
NoticePlace PlaceBeside(const std::vector<std::string>& lines, int outputWidth, int outputHeight,
                        const PicturePlace& picture) {
    std::vector<std::string> parts;
    for (const std::string& line : lines) {
        std::size_t start = line.find_first_not_of(' ');
        while (start != std::string::npos) {
            const std::size_t end = line.find("  ", start);
            parts.push_back(line.substr(start, end == std::string::npos ? end : end - start));
            start = end == std::string::npos ? end : line.find_first_not_of(' ', end);
        }
    }
    const int room = outputWidth - (picture.x + picture.width);
    for (int scale = kLargestScale; scale >= 1; --scale) {
        const PicturePlace size = NoticeBoxSize(parts, scale);
        if (size.width > room || size.height > outputHeight) continue;
        NoticePlace place;
        place.box = PicturePlace{picture.x + picture.width + (room - size.width) / 2,
                                 (outputHeight - size.height) / 2, size.width, size.height};
        place.scale = scale;
        place.lines = parts;
        place.inLetterbox = true;
        return place;
    }
    return NoticePlace{};
}

}  // namespace

NoticePlace PlaceReadout(const std::vector<std::string>& lines, int outputWidth, int outputHeight,
                         const PicturePlace& picture) {
    if (lines.empty()) return NoticePlace{};
    // A box as the notice's at a given largest scale: the notice's rule,
    // with a picture as tall as that scale's.
    for (int scale = kLargestScale; scale >= 1; --scale) {
        PicturePlace sized = picture;
        sized.height = std::max(picture.height, kPictureBaseHeight * scale);
        sized.y = picture.y + picture.height - sized.height;
        const NoticePlace place = PlaceNotice(lines, outputWidth, outputHeight, sized);
        if (place.inLetterbox && place.scale == scale && place.lines == lines) return place;
    }
    return PlaceBeside(lines, outputWidth, outputHeight, picture);
}

std::vector<std::uint8_t> ReadoutColours(const std::string& line) {
    std::vector<std::uint8_t> colours(line.size(), kReadoutText);
    std::size_t start = 0;
    while (start < line.size()) {
        std::size_t end = line.find("  ", start);
        if (end == std::string::npos) end = line.size();
        const std::uint8_t colour = CurveColour(line.substr(start, end - start));
        std::fill(colours.begin() + static_cast<std::ptrdiff_t>(start),
                  colours.begin() + static_cast<std::ptrdiff_t>(end), colour);
        start = line.find_first_not_of(' ', end);
        if (start == std::string::npos) break;
    }
    return colours;
}

platform::Image ReadoutPicture(const NoticePlace& place) {
    std::vector<std::vector<std::uint8_t>> colours;
    for (const std::string& line : place.lines) colours.push_back(ReadoutColours(line));
    return NoticePicture(place, colours);
}

}  // namespace host
