#include "sound/synthesiser.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sound {
namespace {

constexpr double kToneLevel = 0.5;
constexpr double kHissLevel = 0.18;
// The level follows its target over about 4 ms: no click where a curve
// starts, stops or turns negative.
constexpr double kLevelSmoothing = 1.0 / (0.004 * kSampleRate);

// A plain pseudo-random hiss, the same every time, so a file made twice is
// the same file.
struct Hiss {
    std::uint32_t state = 0x2545F491u;
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

std::int16_t ToSample(double level) {
    return static_cast<std::int16_t>(std::lround(std::clamp(level, -1.0, 1.0) * 32767));
}

// Where a value lies in the window, 0 to 1.
double Height(double value, ValueWindow window) {
    const double span = window.high - window.low;
    if (!(span > 0) || !std::isfinite(span)) return 0.5;
    return std::clamp((value - window.low) / span, 0.0, 1.0);
}

// What one frame of a sweep plays.
struct Frame {
    bool sounding = false;
    bool negative = false;
    double pitch = kLowestPitch;
};

// The curve at fraction u of the sweep: defined where the nearest value is,
// its pitch between the two values around u where both are there.
Frame FrameAt(const CurveValues& values, double u, ValueWindow window) {
    if (values.empty()) return {};
    const double position = u * static_cast<double>(values.size() - 1);
    const auto nearest = static_cast<std::size_t>(std::lround(position));
    if (!values[nearest]) return {};
    double value = *values[nearest];
    const auto below = static_cast<std::size_t>(std::floor(position));
    if (below + 1 < values.size() && values[below] && values[below + 1]) {
        const double t = position - static_cast<double>(below);
        value = *values[below] * (1 - t) + *values[below + 1] * t;
    }
    return {true, value < 0, PitchOf(value, window)};
}

// Tone and hiss, each level easing toward its target, equal-power panned.
struct Voice {
    double phase = 0, tone = 0, hiss = 0, pitch = kLowestPitch;
    Hiss noise;
    void Play(const Frame& frame, double across, std::vector<std::int16_t>& out) {
        tone += ((frame.sounding ? kToneLevel : 0) - tone) * kLevelSmoothing;
        hiss += ((frame.sounding && frame.negative ? kHissLevel : 0) - hiss) * kLevelSmoothing;
        // Silent frames keep the last pitch: a tone fading out does not glide.
        if (frame.sounding) pitch = frame.pitch;
        phase += 2 * std::numbers::pi * pitch / kSampleRate;
        if (phase > 2 * std::numbers::pi) phase -= 2 * std::numbers::pi;
        const double level = tone * std::sin(phase) + hiss * noise.Next();
        const double angle = std::clamp(across, 0.0, 1.0) * std::numbers::pi / 2;
        out.push_back(ToSample(level * std::cos(angle)));
        out.push_back(ToSample(level * std::sin(angle)));
    }
};

std::size_t FramesOf(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

}  // namespace

double PitchOf(double value, ValueWindow window) {
    return kLowestPitch * std::pow(kHighestPitch / kLowestPitch, Height(value, window));
}

StereoSound CurvesSound(std::span<const CurveValues> curves, ValueWindow window) {
    StereoSound sound;
    const std::size_t sweep = FramesOf(kSweepSeconds), gap = FramesOf(kGapSeconds);
    sound.samples.reserve(2 * curves.size() * (sweep + gap));
    for (std::size_t c = 0; c < curves.size(); ++c) {
        if (c > 0) sound.samples.insert(sound.samples.end(), 2 * gap, 0);
        Voice voice;
        for (std::size_t i = 0; i < sweep; ++i) {
            const double u = static_cast<double>(i) / static_cast<double>(sweep - 1);
            voice.Play(FrameAt(curves[c], u, window), u, sound.samples);
        }
        // Eased out, so the sweep ends without a click.
        for (std::size_t i = 0; i < FramesOf(0.02); ++i) voice.Play({}, 1, sound.samples);
    }
    return sound;
}

StereoSound PointTone(std::optional<double> value, ValueWindow window, double across) {
    StereoSound sound;
    const std::size_t frames = FramesOf(kToneSeconds), fade = FramesOf(0.02);
    sound.samples.reserve(2 * (frames + fade));
    Voice voice;
    const Frame frame = value ? Frame{true, *value < 0, PitchOf(*value, window)} : Frame{};
    for (std::size_t i = 0; i < frames; ++i) voice.Play(frame, across, sound.samples);
    for (std::size_t i = 0; i < fade; ++i) voice.Play({}, across, sound.samples);
    return sound;
}

}  // namespace sound
