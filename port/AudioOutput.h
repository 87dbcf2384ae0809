#pragma once

// The sound device as the show's music sees it: a format, a source that renders samples
// as the show's retraces pass, and an output that can be opened, started and stopped.

#include <cstdint>
#include <span>

namespace zavro {

struct AudioFormat {
    int rate = 0;      // frames per second
    int channels = 0;  // 1 mono, 2 stereo (left, right interleaved)
    int bits = 0;      // the device's sample resolution: 16 signed, 8 or less unsigned bytes

    bool operator==(const AudioFormat&) const = default;
};

// Renders the sound; called while the output runs, as the show's retraces pass.
class AudioSource {
public:
    virtual ~AudioSource() = default;

    // Fills `samples` (frames x channels, interleaved) with 16-bit values. A source for a
    // device of fewer bits leaves the low bits zero, so the output can drop them as they are.
    virtual void Render(std::span<std::int16_t> samples) = 0;

    // `frames` frames passed unheard, as when a host replays the show to a later retrace
    // without mixing its sound: a source that keeps time moves on by them, so what it renders
    // next is what an unbroken run would render there.
    virtual void Skip(std::int64_t frames) { static_cast<void>(frames); }

    // What renders from now on plays at `factor` times the music's tempo, at its own pitch, as
    // when a host shows the show in slow motion. Skipped frames still count at the tempo of 1.
    virtual void SetTempo(double factor) { static_cast<void>(factor); }
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Whether a device answers for `format`: false on a machine without one. An output may
    // keep the device open for an Open of the same format.
    virtual bool Probe(const AudioFormat& format) = 0;
    // Opens the device for `format`; `source` is asked for samples once started. False when
    // the device does not answer. An output that is open already is closed first.
    virtual bool Open(const AudioFormat& format, AudioSource& source) = 0;
    virtual void Start() = 0;
    // After Stop returns, the source is not called again until the next Start.
    virtual void Stop() = 0;
    virtual void Close() = 0;
};

}  // namespace zavro
