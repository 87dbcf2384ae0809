/*
 * Computes the measures the mix tests judge rendered audio by, from channels whose full scale is
 * ±1: gated level in dBFS, K-weighted gated loudness, DC offset in 16-bit steps, the share of
 * power below 20 and 60 Hz, the correlation of the first two channels, and dips in level. The
 * constructor checks the input and precomputes the K-weighted channels for Loudness and a 5 ms
 * mean-square envelope for EnvelopeDb and DipAfter; the rest read the raw channels over a
 * FrameSpan.
 */
#include "tests/mix/MixMeasures.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace zavro {
namespace {

constexpr double kSilenceDb = -70;
constexpr double kDropoutDb = 12;

// The floor keeps silence finite: a mean square of 0 reads as -200 dB, which is below every gate
// here.
double Db(double meanSquare) { return 10 * std::log10(std::max(meanSquare, 1e-20)); }

// A direct-form-I biquad with a1 and a2 already divided by a0. x1, x2, y1 and y2 carry the last
// two inputs and outputs between calls, so one object must see one channel's samples in order.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    double operator()(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two stages of the K-weighting of loudness metering, a high shelf of +4 dB above
// about 1.7 kHz and a high-pass at 38 Hz, designed for any rate from their analogue corners.
std::vector<double> KWeighted(const std::vector<double>& samples, int rate) {
    double k = std::tan(std::numbers::pi * 1681.974450955533 / rate);
    double q = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20);
    const double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1 + k / q + k * k;
    Biquad shelf{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    k = std::tan(std::numbers::pi * 38.13547087602444 / rate);
    q = 0.5003270373238773;
    a0 = 1 + k / q + k * k;
    Biquad highPass{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    std::vector<double> out(samples.size());
    std::transform(samples.begin(), samples.end(), out.begin(), [&](double x) { return highPass(shelf(x)); });
    return out;
}

// In place, radix 2: `data.size()` is a power of two.
void Fft(std::vector<std::complex<double>>& data) {
    const std::size_t n = data.size();
    // Bit-reversal permutation: j tracks the bit reverse of i by carrying from the top bit down,
    // and each pair is swapped once, when i < j. For n = 8, 1 pairs with 4 and 3 with 6.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(data[i], data[j]);
    }
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const std::complex<double> turn = std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(length));
        for (std::size_t start = 0; start < n; start += length) {
            std::complex<double> w = 1;
            for (std::size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> odd = w * data[start + k + length / 2];
                data[start + k + length / 2] = data[start + k] - odd;
                data[start + k] += odd;
                w *= turn;
            }
        }
    }
}

}  // namespace

// The envelope step is rate / 200 frames, which is 5 ms (220 frames at 44.1 kHz). Only whole steps
// are kept, so 1000 frames give four entries and leave 120 frames out.
MixMeasures::MixMeasures(int rate, std::vector<std::vector<double>> channels)
    : rate_(rate),
      frames_(channels.empty() ? 0 : channels.front().size()),
      channels_(std::move(channels)),
      envelopeStep_(static_cast<std::size_t>(rate / 200)) {
    // This check runs before the envelope loop, where a zero step would never advance.
    if (channels_.empty() || rate_ <= 0) throw std::invalid_argument("no samples to measure");
    for (const auto& channel : channels_) weighted_.push_back(KWeighted(channel, rate_));
    for (std::size_t at = 0; at + envelopeStep_ <= frames_; at += envelopeStep_) {
        envelope_.push_back(MeanSquare(channels_, {at, at + envelopeStep_}));
    }
}

double MixMeasures::MeanSquare(const std::vector<std::vector<double>>& channels, FrameSpan span) const {
    double sum = 0;
    for (const auto& channel : channels) {
        for (std::size_t i = span.begin; i < span.end; ++i) sum += channel[i] * channel[i];
    }
    // An empty span gives 0 instead of dividing by zero.
    return span.end > span.begin ? sum / static_cast<double>(channels.size() * (span.end - span.begin)) : 0;
}

