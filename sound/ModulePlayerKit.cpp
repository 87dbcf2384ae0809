/*
 * Implements the sound kit's driver, module and output calls over ModuleDecoder and the host's
 * audio output. LoadDriver reads the driver image and sizes the mix buffer. StartOutput derives
 * MixSettings and the output stage from the driver profile, then opens the output with this kit as
 * its source. Render mixes chunk by chunk through stage_, with mutex_ guarding the module, play
 * flags, frame counters, tempo, settings and buffers that the program's calls change. Skip only
 * adds up frames; the next Render performs the seek through CatchUp.
 */
#include "sound/ModulePlayerKit.h"

#include <algorithm>
#include <array>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "sound/SoundKit.h"
#include "video/Files.h"
#include "video/Machine.h"
#include "video/RuntimeError.h"

namespace zavro {
namespace {

// Bits of the LoadDriver `setting` byte.
constexpr std::uint8_t kInterpolateFlag = 4;
constexpr std::uint8_t kRampFlag = 8;
constexpr std::uint8_t kStereoFlag = 32;
constexpr std::size_t kFramesPerBufferPage = 256;
constexpr std::int16_t kDeviceSilent = 6;

// Up to `limit` bytes of the file from `offset` on; false when it cannot be read.
bool ReadRest(const DataFile& file, std::int64_t offset, std::int64_t limit, std::vector<std::uint8_t>& bytes) {
    std::array<std::uint8_t, 65536> block{};
    // Reads in 64 KiB blocks, so a limit of 100000 takes 65536 bytes and then 34464; a short block
    // ends the file, and a limit of 0 reads nothing and succeeds.
    for (std::int64_t at = offset; at - offset < limit;) {
        const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(limit - (at - offset), block.size()));
        const auto count = file.ReadAt(at, std::span(block).first(wanted));
        if (!count) return false;
        bytes.insert(bytes.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(*count));
        if (*count < wanted) break;
        at += static_cast<std::int64_t>(*count);
    }
    return true;
}

// Rounds up to whole MiB: 1 byte shows as 1 MiB and 0 as 0 MiB.
std::string MebibytesText(std::int64_t bytes) { return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MiB"; }

}  // namespace

// The output was opened with this kit as its source, so it is stopped before the members go away.
ModulePlayerKit::~ModulePlayerKit() { StopOutput(); }

std::int16_t ModulePlayerKit::Refuse(std::int16_t code, std::string detail) {
    failureDetail_ = std::move(detail);
    return code;
}

AudioFormat ModulePlayerKit::Format() const {
    const OutputProfile& profile = driver_.profile;
    // Stereo only when the device has two channels and the program set the stereo bit; otherwise
    // mono.
    const int channels = profile.channels == 2 && (setting_ & kStereoFlag) != 0 ? 2 : 1;
    return {profile.rate, channels, profile.bits};
}

std::int16_t ModulePlayerKit::LoadDriver(std::string_view fileName, std::int32_t offset, std::uint8_t setting,
                                         std::int16_t size, std::int16_t& baseIo, std::uint8_t& irq,
                                         std::uint8_t& dma) {
    // A second load first unloads the previous driver.
    UnloadDriver();
    failureDetail_.clear();
    const DriverLoad load = ReadDriverImage(ActiveHost().Data(), fileName, offset);
    if (load.code != kDriverReady) return Refuse(load.code, DriverLoadProblem(fileName, offset, load.code));

    // From here on the driver is in memory: whatever it answers, the program's end unloads it.
    RegisterExitRoutine(SndUnloadDriver);
    driverLoaded_ = true;
    driver_ = load.image;
    setting_ = setting;
    baseIo = static_cast<std::int16_t>(driver_.baseIo);
    irq = static_cast<std::uint8_t>(driver_.irq);
    dma = static_cast<std::uint8_t>(driver_.dma);
    volume_ = kMaxMusicVolume;

    // Only the high byte of `size` counts, as pages of 256 frames: 0x0400 gives 1024 frames, and
    // -1 gives 255 pages. A high byte of 0 returns 8 with the driver still loaded, so unloading
    // still runs.
    mixFrames_ = ((static_cast<std::uint16_t>(size) >> 8) & 0xFF) * kFramesPerBufferPage;
    if (mixFrames_ == 0) return kDriverNoMixingBuffer;
    // On a failed probe driverReady_ stays false, so StartOutput refuses with 6.
    if (!ActiveHost().Audio().Probe(Format())) return kDeviceSilent;
    driverReady_ = true;
    return kDriverReady;
}

std::int16_t ModulePlayerKit::LoadModule(std::int16_t handle, std::int32_t offset,
                                         std::span<std::uint8_t, kModuleHeaderSize> header) {
    failureDetail_.clear();
    const DataFile* file = FileOfHandle(handle);
    const std::optional<std::int64_t> size = file != nullptr ? file->Size() : std::nullopt;
    if (!size || offset < 0) return Refuse(kModuleCorrupt, "the module's file cannot be read");
    const std::string name = FileNameOfHandle(handle);
    // An offset past the end gives length 0; the probe then reads nothing and the file is refused
    // as an unknown type.
    const std::int64_t length = std::max<std::int64_t>(*size - offset, 0);

    std::unique_ptr<ModuleDecoder> decoder;
    try {
        // The first bytes tell whether the file can be a module at all, so a file that is
        // none is refused without reading the rest of it.
        std::vector<std::uint8_t> bytes;
        const auto probeBytes = std::min<std::int64_t>(length, static_cast<std::int64_t>(ModuleDecoder::ProbeSize()));
        if (!ReadRest(*file, offset, probeBytes, bytes)) return Refuse(kModuleCorrupt, name + " cannot be read");
        if (ModuleDecoder::Probe(bytes, static_cast<std::uint64_t>(length)) != kModuleLoaded) {
            return Refuse(kModuleTypeUnknown, name + " is no module of a format we know (MOD, S3M, XM, IT and more)");
        }
        // The size is checked after the probe, so a large file that is no module is reported as
        // such.
        if (length > kMaxModuleBytes) {
            return Refuse(kModuleOutOfMemory, name + " holds " + MebibytesText(length) + "; a module may hold " +
                                                  MebibytesText(kMaxModuleBytes) + " at most");
        }
        bytes.clear();
        // Read again from `offset`; length is at most the limit here, so the whole module is read.
        if (!ReadRest(*file, offset, kMaxModuleBytes, bytes)) return Refuse(kModuleCorrupt, name + " cannot be read");
        std::string why;
        const std::int16_t status = ModuleDecoder::Load(bytes, decoder, why);
        if (status == kModuleCorrupt) return Refuse(status, name + " does not load as a module: " + why);
        if (status == kModuleTypeUnknown) return Refuse(status, name + " is no module of a format we know");
        // What remains is 4 from Load's own bad_alloc, which carries no detail.
        if (status != kModuleLoaded) return status;
    } catch (const std::bad_alloc&) {
        return Refuse(kModuleOutOfMemory, "there is not enough memory for " + name);
    }
    FillModuleHeader(decoder->Facts(), header);
    // Declared outside the lock's scope, so the old decoder is destroyed after the lock is
    // released, not while Render waits.
    std::unique_ptr<ModuleDecoder> previous;
    {
        const std::lock_guard lock(mutex_);
        decoder->Configure(mixSettings_);
        previous = std::exchange(module_, std::move(decoder));
        // A new module stays silent until PlayMusic.
        playing_ = false;
        playedFrames_ = 0;
        skippedFrames_ = 0;
    }
    return kModuleLoaded;
}

std::int16_t ModulePlayerKit::StartOutput(std::uint8_t channels, std::uint8_t amplification) {
    StopOutput();
    if (!driverReady_) return kDeviceSilent;
    const AudioFormat format = Format();
    const OutputProfile& profile = driver_.profile;
    {
        const std::lock_guard lock(mutex_);
        // Interpolation and ramping follow the setting bits; the `channels` argument becomes the
        // voice count.
        mixSettings_ = {format.rate,
                        format.channels,
                        (setting_ & kInterpolateFlag) != 0 ? profile.interpolationTaps : 1,
                        profile.stereoSeparation,
                        (setting_ & kRampFlag) != 0,
                        channels};
        if (module_) module_->Configure(mixSettings_);
        // An amplification of 0 is taken as 1.
        stage_.Configure(profile, format.channels, std::max<int>(amplification, 1), volume_);
        mix_.assign(mixFrames_ * static_cast<std::size_t>(format.channels), 0.0f);
    }
    AudioOutput& output = ActiveHost().Audio();
    // A failed open leaves output_ null, so StopOutput does nothing.
    if (!output.Open(format, *this)) return kDeviceSilent;
    output_ = &output;
    output.Start();
    return kDriverReady;
}

void ModulePlayerKit::PlayMusic() {
    const std::lock_guard lock(mutex_);
    if (module_) module_->Rewind();
    playing_ = true;
    playedFrames_ = 0;
    skippedFrames_ = 0;
}

std::uint8_t ModulePlayerKit::SetMusicVolume(std::uint8_t volume) {
    // Not taken under the lock; Render reads volume_ for each chunk it processes.
    const auto inForce = std::min<std::uint8_t>(volume, kMaxMusicVolume);
    volume_ = inForce;
    return inForce;
}

void ModulePlayerKit::StopMusic() {
    const std::lock_guard lock(mutex_);
    playing_ = false;
}

void ModulePlayerKit::StopOutput() {
    if (output_ == nullptr) return;
    output_->Stop();
    output_->Close();
    output_ = nullptr;
}

void ModulePlayerKit::FreeModule() {
    // Declared before the lock guard, so the module is destroyed after the lock is released.
    std::unique_ptr<ModuleDecoder> freed;
    const std::lock_guard lock(mutex_);
    freed = std::move(module_);
    playing_ = false;
}

void ModulePlayerKit::UnloadDriver() {
    if (!driverLoaded_) return;
    StopMusic();
    StopOutput();
    // The probe may have left the device open for an output that never started.
    if (driverReady_) ActiveHost().Audio().Close();
    FreeModule();
    driverLoaded_ = false;
    driverReady_ = false;
}

void ModulePlayerKit::Skip(std::int64_t frames) {
    const std::lock_guard lock(mutex_);
    // Skips count only while a module plays; otherwise they are dropped.
    if (playing_ && module_) skippedFrames_ += frames;
}

void ModulePlayerKit::SetTempo(double factor) {
    const std::lock_guard lock(mutex_);
    // Takes effect at the next Render.
    tempo_ = factor;
}

void ModulePlayerKit::CatchUp() {
    // Must be called with mutex_ held and a module present. The target is the played count plus
    // the skip: played 1000 and skipped 44100 give 45100, and a pattern starting at 44000 leaves a
    // lead-in of 1100 frames, 2200 floats in stereo.
    playedFrames_ += std::exchange(skippedFrames_, 0);
    // Skipped frames are the music's own time: the seek and its lead-in go at its own tempo.
    module_->SetTempoFactor(1.0);
    const auto channels = static_cast<std::size_t>(mixSettings_.channels);
    // Chunks hold whole frames only.
    const std::size_t chunk = mix_.size() - mix_.size() % channels;
    // The lead-in goes through the output stage as well, for its filters' sake, and is not
    // heard; the volume stands where the show has set it.
    stage_.Settle(volume_);
    std::vector<std::int16_t> unheard(chunk);
    // The lead-in is mixed and processed chunk by chunk, and the result is thrown away.
    for (auto lead = static_cast<std::size_t>(module_->SeekNear(playedFrames_)) * channels; lead > 0;) {
        const std::size_t count = std::min(lead, chunk);
        const std::span<float> mix(mix_.data(), count);
        module_->Render(mix);
        stage_.Process(mix, std::span(unheard).first(count), volume_);
        lead -= count;
    }
}

void ModulePlayerKit::Render(std::span<std::int16_t> samples) {
    const std::lock_guard lock(mutex_);
    const auto channels = static_cast<std::size_t>(mixSettings_.channels);
    const std::size_t chunk = mix_.size() - mix_.size() % channels;
    // Catching up first makes this call's output start at the skipped-to point; CatchUp sets the
    // factor to 1.0, and the next line restores the show's tempo.
    if (playing_ && module_ && skippedFrames_ > 0) CatchUp();
    if (module_) module_->SetTempoFactor(tempo_);
    for (std::size_t done = 0; done < samples.size();) {
        const std::size_t count = std::min(samples.size() - done, chunk);
        const std::span<float> mix(mix_.data(), count);
        if (playing_ && module_) {
            module_->Render(mix);
            // playedFrames_ counts the frames heard, which the next skip's seek builds on.
            playedFrames_ += static_cast<std::int64_t>(count / channels);
        } else {
            // Silence still goes through the stage, so its filters keep running and the volume
            // applies.
            std::fill(mix.begin(), mix.end(), 0.0f);
        }
        stage_.Process(mix, samples.subspan(done, count), volume_);
        done += count;
    }
}

}  // namespace zavro
