#pragma once
// The title at start-up: a random rose, then the two title words on brown.
#include "model/calibration_record.hpp"

namespace patterns {

void TitleScreen(model::CalibrationRecord frame);

}  // namespace patterns
