#pragma once

// A module decoded and mixed by libopenmpt: every format it reads is accepted, so any module
// can stand in for the show's own. The library stays behind this interface.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "sound/ModuleFacts.h"

namespace zavro {

// SndLoadModule statuses that decoding gives.
inline constexpr std::int16_t kModuleLoaded = 0;
inline constexpr std::int16_t kModuleCorrupt = 1;
inline constexpr std::int16_t kModuleTypeUnknown = 2;
inline constexpr std::int16_t kModuleOutOfMemory = 4;

struct MixSettings {
    int rate = 44100;
    int channels = 2;
    int interpolationTaps = 8;
    int stereoSeparation = 100;
    bool volumeRamping = true;
    int voices = 32;  // the module's channels from this one on stay silent
};

// The most a module file may hold. Large sampled modules run to tens of megabytes; a file
// far past that is no module worth reading whole into memory.
inline constexpr std::int64_t kMaxModuleBytes = 128ll << 20;

// Where the music has got to: the row playing, and the speed (ticks a row) and tempo (the
// tick lasts 2.5 / tempo seconds) in force.
struct MusicPosition {
    int order = 0;
    int row = 0;
    int speed = 0;
    int tempo = 0;
};

class ModuleDecoder {
public:
    // How many of a file's first bytes tell whether it is a module of a format we read.
    static std::size_t ProbeSize();
    // Whether a file of `fileSize` bytes that begins with `prefix` may be a module: 0 when it
    // may, 2 when no format is recognised, so a file need not be read whole to be refused.
    static std::int16_t Probe(std::span<const std::uint8_t> prefix, std::uint64_t fileSize);

    // Decodes `bytes`: 2 when no format is recognised, 1 when a recognised module does not
    // load (`why` then says what the library found wrong), 4 when memory runs out;
    // `decoder` holds the module on 0.
    static std::int16_t Load(std::span<const std::uint8_t> bytes, std::unique_ptr<ModuleDecoder>& decoder,
                             std::string& why);

    ~ModuleDecoder();
    ModuleDecoder(const ModuleDecoder&) = delete;
    ModuleDecoder& operator=(const ModuleDecoder&) = delete;

    const ModuleFacts& Facts() const { return facts_; }

    void Configure(const MixSettings& settings);
    // Back to the start of the module; it loops for ever from there.
    void Rewind();
    // Mixes the next frames into `interleaved` (frames x the configured channels).
    void Render(std::span<float> interleaved);
    // Moves to a point at or before `frame`, counted at the configured rate from the start
    // of the module as an unbroken play from Rewind would reach it (round its loops), such
    // that mixing the frames in between lands on `frame` sounding as that play does there:
    // the start of the pattern it lies in, where the notes playing are known. Returns how many
    // frames lie in between.
    std::int64_t SeekNear(std::int64_t frame);
    MusicPosition Position() const;
    // Plays on at `factor` times the module's tempo, at its own pitch: 0.5 takes twice as long.
    void SetTempoFactor(double factor);

private:
    struct Library;
    explicit ModuleDecoder(std::unique_ptr<Library> library);

    // What a seek is made of. The library lands on the row at or after `seconds`, with the
    // samples that play there playing; each returns the time of the row it landed on.
    double SeekToSeconds(double seconds);
    double SeekToPatternStart(std::int32_t order);
    std::int32_t Order() const;

    std::unique_ptr<Library> library_;
    ModuleFacts facts_;
    MixSettings settings_;
    double tempoFactor_ = 1.0;
};

}  // namespace zavro
