/*
 * Turns the display's state into the picture a window shows and relates that picture to the
 * window's output. The place worked out for an output size is what the scaling choice and the
 * mapping from output pixels back to display pixels both start from.
 */
#include "host/window_picture.hpp"

#include <algorithm>
#include <cstdint>

namespace host {

platform::Image WindowPicture(const platform::DisplayAdapter& display) {
    using namespace platform;
    Image image = RenderImage(display);
    // A cursor outside the text screen is not drawn, which also keeps the cell lookup and the fill
    // below in range.
    if (display.mode != DisplayMode::Text || display.cursorRow < 0 ||
        display.cursorRow >= kTextRows || display.cursorColumn < 0 ||
        display.cursorColumn >= kTextColumns) {
        return image;
    }
    // The low four bits of the attribute are the character's own colour. The cursor is a bar on
    // the cell's last two rows: rows 12 and 13 for text row 0.
    const std::uint8_t colour = CellAt(display, display.cursorRow, display.cursorColumn).attribute &
                                0x0F;
    const int left = display.cursorColumn * kCellWidth;
    const int top = (display.cursorRow + 1) * kCellHeight - 2;
    for (int y = top; y < top + 2; ++y) {
        std::fill_n(image.begin() + y * kScreenWidth + left, kCellWidth, colour);
    }
    return image;
}

PicturePlace PlacePicture(int outputWidth, int outputHeight) {
    PicturePlace place{0, 0, std::max(outputWidth, 0), std::max(outputHeight, 0)};
    // Compares the two shapes by cross-multiplying, so no fraction is lost. The side with room to
    // spare is shrunk, and negative sizes have already become zero.
    if (place.width * kPictureAspectHeight > place.height * kPictureAspectWidth) {
        place.width = place.height * kPictureAspectWidth / kPictureAspectHeight;
    } else {
        place.height = place.width * kPictureAspectHeight / kPictureAspectWidth;
    }
    place.x = (std::max(outputWidth, 0) - place.width) / 2;
    place.y = (std::max(outputHeight, 0) - place.height) / 2;
    return place;
}

// A place of 1280 x 960 is exactly twice the base size and needs no blending; 1440 x 1080 leaves a
// remainder of 160 and is scaled sharply.
PictureScaling FullscreenScaling(const PicturePlace& place) {
    const bool whole = place.width > 0 && place.width % kPictureBaseWidth == 0 &&
                       place.height * kPictureBaseWidth == place.width * kPictureBaseHeight;
    return whole ? PictureScaling::Nearest : PictureScaling::Sharp;
}

std::optional<DisplayPixel> DisplayPixelAt(const PicturePlace& place, int outputX, int outputY) {
    const int across = outputX - place.x;
    const int down = outputY - place.y;
    // Passing this check also means that width and height are at least 1, so the divisions below
    // are sound.
    if (across < 0 || down < 0 || across >= place.width || down >= place.height) {
        return std::nullopt;
    }
    return DisplayPixel{
        static_cast<int>((2LL * across + 1) * platform::kScreenWidth / (2LL * place.width)),
        static_cast<int>((2LL * down + 1) * platform::kScreenHeight / (2LL * place.height))};
}

platform::Image StretchedPicture(const platform::Image& image, int width, int height) {
    using platform::kScreenHeight;
    using platform::kScreenWidth;
    platform::Image stretched(static_cast<std::size_t>(width) * height);
    // Pixel centres map to pixel centres: (2x + 1) / 2 in the output is
    // (2x + 1) * source / (2 * output) in the display.
    for (int y = 0; y < height; ++y) {
        // The same mapping as DisplayPixelAt, in 64 bits against overflow.
        const int sourceY = static_cast<int>((2LL * y + 1) * kScreenHeight / (2LL * height));
        const std::uint8_t* from = image.data() + sourceY * kScreenWidth;
        std::uint8_t* to = stretched.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            to[x] = from[(2LL * x + 1) * kScreenWidth / (2LL * width)];
        }
    }
    return stretched;
}

}  // namespace host
