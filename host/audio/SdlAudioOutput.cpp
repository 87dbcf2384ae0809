#include "host/audio/SdlAudioOutput.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <span>
#include <utility>

#include "host/messages/ProgramMessages.h"
#include "port/Host.h"

namespace zavro {
namespace {

constexpr Uint8 kUnsignedSilence = 0x80;

// How much sound the queue to the device holds at most.
constexpr std::size_t kQueueSeconds = 4;

double Milliseconds(double frames, int rate) { return frames * 1000 / rate; }

}  // namespace

SdlAudioOutput::~SdlAudioOutput() {
    Close();
    if (audioInitialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioOutput::BufferFrames(int rate) {
    return static_cast<int>(
        std::bit_floor(static_cast<unsigned>(std::max<std::int64_t>(RetraceRender::FramesDueBy(1, rate), 1))));
}

int SdlAudioOutput::StartDepthFrames(int rate) {
    return static_cast<int>(RetraceRender::FramesDueBy(2, rate)) + BufferFrames(rate);
}

bool SdlAudioOutput::InitAudio() {
    if (!audioInitialised_) audioInitialised_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return audioInitialised_;
}

bool SdlAudioOutput::OpenDevice(const AudioFormat& format) {
    if (!InitAudio()) return false;
    SDL_AudioSpec wanted{};
    wanted.freq = format.rate;
    wanted.format = format.bits > 8 ? AUDIO_S16SYS : AUDIO_U8;
    wanted.channels = static_cast<Uint8>(format.channels);
    wanted.samples = static_cast<Uint16>(BufferFrames(format.rate));
    wanted.callback = Pull;
    wanted.userdata = this;
    // No changes allowed: SDL converts to whatever the hardware takes, so the show always
    // renders in exactly the format that the driver image chose.
    SDL_AudioSpec obtained{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) return false;
    format_ = format;
    scratch_.assign(static_cast<std::size_t>(BufferFrames(format.rate) * format.channels), 0);
    return true;
}

bool SdlAudioOutput::Probe(const AudioFormat& format) {
    const std::lock_guard lock(mutex_);
    if (device_ != 0 && format_ == format && !running_) return true;
    CloseDevice();
    return OpenDevice(format);
}

bool SdlAudioOutput::Open(const AudioFormat& format, AudioSource& source) {
    const std::lock_guard lock(mutex_);
    if (device_ == 0 || format_ != format || running_) {
        CloseDevice();
        if (!OpenDevice(format)) return false;
    }
    source_ = &source;
    ReportOpened();
    return true;
}

void SdlAudioOutput::Start() {
    const std::lock_guard lock(mutex_);
    if (device_ == 0 || source_ == nullptr || running_) return;
    // Room for a sound server that takes a second or more to start playing (PulseAudio was seen
    // to take 1.1 s): the queue skips what it left behind once it plays, which it can only do
    // for what it kept.
    PrimeQueue();
    skipped_ = false;
    render_.Begin(format_, *source_, retrace_);
    running_ = true;
    played_ = true;
    SDL_PauseAudioDevice(device_, paused_ ? 1 : 0);
}

void SdlAudioOutput::SetPaused(bool paused) {
    const std::lock_guard lock(mutex_);
    paused_ = paused;
    if (running_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudioOutput::Stop() {
    const std::lock_guard lock(mutex_);
    if (!running_) return;
    running_ = false;
    render_.End();
    SDL_PauseAudioDevice(device_, 1);
    // Taking the device's lock waits for a pull that is under way to finish.
    SDL_LockAudioDevice(device_);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioOutput::Close() {
    const std::lock_guard lock(mutex_);
    CloseDevice();
}

void SdlAudioOutput::AdvanceTo(std::int64_t retrace) {
    if (retrace <= retrace_) return;
    retrace_ = retrace;
    const std::lock_guard lock(mutex_);
    if (!running_) return;
    if (std::exchange(skipped_, false)) PrimeQueue();
    render_.SetSlowdown(slowdown_);
    render_.RenderTo(retrace, [this](std::int64_t firstFrame, std::span<const std::int16_t> samples) {
        queue_.Push(samples);
        if (listener_) listener_(format_, firstFrame, samples);
    });
}

void SdlAudioOutput::SkipTo(std::int64_t retrace) {
    if (retrace <= retrace_) return;
    retrace_ = retrace;
    const std::lock_guard lock(mutex_);
    if (!running_) return;
    render_.SetSlowdown(1);
    render_.RenderTo(retrace, nullptr);
    skipped_ = true;
}

void SdlAudioOutput::PrimeQueue() {
    // Taking the device's lock keeps its pulls out while the queue starts again.
    SDL_LockAudioDevice(device_);
    queue_.Reset(format_.channels, format_.rate, static_cast<std::size_t>(format_.rate) * kQueueSeconds,
                 static_cast<std::size_t>(StartDepthFrames(format_.rate)), PlayoutQueue::Clock::now());
    SDL_UnlockAudioDevice(device_);
}

bool SdlAudioOutput::CloseIfRemoved(SDL_AudioDeviceID removed) {
    const std::lock_guard lock(mutex_);
    if (device_ == 0 || removed != device_) return false;
    CloseDevice();
    return true;
}

void SdlAudioOutput::CloseDevice() {
    if (device_ == 0) return;
    // Closing waits for the device's thread, so the queue is the show thread's alone after.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    source_ = nullptr;
    running_ = false;
    render_.End();
    if (played_) ReportClosed();
    played_ = false;
}

void SdlAudioOutput::ReportOpened() const {
    if (report_ == nullptr) return;
    const int rate = format_.rate;
    const int buffer = BufferFrames(rate);
    // On average the queue holds its starting depth less half a retrace and half a buffer,
    // and the device plays a whole buffer after it.
    const auto retraceFrames = static_cast<double>(RetraceRender::FramesDueBy(1, rate));
    const double latency = StartDepthFrames(rate) - (retraceFrames + buffer) / 2.0 + buffer;
    char line[160];
    std::snprintf(line, sizeof line, "sound: %d Hz, device buffer %d frames, output latency about %.1f ms", rate,
                  buffer, Milliseconds(latency, rate));
    Say(*report_, line);
}

void SdlAudioOutput::ReportClosed() const {
    if (report_ == nullptr) return;
    const PlayoutQueue::Statistics summary = queue_.Summary();
    const int rate = format_.rate;
    char line[400];
    std::snprintf(
        line, sizeof line,
        "sound: kept within %.2f ms of the show's clock (settled latency %.1f ms); "
        "%lld frames dropped, %lld repeated; %lld shortfalls, %.1f ms missing; "
        "%lld times behind, %.1f ms skipped",
        Milliseconds(static_cast<double>(summary.largestOffsetFrames), rate),
        Milliseconds(static_cast<double>(summary.settledDepthFrames + BufferFrames(rate)), rate),
        static_cast<long long>(summary.droppedFrames), static_cast<long long>(summary.repeatedFrames),
        static_cast<long long>(summary.shortfalls), Milliseconds(static_cast<double>(summary.missingFrames), rate),
        static_cast<long long>(summary.catchUps), Milliseconds(static_cast<double>(summary.skippedFrames), rate));
    Say(*report_, line);
}

void SdlAudioOutput::Pull(void* user, Uint8* stream, int length) {
    static_cast<SdlAudioOutput*>(user)->Fill(stream, length);
}

void SdlAudioOutput::Fill(Uint8* stream, int length) {
    const std::size_t bytesPerSample = format_.bits > 8 ? 2 : 1;
    if (silenced_.load(std::memory_order_acquire)) {
        std::fill_n(stream, length, bytesPerSample == 2 ? Uint8{0} : kUnsignedSilence);
        return;
    }
    const std::size_t samples = static_cast<std::size_t>(length) / bytesPerSample;
    for (std::size_t done = 0; done < samples;) {
        const std::size_t count = std::min(samples - done, scratch_.size());
        const std::span<std::int16_t> block(scratch_.data(), count);
        queue_.Pull(block, PlayoutQueue::Clock::now());
        if (bytesPerSample == 2) {
            std::copy(block.begin(), block.end(), reinterpret_cast<std::int16_t*>(stream) + done);
        } else {
            // Unsigned bytes: the top eight bits of the sample, offset by half the range.
            std::transform(block.begin(), block.end(), stream + done,
                           [](std::int16_t value) { return static_cast<Uint8>((value >> 8) + 128); });
        }
        done += count;
    }
}

}  // namespace zavro