double MixMeasures::RmsDbfs(FrameSpan span) const {
    // Blocks of 100 ms, dropping those at or below -70 dB so pauses do not pull the level down. A
    // partial block at the end is ignored, and with none kept the result is the -200 dB floor.
    const auto block = static_cast<std::size_t>(rate_ / 10);
    double sum = 0;
    int counted = 0;
    for (std::size_t at = span.begin; at + block <= span.end; at += block) {
        // A full-scale square wave is 0 dBFS: the mean square of all channels together.
        const double meanSquare = MeanSquare(channels_, {at, at + block});
        if (Db(meanSquare) > kSilenceDb) {
            sum += meanSquare;
            ++counted;
        }
    }
    return Db(counted > 0 ? sum / counted : 0);
}

double MixMeasures::Loudness(FrameSpan span) const {
    // Blocks of 400 ms every 100 ms, gated first at -70 and then at 10 below the mean power of the
    // blocks that passed the first gate.
    const auto block = static_cast<std::size_t>(rate_ * 4 / 10);
    const std::size_t hop = block / 4;
    // Loudness sums the channels' powers; a mono mix counts as one channel.
    const auto power = [&](FrameSpan part) {
        return MeanSquare(weighted_, part) * static_cast<double>(weighted_.size());
    };
    const auto lufs = [](double p) { return -0.691 + Db(p); };
    std::vector<double> blocks;
    for (std::size_t at = span.begin; at + block <= span.end; at += hop) {
        const double p = power({at, at + block});
        if (lufs(p) > kSilenceDb) blocks.push_back(p);
    }
    if (blocks.empty()) return lufs(0);
    double mean = 0;
    for (const double p : blocks) mean += p;
    const double relativeGate = lufs(mean / static_cast<double>(blocks.size())) - 10;
    double sum = 0;
    int counted = 0;
    for (const double p : blocks) {
        if (lufs(p) > relativeGate) {
            sum += p;
            ++counted;
        }
    }
    // counted is never zero: the loudest block is at least the mean, so it clears a gate 10 below
    // it.
    return lufs(sum / counted);
}

std::vector<double> MixMeasures::DcLsb(FrameSpan span) const {
    std::vector<double> dc;
    for (const auto& channel : channels_) {
        double sum = 0;
        for (std::size_t i = span.begin; i < span.end; ++i) sum += channel[i];
        // The mean sample times 32768, so a constant 0.001 reads as about 33 steps.
        dc.push_back(span.end > span.begin ? 32768 * sum / static_cast<double>(span.end - span.begin) : 0);
    }
    return dc;
}

LowShares MixMeasures::LowFrequencyShares(FrameSpan span) const {
    // Averaged spectra of Hann-windowed stretches of 0.74 s (at 44.1 kHz; 1.3 Hz a bin) that
    // overlap by half, each without its mean, so DC is left to DcLsb.
    constexpr std::size_t kLength = 32768;
    std::vector<double> window(kLength);
    for (std::size_t i = 0; i < kLength; ++i)
        window[i] = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / kLength);
    std::vector<double> power(kLength / 2 + 1, 0);
    std::vector<std::complex<double>> bins(kLength);
    // A span shorter than 32768 frames yields no stretch, leaving total at 0 and the result the
    // zero LowShares.
    for (std::size_t at = span.begin; at + kLength <= span.end; at += kLength / 2) {
        for (const auto& channel : channels_) {
            double mean = 0;
            for (std::size_t i = 0; i < kLength; ++i) mean += channel[at + i];
            mean /= kLength;
            for (std::size_t i = 0; i < kLength; ++i) bins[i] = (channel[at + i] - mean) * window[i];
            Fft(bins);
            for (std::size_t k = 0; k < power.size(); ++k) power[k] += std::norm(bins[k]);
        }
    }
    const double binHz = static_cast<double>(rate_) / kLength;
    double total = 0, below20 = 0, below60 = 0;
    // Bin 0 is skipped. Bin k sits at k x rate / 32768 Hz, so at 44.1 kHz bins 1 to 14 fall below
    // 20 Hz.
    for (std::size_t k = 1; k < power.size(); ++k) {
        const double hz = static_cast<double>(k) * binHz;
        total += power[k];
        if (hz < 20) below20 += power[k];
        if (hz < 60) below60 += power[k];
    }
    return total > 0 ? LowShares{below20 / total, below60 / total} : LowShares{};
}

