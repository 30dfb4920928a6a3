/*
 * Moves the calibration between memory and its one-record file; encoding and decoding belong to
 * the model, and a load replaces the whole record it is given.
 */
#include "calibration/calibration_file.hpp"

#include <array>
#include <cstdint>

#include "platform/checked_file.hpp"

namespace calibration {

void LoadCalibration(model::CalibrationRecord& calibration) {
    std::array<std::uint8_t, model::kCalibrationRecordSize> record{};
    platform::ReadFirstRecord(kCalibrationFileName, record);
    calibration = model::DecodeCalibrationRecord(record);
}

void SaveCalibration(const model::CalibrationRecord& calibration) {
    platform::WriteOnlyRecord(kCalibrationFileName, model::EncodeCalibrationRecord(calibration));
}

}  // namespace calibration
