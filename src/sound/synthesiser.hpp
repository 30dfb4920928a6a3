#pragma once
// A plot heard: each curve a tone swept from the window's left to its right,
// its pitch rising with the value (200 to 1600 Hz over the value window, on
// a log scale), panned from the left ear to the right with x, with a static
// hiss mixed in where the value is negative and silence where it has none.
// The window, the page and zqtool all play or write these samples.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace sound {

inline constexpr int kSampleRate = 44100;
inline constexpr double kLowestPitch = 200;
inline constexpr double kHighestPitch = 1600;
// One curve's sweep, and the silence before the next curve's.
inline constexpr double kSweepSeconds = 2.5;
inline constexpr double kGapSeconds = 0.25;
// A trace point's tone.
inline constexpr double kToneSeconds = 0.08;

// The values of one curve at evenly spaced x, from the window's left end to
// its right; none where the curve has no value.
using CurveValues = std::vector<std::optional<double>>;

// The value window the pitch spans: low gives the lowest pitch, high the
// highest; values beyond it keep the pitch of its nearer end.
struct ValueWindow {
    double low = 0, high = 1;
};

// Interleaved 16-bit samples, left then right, at kSampleRate.
struct StereoSound {
    std::vector<std::int16_t> samples;
    int rate = kSampleRate;
    std::size_t Frames() const { return samples.size() / 2; }
};

// The pitch of a value, in Hz.
double PitchOf(double value, ValueWindow window);

// The curves one after the other, each swept over kSweepSeconds.
StereoSound CurvesSound(std::span<const CurveValues> curves, ValueWindow window);

// A short tone for one point: its value's pitch (silence for none), panned
// by where it lies across the window (0 the left end, 1 the right).
StereoSound PointTone(std::optional<double> value, ValueWindow window, double across);

}  // namespace sound