double MixMeasures::Correlation(FrameSpan span) const {
    // With one channel, or a channel without variation, the correlation reads as 1.
    if (channels_.size() < 2) return 1;
    const auto& left = channels_[0];
    const auto& right = channels_[1];
    const auto count = static_cast<double>(span.end - span.begin);
    double meanLeft = 0, meanRight = 0;
    for (std::size_t i = span.begin; i < span.end; ++i) {
        meanLeft += left[i];
        meanRight += right[i];
    }
    meanLeft /= count;
    meanRight /= count;
    double both = 0, leftSquares = 0, rightSquares = 0;
    for (std::size_t i = span.begin; i < span.end; ++i) {
        const double l = left[i] - meanLeft;
        const double r = right[i] - meanRight;
        both += l * r;
        leftSquares += l * l;
        rightSquares += r * r;
    }
    return leftSquares > 0 && rightSquares > 0 ? both / std::sqrt(leftSquares * rightSquares) : 1;
}

// The level of the 20 ms around a 5 ms step: long enough to hold a few cycles of a low pad,
// so its waveform does not read as a dip.
double MixMeasures::EnvelopeDb(std::size_t envelopeFrame) const {
    constexpr std::size_t kBefore = 2;
    constexpr std::size_t kAfter = 2;
    // Averages entries e - 2 to e + 1, four steps or 20 ms. An entry too near either end gives the
    // -200 dB floor.
    if (envelopeFrame < kBefore || envelopeFrame + kAfter > envelope_.size()) return Db(0);
    double sum = 0;
    for (std::size_t e = envelopeFrame - kBefore; e < envelopeFrame + kAfter; ++e) sum += envelope_[e];
    return Db(sum / (kBefore + kAfter));
}

LevelDip MixMeasures::DipAfter(std::size_t frame) const {
    const std::size_t ms = static_cast<std::size_t>(rate_) / 1000;
    // ms is rate / 1000 truncated, 44 at 44.1 kHz. The reference spans 100 ms to 10 ms before the
    // frame; a frame too early for it, or a reference under -70 dB, gives the empty result.
    if (frame < 100 * ms) return {};
    const double reference = Db(MeanSquare(channels_, {frame - 100 * ms, frame - 10 * ms}));
    if (reference < kSilenceDb) return {};
    LevelDip dip{true, 0, 0};
    const std::size_t first = (frame - 10 * ms) / envelopeStep_;
    const std::size_t afterEnd = (frame + 300 * ms) / envelopeStep_;
    const std::size_t recoveryEnd = (frame + 1000 * ms) / envelopeStep_;
    const double stepMs = 1000.0 * static_cast<double>(envelopeStep_) / rate_;
    for (std::size_t e = first; e < afterEnd; ++e) dip.depthDb = std::min(dip.depthDb, EnvelopeDb(e) - reference);
    for (std::size_t e = first; e < afterEnd; ++e) {
        // A dropout is a run more than 12 dB under the reference, starting within 300 ms after the
        // frame; 6 steps of 5 ms give 30 ms. e jumps to the run's end, so each run counts once.
        if (EnvelopeDb(e) - reference >= -kDropoutDb) continue;
        std::size_t end = e;
        while (end < recoveryEnd && EnvelopeDb(end) - reference < -kDropoutDb) ++end;
        // The music stopping (muted, or at its end) is no dip.
        if (end == recoveryEnd) return {};
        dip.dropoutMs = std::max(dip.dropoutMs, static_cast<double>(end - e) * stepMs);
        e = end;
    }
    return dip;
}

}  // namespace zavro
