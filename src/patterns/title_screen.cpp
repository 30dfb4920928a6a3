/*
 * Shows the opening sequence: a random rose for about a second, then two centred lines of text for
 * two seconds, before graphics mode is left again. The rose gets a copy of the frame, so its
 * random window does not affect the text background, which is filled through the standard frame.
 */
#include "patterns/title_screen.hpp"

#include "graphics/frame_primitives.hpp"
#include "graphics/graphics_session.hpp"
#include "graphics/standard_frame.hpp"
#include "patterns/math_patterns.hpp"
#include "patterns/timed_pause.hpp"
#include "platform/colour.hpp"
#include "platform/graphics_drawing.hpp"
#include "platform/graphics_library.hpp"
#include "platform/graphics_text.hpp"
#include "platform/random.hpp"

namespace patterns {

void TitleScreen(model::CalibrationRecord frame) {
    graphics::OpenGraphics();
    graphics::BeginDrawingPage(platform::kYellow);
    graphics::ResetStandardFrame(frame);
    graphics::ClearGraphicsPage();
    platform::Randomize();
    RosePattern(frame);
    graphics::ClearGraphicsPage();
    graphics::FrameFloodFill(frame, 0, 0, 1, 6, platform::kSolidFill);
    platform::SetColor(13);
    // The pairs are multiplier and divisor, width first: 8/6 widens the letters by a third and 8/4
    // doubles their height. They apply because the style below selects the user size.
    platform::SetUserCharSize(8, 6, 8, 4);
    platform::SetTextStyle(platform::kTriplexFont, platform::kHorizontalDirection,
                           platform::kUserCharSize);
    platform::SetTextJustify(platform::kCentreText, 1);
    platform::OutTextXY(320, 110, "Orvelline");
    platform::OutTextXY(320, 215, "Tarquet");
    PauseMilliseconds(2000);
    platform::SetActivePage(0);
    graphics::ClearGraphicsPage();
    graphics::LeaveGraphics();
}

}  // namespace patterns
