#pragma once
// The calibration file ZQCAL.DAT: one record of 144 bytes.
#include "model/calibration_record.hpp"

namespace calibration {

constexpr const char* kCalibrationFileName = "ZQCAL.DAT";

void LoadCalibration(model::CalibrationRecord& calibration);
void SaveCalibration(const model::CalibrationRecord& calibration);

}  // namespace calibration
