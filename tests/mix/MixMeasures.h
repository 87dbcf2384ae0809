#pragma once

// What a mastering engineer checks in a stretch of a stereo mix: its level (RMS and
// K-weighted loudness), DC offset, how much of its energy lies in the lowest bass, how wide
// its stereo image is, and whether its level falls away at a given moment, such as a bar line.

#include <cstddef>
#include <vector>

namespace zavro {

// Frames [begin, end) of the mix.
struct FrameSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};

struct LowShares {
    double below20Hz = 0;  // shares of the energy, DC left out, 0..1
    double below60Hz = 0;
};

// How the level behaves just after a moment, against the 90 ms before it.
struct LevelDip {
    bool measured = false;  // false where the 90 ms before are silent or the level does not recover
    double depthDb = 0;     // the lowest level in the 300 ms after (20 ms windows, 5 ms apart), relative
    double dropoutMs = 0;   // the longest stretch more than 12 dB down that recovers within a second
};

class MixMeasures {
public:
    // A stereo mix at `rate` frames a second, one vector of -1 to 1 samples a channel (a mono
    // one is measured as both sides at once).
    MixMeasures(int rate, std::vector<std::vector<double>> channels);

    int Rate() const { return rate_; }
    std::size_t Frames() const { return frames_; }

    // Both take 100 ms (RMS) or 400 ms (loudness) blocks and leave out the silent ones, so a
    // muted stretch does not pull the figure down: RMS over blocks above -70 dBFS, in dBFS
    // (a full-scale square wave is 0); loudness after K-weighting with the absolute and
    // relative gates of loudness metering, in LUFS.
    double RmsDbfs(FrameSpan span) const;
    double Loudness(FrameSpan span) const;
    // The mean sample value of each channel, in 16-bit steps.
    std::vector<double> DcLsb(FrameSpan span) const;
    LowShares LowFrequencyShares(FrameSpan span) const;
    // The correlation of left and right: 1 mono, 0 unrelated, -1 opposite.
    double Correlation(FrameSpan span) const;
    LevelDip DipAfter(std::size_t frame) const;

private:
    double MeanSquare(const std::vector<std::vector<double>>& channels, FrameSpan span) const;
    double EnvelopeDb(std::size_t envelopeFrame) const;

    int rate_;
    std::size_t frames_;
    std::vector<std::vector<double>> channels_;
    std::vector<std::vector<double>> weighted_;  // K-weighted
    std::size_t envelopeStep_;
    std::vector<double> envelope_;  // mean square of every 5 ms
};

}  // namespace zavro
