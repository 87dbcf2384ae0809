#include "host/audio/WindowAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "host/messages/ProgramMessages.h"

namespace zavro {
namespace {

constexpr std::int32_t kUnityGain = 1 << 16;

}  // namespace

WindowAudio::WindowAudio(SdlAudioOutput& device, int volumePercent, bool muted)
    : device_(device), gain_(GainAt(volumePercent)), muted_(muted) {}

std::int32_t WindowAudio::GainAt(int volumePercent) {
    const double fraction = std::clamp(volumePercent, 0, 100) / 100.0;
    return static_cast<std::int32_t>(std::lround(fraction * fraction * fraction * kUnityGain));
}

void WindowAudio::UseSilentOutput() {
    if (silentChosen_) return;
    silentChosen_ = true;
    const std::string reason = SDL_GetError();
    Say("no audio output available" + (reason.empty() ? "" : " (" + reason + ")") + "; playing without sound");
}

bool WindowAudio::Probe(const AudioFormat& format) {
    if (!silentChosen_ && device_.Probe(format)) return true;
    UseSilentOutput();
    return silent_.Probe(format);
}

bool WindowAudio::Open(const AudioFormat& format, AudioSource& source) {
    Close();
    levelled_.music = &source;
    if (!silentChosen_ && device_.Open(format, levelled_)) {
        open_ = &device_;
        return true;
    }
    UseSilentOutput();
    if (!silent_.Open(format, levelled_)) return false;
    open_ = &silent_;
    return true;
}

void WindowAudio::Start() {
    if (open_ != nullptr) open_->Start();
}

void WindowAudio::Stop() {
    if (open_ != nullptr) open_->Stop();
}

void WindowAudio::Close() {
    if (open_ == nullptr) return;
    open_->Close();
    open_ = nullptr;
}

void WindowAudio::SetPaused(bool paused) {
    paused_.store(paused, std::memory_order_relaxed);
    // The sound card's clock stops too, so the sound queued for after the pause is not
    // counted as late when it resumes.
    device_.SetPaused(paused);
}

bool WindowAudio::ToggleMute() {
    // Only the window's thread changes it.
    const bool muted = !muted_.load(std::memory_order_relaxed);
    muted_.store(muted, std::memory_order_relaxed);
    return muted;
}

// Unheard, the music moves on all the same, paused or not: a replay passes its time unheard.
void WindowAudio::Levelled::Skip(std::int64_t frames) {
    if (music != nullptr) music->Skip(frames);
}

void WindowAudio::Levelled::Render(std::span<std::int16_t> samples) {
    if (owner_.paused_.load(std::memory_order_relaxed) || music == nullptr) {
        std::fill(samples.begin(), samples.end(), std::int16_t{0});
        return;
    }
    // Muted, the music goes on unheard, as with a knob turned down.
    music->Render(samples);
    const std::int32_t gain = owner_.muted_.load(std::memory_order_relaxed) ? 0 : owner_.gain_;
    if (gain == kUnityGain) return;
    for (std::int16_t& sample : samples) sample = static_cast<std::int16_t>(sample * gain / kUnityGain);
}

}  // namespace zavro
