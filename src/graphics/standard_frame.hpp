#pragma once
// The standard frame: a 25 x 17 page with a centred box showing the world
// window -2.1667..2.1667 by -1.5..1.5, one world unit 5.1 page units both ways.
#include "model/calibration_record.hpp"

namespace graphics {

// Writes the standard frame into the record, leaving unitPixelsX and
// unitPixelsY as they are, then recomputes the derived fields.
void ResetStandardFrame(model::CalibrationRecord& frame);

// The calibration of a screen of largest pixel (maxX, maxY) left without
// adjustment: 25 page units across, 17 down, with the standard frame.
void SetDefaultCalibration(model::CalibrationRecord& frame, int maxX, int maxY);

}  // namespace graphics
