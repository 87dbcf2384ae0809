#pragma once

// A sound device for a machine without one: it takes the samples at the rate a real device
// would, and plays them nowhere. The music then runs as it would on a sound card, in step
// with the show.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include "port/AudioOutput.h"

namespace zavro {

// Used from one thread, the show's; the samples are taken on a thread of its own.
class SilentAudioOutput final : public AudioOutput {
public:
    SilentAudioOutput() = default;
    SilentAudioOutput(const SilentAudioOutput&) = delete;
    SilentAudioOutput& operator=(const SilentAudioOutput&) = delete;
    ~SilentAudioOutput() override { Close(); }

    // Answers for every format with a rate and channels.
    bool Probe(const AudioFormat& format) override;
    bool Open(const AudioFormat& format, AudioSource& source) override;
    void Start() override;
    void Stop() override;
    void Close() override;

private:
    void TakeSamples(const std::stop_token& stop);

    AudioFormat format_;
    AudioSource* source_ = nullptr;
    std::vector<std::int16_t> buffer_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::jthread taker_;
};

}  // namespace zavro
