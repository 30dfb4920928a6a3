/*
 * Decides where a short notice goes in a window's output and draws it as a small framed picture of
 * palette indices. Placing comes first: the lines are turned into characters the console font can
 * show, a scale is chosen for the strip below the picture or else for the picture itself, and the
 * lines are cut to the room found. The drawing then works from that place alone, at one pixel per
 * font pixel, and leaves the enlarging by the scale to whoever puts the box on the output.
 */
#include "host/window_notice.hpp"

#include <algorithm>

namespace host {
namespace {

// Font pixels between the frame and the text.
constexpr int kPadding = 4;
// The console font draws into one text line of the display: 80 characters.
constexpr int kMostCharacters = platform::kTextColumns;

int LongestLine(const std::vector<std::string>& lines) {
    std::size_t longest = 0;
    for (const std::string& line : lines) longest = std::max(longest, line.size());
    return static_cast<int>(longest);
}

// Characters a line may have in a box at most width output pixels wide.
int CharactersWithin(int width, int scale) {
    // Can be zero or negative when the box is narrower than its padding, which callers treat as no
    // room. A width of 1280 at scale 2 gives (640 - 8) / 8 = 79 characters.
    return std::min(kMostCharacters, (width / scale - 2 * kPadding) / platform::kCellWidth);
}

int BoxHeight(std::size_t lines, int scale) {
    return (static_cast<int>(lines) * platform::kCellHeight + 2 * kPadding) * scale;
}

// Text the console font can show: each character beyond ASCII (a UTF-8
// sequence in a file name) becomes one '?'.
std::string ConsoleText(const std::string& text) {
    // Bytes that continue a UTF-8 sequence are dropped and its first byte gives the '?', so that
    // one byte of the result is one character cell. Control characters become '?' as well.
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
            shown += byte >= 0x20 && byte != 0x7F ? c : '?';
        else if ((byte & 0xC0) != 0x80)
            shown += '?';
    }
    return shown;
}

}  // namespace

// The end time itself no longer counts as showing.
bool NoticeShowing(const WindowNotice& notice, std::uint64_t now) {
    return !notice.lines.empty() && now < notice.endsAt;
}

std::string FittedLine(const std::string& line, int characters) {
    if (characters <= 0) return "";
    const auto room = static_cast<std::size_t>(characters);
    if (line.size() <= room) return line;
    if (room <= 3) return line.substr(0, room);
    // A third of what the dots leave goes to the head and the rest to the tail: for 20 characters,
    // 5 + 3 + 12. The line is known to be longer than the room here, so head and tail cannot
    // overlap.
    const std::size_t head = (room - 3) / 3;
    const std::size_t tail = room - 3 - head;
    return line.substr(0, head) + "..." + line.substr(line.size() - tail);
}

// Measures the lines as given, one cell per byte, without the replacing and cutting that
// PlaceNotice does.
PicturePlace NoticeBoxSize(const std::vector<std::string>& lines, int scale) {
    return PicturePlace{0, 0, (LongestLine(lines) * platform::kCellWidth + 2 * kPadding) * scale,
                        BoxHeight(lines.size(), scale)};
}

NoticePlace PlaceNotice(const std::vector<std::string>& lines, int outputWidth, int outputHeight,
                        const PicturePlace& picture) {
    NoticePlace place;
    if (lines.empty()) return place;
    const int fullScale = std::max(1, picture.height / kPictureBaseHeight);
    const int letterbox = outputHeight - (picture.y + picture.height);
    std::vector<std::string> shown;
    for (const std::string& line : lines) shown.push_back(ConsoleText(line));
    const int longest = LongestLine(shown);

    // The largest scale whose box fits where it goes, uncut if any does.
    auto choose = [&](int width, int height) {
        // Remembers the largest scale that holds at least one character per line, as the fallback
        // if every scale would cut the longest line. Zero means that no scale fits.
        int fitting = 0;
        for (int scale = fullScale; scale >= 1; --scale) {
            if (BoxHeight(lines.size(), scale) > height || CharactersWithin(width, scale) < 1)
                continue;
            if (fitting == 0) fitting = scale;
            if (CharactersWithin(width, scale) >= longest) return scale;
        }
        return fitting;
    };
    int width = outputWidth;
    // The letterbox wins if any scale fits there, even with the lines cut. With a picture 1280 x
    // 960 at y 32 in an output 1024 high, 32 rows lie below it: one line needs 44 rows at scale 2
    // but 22 at scale 1, so scale 1 is taken and the box starts at 992 + 5 = 997.
    place.scale = choose(outputWidth, letterbox);
    place.inLetterbox = place.scale > 0;
    if (!place.inLetterbox) {
        width = picture.width;
        place.scale = choose(picture.width, picture.height);
        if (place.scale == 0) return NoticePlace{};
    }

    const int characters = CharactersWithin(width, place.scale);
    for (const std::string& line : shown) place.lines.push_back(FittedLine(line, characters));
    // Measured after the cut, so the frame closes round the text as drawn.
    place.box.width = (LongestLine(place.lines) * platform::kCellWidth + 2 * kPadding) *
                      place.scale;
    place.box.height = BoxHeight(lines.size(), place.scale);
    place.box.x = picture.x + (picture.width - place.box.width) / 2;
    const int pictureBottom = picture.y + picture.height;
    place.box.y = place.inLetterbox ? pictureBottom + (letterbox - place.box.height) / 2
                                    : picture.y;
    return place;
}

platform::Image NoticePicture(const NoticePlace& place,
                              const std::vector<std::vector<std::uint8_t>>& colours) {
    using platform::kCellHeight;
    using platform::kCellWidth;
    using platform::kScreenWidth;
    if (place.scale < 1 || place.lines.empty()) return {};
    const int width = place.box.width / place.scale;
    const int height = place.box.height / place.scale;
    platform::Image box(static_cast<std::size_t>(width) * height, kNoticeBackground);
    for (int x = 0; x < width; ++x) {
        box[x] = kNoticeFrame;
        box[static_cast<std::size_t>(height - 1) * width + x] = kNoticeFrame;
    }
    for (int y = 0; y < height; ++y) {
        box[static_cast<std::size_t>(y) * width] = kNoticeFrame;
        box[static_cast<std::size_t>(y) * width + width - 1] = kNoticeFrame;
    }
    // Each line is drawn as the console draws text, then copied into the box.
    platform::Image line(platform::kScreenWidth * platform::kScreenHeight);
    // The scratch image is as wide as the display, which is why a line is held to 80 characters.
    // Its top text row is wiped for each line, so nothing of a longer line before it remains.
    for (std::size_t i = 0; i < place.lines.size(); ++i) {
        const std::string& text = place.lines[i];
        std::fill(line.begin(), line.begin() + kScreenWidth * kCellHeight, kNoticeBackground);
        for (std::size_t c = 0; c < text.size(); ++c) {
            // Colours go by position in the line as drawn, after any cut; characters without one
            // take the notice's own.
            const bool own = i < colours.size() && c < colours[i].size();
            platform::DrawTextGlyph(line, static_cast<int>(c) * kCellWidth, 0,
                                    static_cast<std::uint8_t>(text[c]),
                                    own ? colours[i][c] : kNoticeText, kNoticeBackground);
        }
        const int top = kPadding + static_cast<int>(i) * kCellHeight;
        for (int y = 0; y < kCellHeight; ++y) {
            std::copy_n(line.begin() + y * kScreenWidth, static_cast<int>(text.size()) * kCellWidth,
                        box.begin() + static_cast<std::ptrdiff_t>(top + y) * width + kPadding);
        }
    }
    return box;
}

}  // namespace host
