// Measures the soundtrack as the show plays it, section by section of the score: level (RMS
// and loudness), DC offset, the energy in the lowest bass, stereo width, and the level dips
// that follow bar lines. The sections and bar lines come from the score; the music's start
// is the first sound of the recording, unless given.
//
// usage: zavro-music-bench WAV [--score FILE] [--start SECONDS]
//   WAV: what `zavro-record --keys 1 --wav WAV` writes (the whole show, 16-bit stereo)

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "WavSamples.h"
#include "data/music/Score.h"
#include "tests/mix/MixMeasures.h"

namespace {

using zavro::FrameSpan;
using zavro::MixMeasures;

// A bar line that more than 12 dB of level falls away behind, for more than 20 ms.
constexpr double kDropoutMs = 20;

struct SectionSpan {
    std::string name;
    int pass = 1;
    FrameSpan frames;
    std::vector<std::size_t> barLines;
};

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t FirstSound(const zavro::bench::WavSamples& wav) {
    for (std::size_t i = 0; i < wav.Frames(); ++i) {
        for (const auto& channel : wav.channels) {
            if (channel[i] != 0) return i;
        }
    }
    throw std::runtime_error("the recording is silent");
}

// The song's sections one after another from `start`, starting over at its end as the
// module does, up to the end of the recording.
std::vector<SectionSpan> Sections(const zavro::data::Score& score, std::size_t start, std::size_t frames, int rate) {
    // A row lasts `speed` ticks of 2.5 / tempo seconds.
    const double barSeconds = zavro::data::kStepsPerBar * score.speed * 2.5 / score.tempo;
    const auto barFrames = [&](std::size_t bars) {
        return static_cast<std::size_t>(std::lround(static_cast<double>(bars) * barSeconds * rate));
    };
    std::vector<SectionSpan> spans;
    std::size_t bar = 0;
    for (int pass = 1; start + barFrames(bar) < frames; ++pass) {
        for (const std::string& name : score.song) {
            const std::size_t bars = score.sections.at(name).chords.size();
            SectionSpan span{name, pass, {start + barFrames(bar), std::min(frames, start + barFrames(bar + bars))}, {}};
            for (std::size_t line = bar; line < bar + bars && start + barFrames(line) < frames; ++line) {
                if (line > 0) span.barLines.push_back(start + barFrames(line));
            }
            bar += bars;
            if (span.frames.begin < span.frames.end) spans.push_back(span);
        }
    }
    return spans;
}

void PrintRow(const MixMeasures& mix, const std::string& name, const std::string& pass, FrameSpan frames,
              const std::vector<std::size_t>& barLines, std::size_t musicStart) {
    const double rate = mix.Rate();
    const auto dc = mix.DcLsb(frames);
    const auto low = mix.LowFrequencyShares(frames);
    double worstDip = 0;
    int dropouts = 0;
    double longest = 0;
    for (const std::size_t line : barLines) {
        const auto dip = mix.DipAfter(line);
        if (!dip.measured) continue;
        worstDip = std::min(worstDip, dip.depthDb);
        if (dip.dropoutMs > kDropoutMs) ++dropouts;
        longest = std::max(longest, dip.dropoutMs);
    }
    std::printf("%-11s %4s %7.2f %6.1f %6.2f %6.1f %+6.1f/%+6.1f %6.2f %6.1f %6.3f %7.1f %3d %5.0f\n", name.c_str(),
                pass.c_str(), static_cast<double>(frames.begin - musicStart) / rate,
                static_cast<double>(frames.end - frames.begin) / rate, mix.RmsDbfs(frames), mix.Loudness(frames),
                dc.front(), dc.back(), 100 * low.below20Hz, 100 * low.below60Hz, mix.Correlation(frames), worstDip,
                dropouts, longest);
}

}  // namespace

int main(int argc, char** argv) {
    std::string wavPath;
    std::string scorePath = ZAVRO_SCORE_FILE;
    std::optional<double> startSeconds;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--score" && i + 1 < argc) {
            scorePath = argv[++i];
        } else if (arg == "--start" && i + 1 < argc) {
            startSeconds = std::stod(argv[++i]);
        } else if (wavPath.empty() && !arg.starts_with("--")) {
            wavPath = arg;
        } else {
            std::cerr << "usage: zavro-music-bench WAV [--score FILE] [--start SECONDS]\n";
            return 2;
        }
    }
    if (wavPath.empty()) {
        std::cerr << "usage: zavro-music-bench WAV [--score FILE] [--start SECONDS]\n";
        return 2;
    }
    try {
        const zavro::bench::WavSamples wav = zavro::bench::ReadWav(wavPath);
        const zavro::data::Score score = zavro::data::ParseScore(ReadText(scorePath));
        const MixMeasures mix(wav.rate, wav.channels);
        const std::size_t start = startSeconds ? static_cast<std::size_t>(*startSeconds * wav.rate) : FirstSound(wav);
        std::printf("%s: %.2f s, the music from %.3f s; sections of %s\n", wavPath.c_str(),
                    static_cast<double>(wav.Frames()) / wav.rate, static_cast<double>(start) / wav.rate,
                    scorePath.c_str());
        std::printf(
            "RMS over 100 ms blocks and loudness over 400 ms blocks above -70 dB; DC in 16-bit steps; energy\n"
            "shares without DC; bar lines: the lowest 20 ms level in the 300 ms after each against the 90 ms\n"
            "before, and the dropouts (more than 12 dB down for more than 20 ms) with the longest\n\n");
        std::printf("%-11s %4s %7s %6s %6s %6s %13s %6s %6s %6s %7s %3s %5s\n", "section", "pass", "from s", "for s",
                    "RMSdBFS", "LUFS", "DC L/R LSB", "<20Hz%", "<60Hz%", "corr", "dip dB", "drop", "ms");
        const std::vector<SectionSpan> sections = Sections(score, start, wav.Frames(), wav.rate);
        std::vector<std::size_t> allBarLines;
        for (const SectionSpan& section : sections) {
            PrintRow(mix, section.name, std::to_string(section.pass), section.frames, section.barLines, start);
            allBarLines.insert(allBarLines.end(), section.barLines.begin(), section.barLines.end());
        }
        PrintRow(mix, "all music", "", {start, wav.Frames()}, allBarLines, start);
    } catch (const std::exception& error) {
        std::cerr << "zavro-music-bench: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
