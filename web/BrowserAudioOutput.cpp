#include "web/BrowserAudioOutput.h"

#include <emscripten.h>

EM_JS(int, zavro_audio_available, (), { return Module.zavroPage.audio.available() ? 1 : 0; });
EM_ASYNC_JS(int, zavro_audio_open, (int rate, int channels),
            { return (await Module.zavroPage.audio.open(rate, channels)) ? 1 : 0; });
EM_JS(void, zavro_audio_start, (), { Module.zavroPage.audio.start(); });
EM_JS(void, zavro_audio_stop, (), { Module.zavroPage.audio.stop(); });
EM_JS(void, zavro_audio_close, (), { Module.zavroPage.audio.close(); });
EM_JS(void, zavro_audio_play, (const std::int16_t* samples, int count),
      { Module.zavroPage.audio.play(HEAP16.subarray(samples >> 1, (samples >> 1) + count)); });

namespace zavro {

BrowserAudioOutput::BrowserAudioOutput() {
    sink_.SetListener([](const AudioFormat&, std::int64_t, std::span<const std::int16_t> samples) {
        zavro_audio_play(samples.data(), static_cast<int>(samples.size()));
    });
}

BrowserAudioOutput::~BrowserAudioOutput() { Close(); }

bool BrowserAudioOutput::Probe(const AudioFormat&) { return zavro_audio_available() != 0; }

bool BrowserAudioOutput::Open(const AudioFormat& format, AudioSource& source) {
    Close();
    if (zavro_audio_open(format.rate, format.channels) == 0) return false;
    open_ = true;
    return sink_.Open(format, source);
}

void BrowserAudioOutput::Start() {
    if (!open_) return;
    sink_.Start();
    zavro_audio_start();
}

void BrowserAudioOutput::Stop() {
    sink_.Stop();
    if (open_) zavro_audio_stop();
}

void BrowserAudioOutput::Close() {
    sink_.Close();
    if (!open_) return;
    open_ = false;
    zavro_audio_close();
}

}  // namespace zavro
