#pragma once
// The window's sound: one SDL audio device, opened at the first sound asked
// for and never before, so that a session that plays nothing needs no sound
// device (and loads no sound system). Samples are queued whole; a new sound
// takes the place of the one playing.
#include <cstdint>
#include <string>

#include "platform/host.hpp"

namespace host {

class SdlSound {
public:
    SdlSound() = default;
    ~SdlSound();
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    // Plays the samples from their start. Returns what to tell the user:
    // why nothing can be heard, the first time only; empty otherwise.
    std::string Play(const platform::StereoSamples& sound);
    // Silences what is playing.
    void Stop();
    // Closes the device, before SDL itself is shut down.
    void Close();

private:
    std::uint32_t device_ = 0;
    bool failed_ = false;  // no device could be had; not asked again
};

}  // namespace host
