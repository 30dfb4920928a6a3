#pragma once
// The calibration screen: the user stretches a circle until it looks round;
// the unit sizes and the standard frame are then saved in ZQCAL.DAT.
#include <string_view>

#include "model/calibration_record.hpp"

namespace calibration {

void CalibrateScreen(model::CalibrationRecord& calibration);

// The explanation page, line by line (1 to 24); empty for lines without text.
std::string_view ExplanationLine(int line);

}  // namespace calibration
