#include "calibration/calibration_file.hpp"

#include <array>
#include <cstdint>

#include "platform/checked_file.hpp"

namespace calibration {

void LoadCalibration(model::CalibrationRecord& calibration) {
    std::array<std::uint8_t, model::kCalibrationRecordSize> record{};
    platform::FileVariable file;
    platform::BindFile(file, kCalibrationFileName);
    platform::OpenForReading(file);
    platform::ReadRecord(file, record);
    platform::CloseFile(file);
    calibration = model::DecodeCalibrationRecord(record);
}

void SaveCalibration(const model::CalibrationRecord& calibration) {
    const auto record = model::EncodeCalibrationRecord(calibration);
    platform::FileVariable file;
    platform::BindFile(file, kCalibrationFileName);
    platform::CreateOrTruncate(file);
    platform::WriteRecord(file, record);
    platform::CloseFile(file);
}

}  // namespace calibration
