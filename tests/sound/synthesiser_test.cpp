// The synthesiser heard through its samples: pitch measured from the zero
// crossings of each stretch, pan from the two channels' loudness, hiss from
// how rough the wave is, silence where a curve has no value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "sound/synthesiser.hpp"
#include "sound/wave_file.hpp"

namespace {

using sound::CurveValues;
using sound::StereoSound;

constexpr double kRate = 44100;

// Frames from..to (exclusive) of one channel (0 left, 1 right; 2 both).
std::vector<double> Channel(const StereoSound& s, std::size_t from, std::size_t to, int which) {
    std::vector<double> out;
    for (std::size_t i = from; i < to && i < s.Frames(); ++i) {
        const double left = s.samples[2 * i], right = s.samples[2 * i + 1];
        out.push_back(which == 0 ? left : which == 1 ? right : left + right);
    }
    return out;
}

// Hz, from the first and last upward zero crossing of the stretch and the
// whole periods between them (each crossing placed between its samples).
double Frequency(const std::vector<double>& wave) {
    std::vector<double> ups;
    for (std::size_t i = 1; i < wave.size(); ++i) {
        if (wave[i - 1] < 0 && wave[i] >= 0)
            ups.push_back(static_cast<double>(i - 1) + wave[i - 1] / (wave[i - 1] - wave[i]));
    }
    if (ups.size() < 2) return 0;
    return static_cast<double>(ups.size() - 1) / ((ups.back() - ups.front()) / kRate);
}

double Rms(const std::vector<double>& wave) {
    double sum = 0;
    for (const double v : wave) sum += v * v;
    return wave.empty() ? 0 : std::sqrt(sum / static_cast<double>(wave.size()));
}

// How rough a wave is: a tone's second differences are small, a hiss's large.
double Roughness(const std::vector<double>& wave) {
    std::vector<double> second;
    for (std::size_t i = 2; i < wave.size(); ++i)
        second.push_back(wave[i] - 2 * wave[i - 1] + wave[i - 2]);
    return Rms(second) / std::max(Rms(wave), 1e-9);
}

// Where the sound sits between the ears, 0 left to 1 right, by loudness.
double Across(const StereoSound& s, std::size_t from, std::size_t to) {
    return std::atan2(Rms(Channel(s, from, to, 1)), Rms(Channel(s, from, to, 0))) /
           (std::numbers::pi / 2);
}

// The expected pitch worked out here: 200 Hz at the window's bottom, three
// octaves up at its top, evenly in octaves between.
double Pitch(double value, double low, double high) {
    const double t = std::clamp((value - low) / (high - low), 0.0, 1.0);
    return 200 * std::pow(2.0, 3 * t);
}

std::size_t Frames(double seconds) { return static_cast<std::size_t>(seconds * kRate); }

CurveValues Constant(double value, std::size_t count = 512) {
    return CurveValues(count, std::optional<double>(value));
}

TEST(Synthesiser, APitchRisesEvenlyInOctavesOverTheValueWindow) {
    struct Case {
        double value, low, high;
    };
    for (const Case c : {Case{0, 0, 1}, Case{0.5, 0, 1}, Case{1, 0, 1}, Case{3, -10, 10},
                         Case{250, -1000, 1000}, Case{20, 0, 1}, Case{0.2, 0.5, 1}}) {
        SCOPED_TRACE(testing::Message() << c.value << " in " << c.low << " .. " << c.high);
        const std::vector<CurveValues> curves = {Constant(c.value)};
        const StereoSound s = sound::CurvesSound(curves, {c.low, c.high});
        ASSERT_EQ(s.rate, 44100);
        const double measured = Frequency(Channel(s, Frames(0.5), Frames(2.0), 2));
        EXPECT_NEAR(measured, Pitch(c.value, c.low, c.high), 0.005 * measured);
        EXPECT_NEAR(sound::PitchOf(c.value, {c.low, c.high}), Pitch(c.value, c.low, c.high), 1e-9);
    }
}

// A rising line, stretch by stretch: the pitch of the value at that x and
// the pan of that x, from the left ear to the right.
TEST(Synthesiser, ASweepFollowsTheValueInPitchAndXInPan) {
    CurveValues ramp;
    const int count = 1001;
    for (int k = 0; k < count; ++k) ramp.push_back(-2.0 + 4.0 * k / (count - 1));
    const std::vector<CurveValues> curves = {ramp};
    const StereoSound s = sound::CurvesSound(curves, {-2, 2});
    const std::size_t sweep = Frames(sound::kSweepSeconds);
    ASSERT_GE(s.Frames(), sweep);
    double previous = 0;
    for (int stretch = 1; stretch < 10; ++stretch) {
        SCOPED_TRACE(stretch);
        const double u = stretch / 10.0;
        const std::size_t from = Frames(sound::kSweepSeconds * (u - 0.02));
        const std::size_t to = Frames(sound::kSweepSeconds * (u + 0.02));
        const double value = -2.0 + 4.0 * u;
        // The tone alone, where no hiss is mixed in.
        if (value > 0) {
            const double measured = Frequency(Channel(s, from, to, 2));
            EXPECT_NEAR(measured, Pitch(value, -2, 2), 0.02 * measured);
            EXPECT_GT(measured, previous);
            previous = measured;
        }
        EXPECT_NEAR(Across(s, from, to), u, 0.03);
    }
}

TEST(Synthesiser, AHissIsMixedInWhereTheValueIsNegativeAndSilenceWhereThereIsNone) {
    // Values at the same height of their windows, so the tone is the same.
    const std::vector<CurveValues> below = {Constant(-0.5)}, above = {Constant(0.5)};
    const StereoSound negative = sound::CurvesSound(below, {-1, 0});
    const StereoSound positive = sound::CurvesSound(above, {0, 1});
    const std::size_t from = Frames(0.5), to = Frames(1.5);
    EXPECT_GT(Roughness(Channel(negative, from, to, 2)),
              10 * Roughness(Channel(positive, from, to, 2)));
    EXPECT_NEAR(Rms(Channel(negative, from, to, 2)), Rms(Channel(positive, from, to, 2)),
                0.5 * Rms(Channel(positive, from, to, 2)));

    // The middle third has no value: silent there, but for the ease in and out.
    CurveValues gap = Constant(0.5, 900);
    for (std::size_t i = 300; i < 600; ++i) gap[i] = std::nullopt;
    const std::vector<CurveValues> gapped = {gap};
    const StereoSound s = sound::CurvesSound(gapped, {0, 1});
    const double loud = Rms(Channel(s, Frames(0.2), Frames(0.7), 2));
    EXPECT_GT(loud, 5000);
    EXPECT_LT(Rms(Channel(s, Frames(0.9), Frames(1.6), 2)), 1e-3 * loud);
    EXPECT_GT(Rms(Channel(s, Frames(1.8), Frames(2.3), 2)), 0.5 * loud);
}

TEST(Synthesiser, CurvesFollowOneAnotherWithASilenceBetween) {
    const std::vector<CurveValues> two = {Constant(0), Constant(1)};
    const StereoSound s = sound::CurvesSound(two, {0, 1});
    const std::size_t sweep = Frames(sound::kSweepSeconds), gap = Frames(sound::kGapSeconds);
    EXPECT_NEAR(static_cast<double>(s.Frames()), static_cast<double>(2 * sweep + gap),
                Frames(0.05));
    EXPECT_NEAR(Frequency(Channel(s, Frames(0.5), Frames(2.0), 2)), 200, 2);
    const std::size_t second = sweep + gap + Frames(0.03);
    EXPECT_NEAR(Frequency(Channel(s, second + Frames(0.5), second + Frames(2.0), 2)), 1600, 8);
    EXPECT_LT(Rms(Channel(s, sweep + Frames(0.03), sweep + gap - Frames(0.01), 2)), 1);
    // No click at an end: the first and last samples are near zero.
    EXPECT_LT(std::fabs(s.samples.front()), 200);
    EXPECT_LT(std::fabs(s.samples.back()), 200);
}

TEST(Synthesiser, APointsToneIsShortAtItsValuesPitchAndPannedByItsX) {
    struct Case {
        std::optional<double> value;
        double across;
    };
    for (const Case c :
         {Case{0.25, 0.1}, Case{0.9, 0.5}, Case{-0.5, 0.95}, Case{std::nullopt, 0.5}}) {
        SCOPED_TRACE(testing::Message() << c.value.value_or(99) << " at " << c.across);
        const StereoSound s = sound::PointTone(c.value, {-1, 1}, c.across);
        EXPECT_NEAR(static_cast<double>(s.Frames()), Frames(sound::kToneSeconds), Frames(0.03));
        if (!c.value) {
            EXPECT_EQ(Rms(Channel(s, 0, s.Frames(), 2)), 0);
            continue;
        }
        EXPECT_NEAR(Across(s, 0, s.Frames()), c.across, 0.03);
        if (*c.value > 0) {
            const double measured = Frequency(Channel(s, Frames(0.01), Frames(0.07), 2));
            EXPECT_NEAR(measured, Pitch(*c.value, -1, 1), 0.03 * measured);
        }
    }
}

std::uint32_t Little(const std::string& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

TEST(WaveFile, IsARiffFileOfSixteenBitStereoWithTheSamplesInOrder) {
    StereoSound s;
    s.samples = {0, 1, -1, 32767, -32768, 256};
    const std::string bytes = sound::WaveFileBytes(s);
    ASSERT_EQ(bytes.size(), 44u + 12);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(Little(bytes, 4, 4), bytes.size() - 8);
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(Little(bytes, 16, 4), 16u);
    EXPECT_EQ(Little(bytes, 20, 2), 1u);  // PCM
    EXPECT_EQ(Little(bytes, 22, 2), 2u);  // channels
    EXPECT_EQ(Little(bytes, 24, 4), 44100u);
    EXPECT_EQ(Little(bytes, 28, 4), 44100u * 4);
    EXPECT_EQ(Little(bytes, 32, 2), 4u);
    EXPECT_EQ(Little(bytes, 34, 2), 16u);
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(Little(bytes, 40, 4), 12u);
    for (std::size_t i = 0; i < s.samples.size(); ++i)
        EXPECT_EQ(static_cast<std::int16_t>(Little(bytes, 44 + 2 * i, 2)), s.samples[i]);
}

}  // namespace
