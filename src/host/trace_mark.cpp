/*
 * Works out the boxes that mark a trace point, in output pixels. The point's display pixel is
 * mapped to its centre in the placed picture, then the dashes or the four arms are laid out in
 * units that grow with the picture, and AddClipped cuts each to the picture and drops what falls
 * outside.
 */
#include "host/trace_mark.hpp"

#include <algorithm>

#include "platform/display_adapter.hpp"

namespace host {
namespace {

// The part of a box inside the picture, filled with the mark's colour.
void AddClipped(std::vector<OutputBox>& boxes, PicturePlace box, const PicturePlace& picture) {
    const int left = std::max(box.x, picture.x);
    const int top = std::max(box.y, picture.y);
    const int right = std::min(box.x + box.width, picture.x + picture.width);
    const int bottom = std::min(box.y + box.height, picture.y + picture.height);
    if (right <= left || bottom <= top) return;
    box = PicturePlace{left, top, right - left, bottom - top};
    boxes.push_back(OutputBox{
        box, 1,
        platform::Image(static_cast<std::size_t>(box.width) * box.height, kTraceMarkColour)});
}

}  // namespace

std::vector<OutputBox> TraceMarkBoxes(int x, int y, const PicturePlace& picture) {
    std::vector<OutputBox> boxes;
    if (x < 0 || x >= platform::kScreenWidth || y >= platform::kScreenHeight) return boxes;
    if (picture.width <= 0 || picture.height <= 0) return boxes;
    // The mark grows with the picture, a display pixel's width at least.
    const int unit = std::max(1, picture.width / platform::kScreenWidth);
    // Doubling keeps the half pixel in whole numbers: on a 640-wide screen shown 1280 wide, x = 10
    // gives 21 * 1280 / 1280 = 21. The long long product cannot overflow an int.
    const int centreX = picture.x + static_cast<int>((2LL * x + 1) * picture.width /
                                                     (2 * platform::kScreenWidth));
    const int thick = unit;
    const int lineX = centreX - thick / 2;
    if (y < 0) {
        // Dashes of 4 units alternate with gaps of 4; the last is clipped at the bottom edge.
        for (int top = picture.y; top < picture.y + picture.height; top += 8 * unit) {
            AddClipped(boxes, {lineX, top, thick, 4 * unit}, picture);
        }
        return boxes;
    }
    const int centreY = picture.y + static_cast<int>((2LL * y + 1) * picture.height /
                                                     (2 * platform::kScreenHeight));
    const int lineY = centreY - thick / 2;
    // With unit 1 the left arm covers centreX - 11 to centreX - 4 and the right one centreX + 4 to
    // centreX + 11; the + 1 below keeps the opening even.
    const int gap = 3 * unit;
    const int arm = 8 * unit;
    AddClipped(boxes, {centreX - gap - arm, lineY, arm, thick}, picture);
    AddClipped(boxes, {centreX + gap + 1, lineY, arm, thick}, picture);
    AddClipped(boxes, {lineX, centreY - gap - arm, thick, arm}, picture);
    AddClipped(boxes, {lineX, centreY + gap + 1, thick, arm}, picture);
    return boxes;
}

}  // namespace host
