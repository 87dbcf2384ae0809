/*
 * Connects a RetraceRender to the page's audio object through JavaScript calls. Open opens the
 * page's device and keeps the format and source; Start begins rendering at the retrace last
 * reached; each AdvanceTo then renders up to the new retrace and hands the samples to the page.
 * Stop and Close end the render; Close also forgets the source and closes the device, once.
 */
#include "web/BrowserAudioOutput.h"

#include <emscripten.h>

EM_JS(int, zavro_audio_available, (), { return Module.zavroPage.audio.available() ? 1 : 0; });
EM_ASYNC_JS(int, zavro_audio_open, (int rate, int channels),
            { return (await Module.zavroPage.audio.open(rate, channels)) ? 1 : 0; });
EM_JS(void, zavro_audio_start, (), { Module.zavroPage.audio.start(); });
EM_JS(void, zavro_audio_stop, (), { Module.zavroPage.audio.stop(); });
EM_JS(void, zavro_audio_close, (), { Module.zavroPage.audio.close(); });
// The sample pointer is a byte address in the module's memory, so halving it gives its index in
// HEAP16.
EM_JS(void, zavro_audio_play, (const std::int16_t* samples, int count),
      { Module.zavroPage.audio.play(HEAP16.subarray(samples >> 1, (samples >> 1) + count)); });

namespace zavro {

BrowserAudioOutput::~BrowserAudioOutput() { Close(); }

void BrowserAudioOutput::AdvanceTo(std::int64_t retrace) {
    retrace_ = retrace;
    // Reaching the start of `retrace` completes the sound of the one before it.
    if (retrace <= heardFrom_) {
        // Skipped retraces are rendered at normal speed with no sink, so the mix moves on without
        // being heard.
        render_.SetSlowdown(1);
        render_.RenderTo(retrace, nullptr);
        return;
    }
    render_.SetSlowdown(slowdown_);
    render_.RenderTo(retrace, [](std::int64_t, std::span<const std::int16_t> samples) {
        zavro_audio_play(samples.data(), static_cast<int>(samples.size()));
    });
}

bool BrowserAudioOutput::Probe(const AudioFormat&) { return zavro_audio_available() != 0; }

bool BrowserAudioOutput::Open(const AudioFormat& format, AudioSource& source) {
    // Closing first drops any device and render of an earlier Open.
    Close();
    if (zavro_audio_open(format.rate, format.channels) == 0) return false;
    open_ = true;
    format_ = format;
    source_ = &source;
    return true;
}

void BrowserAudioOutput::Start() {
    if (!open_) return;
    // Stop ends the render, so a Start after it begins afresh from the retrace last reached.
    if (!render_.Running()) render_.Begin(format_, *source_, retrace_);
    zavro_audio_start();
}

void BrowserAudioOutput::Stop() {
    render_.End();
    if (open_) zavro_audio_stop();
}

void BrowserAudioOutput::Close() {
    render_.End();
    source_ = nullptr;
    if (!open_) return;
    open_ = false;
    zavro_audio_close();
}

}  // namespace zavro
