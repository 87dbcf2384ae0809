// The module ZAVRO.004: the score in data/music/score.txt, played by synthesised
// instruments, written as an XM module and brought to a loudness that never clips.

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "data/Recipes.h"
#include "data/music/Arrangement.h"
#include "data/music/Instruments.h"
#include "data/music/Score.h"
#include "data/music/XmModule.h"
#include "sound/ModuleDecoder.h"

namespace zavro::data {
namespace {

// The loudest moment of the mix peaks here at most, 1.5 dB under full scale, so
// interpolation and the devices' filters have room to overshoot.
constexpr double kPeakTarget = 0.84;
constexpr int kMeasureRate = 44100;

// The highest absolute sample of one pass through the module, as the kit mixes it.
double PeakOf(const FileBytes& bytes) {
    std::unique_ptr<ModuleDecoder> decoder;
    std::string why;
    if (ModuleDecoder::Load(bytes, decoder, why) != kModuleLoaded) {
        throw std::runtime_error("the written module does not load: " + why);
    }
    decoder->Configure({kMeasureRate, 2, 2, 100, true, 32});
    std::vector<float> block(2 * 4096);
    const auto frames = static_cast<std::size_t>(decoder->Facts().lengthSeconds * kMeasureRate);
    double peak = 0;
    for (std::size_t done = 0; done < frames; done += block.size() / 2) {
        decoder->Render(block);
        for (const float sample : block) peak = std::max(peak, static_cast<double>(std::abs(sample)));
    }
    return peak;
}

FileBytes MakeModule() {
    const Score score = ParseScore(ReadSourceFile("music/score.txt"));
    const std::vector<NamedInstrument> instruments = MakeInstruments();
    // The score's volumes are its balance: the mix is only ever turned down, never up, so
    // a channel at full volume cannot cap while the others grow.
    const double peak = PeakOf(WriteXm(Arrange(score, instruments, 1.0)));
    return WriteXm(Arrange(score, instruments, std::min(1.0, kPeakTarget / peak)));
}

const RecipeRegistration kModule{"ZAVRO.004", MakeModule};

}  // namespace
}  // namespace zavro::data
