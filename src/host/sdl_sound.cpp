/*
 * Plays one sound at a time from an SDL audio queue. Play opens the device if none is open, then
 * replaces the queue's contents; Stop empties the queue but leaves the device open, and Close
 * gives it up. A device_ of 0 means none is open, and failed_ turns later calls to Play into
 * no-ops.
 */
#include "host/sdl_sound.hpp"

#include <SDL.h>

namespace host {
namespace {

// About 46 ms a buffer at 44100 Hz: a trace step's tone starts without a
// noticeable lag.
constexpr Uint16 kFramesPerBuffer = 2048;

}  // namespace

SdlSound::~SdlSound() { Close(); }

std::string SdlSound::Play(const platform::StereoSamples& sound) {
    if (failed_) return {};
    if (device_ == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failed_ = true;
            return std::string("No sound: ") + SDL_GetError();
        }
        SDL_AudioSpec wanted{};
        wanted.freq = sound.rate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 2;
        wanted.samples = kFramesPerBuffer;
        // No changes allowed: SDL converts to what the device takes.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (device_ == 0) {
            failed_ = true;
            const std::string why = std::string("No sound: ") + SDL_GetError();
            // Balances the init above, since Close returns early while device_ is 0.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return why;
        }
    }
    SDL_ClearQueuedAudio(device_);
    const auto bytes = static_cast<Uint32>(sound.samples.size() * sizeof(std::int16_t));
    if (bytes > 0 && SDL_QueueAudio(device_, sound.samples.data(), bytes) != 0) return {};
    // SDL opens devices paused, so nothing is heard until this call; on a running device it
    // changes nothing.
    SDL_PauseAudioDevice(device_, 0);
    return {};
}

void SdlSound::Stop() {
    if (device_ != 0) SDL_ClearQueuedAudio(device_);
}

void SdlSound::Close() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
}

}  // namespace host
