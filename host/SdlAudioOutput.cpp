#include "host/SdlAudioOutput.h"

#include <algorithm>
#include <bit>
#include <span>

namespace zavro {
namespace {

// Buffers of at most 1/40 s: the device plays one while the next is rendered, so the sound
// follows the show by under 50 ms.
constexpr int kBuffersPerSecond = 40;

constexpr Uint8 kUnsignedSilence = 0x80;

void PlaySilence(void*, Uint8* stream, int length) { std::fill_n(stream, length, kUnsignedSilence); }

}  // namespace

SdlAudioOutput::~SdlAudioOutput() {
    Close();
    if (audioInitialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioOutput::BufferFrames(int rate) {
    return static_cast<int>(std::bit_floor(static_cast<unsigned>(std::max(rate / kBuffersPerSecond, 1))));
}

bool SdlAudioOutput::InitAudio() {
    if (!audioInitialised_) audioInitialised_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return audioInitialised_;
}

SDL_AudioDeviceID SdlAudioOutput::OpenDevice(const AudioFormat& format, SDL_AudioCallback callback, void* user) {
    if (!InitAudio()) return 0;
    SDL_AudioSpec wanted{};
    wanted.freq = format.rate;
    wanted.format = format.bits > 8 ? AUDIO_S16SYS : AUDIO_U8;
    wanted.channels = static_cast<Uint8>(format.channels);
    wanted.samples = static_cast<Uint16>(BufferFrames(format.rate));
    wanted.callback = callback;
    wanted.userdata = user;
    // No changes allowed: SDL converts to whatever the hardware takes, so the source always
    // renders in exactly the format that the driver image chose.
    SDL_AudioSpec obtained{};
    return SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
}

bool SdlAudioOutput::Probe(const AudioFormat& format) {
    const std::lock_guard lock(mutex_);
    const SDL_AudioDeviceID device = OpenDevice(format, PlaySilence, nullptr);
    if (device == 0) return false;
    SDL_CloseAudioDevice(device);
    return true;
}

bool SdlAudioOutput::Open(const AudioFormat& format, AudioSource& source) {
    const std::lock_guard lock(mutex_);
    CloseDevice();
    format_ = format;
    source_ = &source;
    scratch_.assign(static_cast<std::size_t>(BufferFrames(format.rate) * format.channels), 0);
    device_ = OpenDevice(format, Pull, this);
    if (device_ == 0) source_ = nullptr;
    return device_ != 0;
}

void SdlAudioOutput::Start() {
    const std::lock_guard lock(mutex_);
    if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
}

void SdlAudioOutput::Stop() {
    const std::lock_guard lock(mutex_);
    if (device_ == 0) return;
    SDL_PauseAudioDevice(device_, 1);
    // Taking the device's lock waits for a callback that is under way to finish.
    SDL_LockAudioDevice(device_);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioOutput::Close() {
    const std::lock_guard lock(mutex_);
    CloseDevice();
}

bool SdlAudioOutput::CloseIfRemoved(SDL_AudioDeviceID removed) {
    const std::lock_guard lock(mutex_);
    if (device_ == 0 || removed != device_) return false;
    CloseDevice();
    return true;
}

void SdlAudioOutput::CloseDevice() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    source_ = nullptr;
}

void SdlAudioOutput::Pull(void* user, Uint8* stream, int length) { static_cast<SdlAudioOutput*>(user)->Fill(stream, length); }

void SdlAudioOutput::Fill(Uint8* stream, int length) {
    const std::size_t bytesPerSample = format_.bits > 8 ? 2 : 1;
    if (silenced_.load(std::memory_order_acquire)) {
        std::fill_n(stream, length, bytesPerSample == 2 ? Uint8{0} : kUnsignedSilence);
        return;
    }
    const std::size_t samples = static_cast<std::size_t>(length) / bytesPerSample;
    std::size_t done = 0;
    while (done < samples) {
        const std::size_t count = std::min(samples - done, scratch_.size());
        const std::span<std::int16_t> block(scratch_.data(), count);
        source_->Render(block);
        if (bytesPerSample == 2) {
            std::copy(block.begin(), block.end(), reinterpret_cast<std::int16_t*>(stream) + done);
        } else {
            // Unsigned bytes: the top eight bits of the sample, offset by half the range.
            std::transform(block.begin(), block.end(), stream + done, [](std::int16_t value) {
                return static_cast<Uint8>((value >> 8) + 128);
            });
        }
        done += count;
    }
}

}  // namespace zavro
