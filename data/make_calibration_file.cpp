// Writes the shipped ZQCAL.DAT into a folder: the default calibration with
// the standard frame, exactly as the calibration screen stores it when it is
// left without adjustment.
#include <unistd.h>

#include <iostream>

#include "calibration/calibration_file.hpp"
#include "graphics/standard_frame.hpp"
#include "host/headless_host.hpp"
#include "platform/halt.hpp"
#include "platform/machine.hpp"

int main(int argc, char** argv) {
    if (argc != 2 || ::chdir(argv[1]) != 0) {
        std::cerr << "usage: make_calibration_file FOLDER" << std::endl;
        return 2;
    }
    host::HeadlessHost host({});
    platform::StartMachine(host);
    try {
        model::CalibrationRecord calibration{};
        graphics::SetDefaultCalibration(calibration, 639, 349);
        calibration::SaveCalibration(calibration);
    } catch (const platform::Halt& halt) {
        return halt.exitCode;
    }
    return 0;
}
