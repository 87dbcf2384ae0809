#include "sound/SoundKit.h"

#include <optional>
#include <string>
#include <vector>

#include "sound/SoundKitBackend.h"
#include "sound/SoundState.h"
#include "video/Machine.h"

namespace zavro {
namespace {

SoundKitBackend& Backend() {
    SoundState& sound = TheSound();
    return sound.standIn != nullptr ? *sound.standIn : sound.player;
}

// One argument of a traced call.
TraceScalar Arg(std::int64_t value) { return value; }
// The text is copied into the event, so the trace does not depend on the caller's buffer.
TraceScalar Arg(std::string_view text) { return std::string(text); }

// Void operations pass no result, so their event has no "result" field at all.
void TraceCall(std::string_view op, std::vector<TraceScalar> args, std::optional<std::int64_t> result = std::nullopt) {
    TraceEvent event{"sound", {}};
    event.With("op", std::string(op)).With("args", std::move(args));
    if (result) event.With("result", *result);
    ActiveHost().Trace(event);
}

}  // namespace

void UseSoundKitBackend(SoundKitBackend* backend) { TheSound().standIn = backend; }

std::int16_t SndLoadDriver(std::string_view fileName, std::int32_t offset, std::uint8_t setting, std::int16_t size,
                           std::int16_t& baseIo, std::uint8_t& irq, std::uint8_t& dma) {
    // The arguments are captured before the call, so the in-out baseIo, irq and dma appear in the
    // trace as the caller passed them, not as the driver returned them.
    std::vector<TraceScalar> args = {Arg(fileName), Arg(offset), Arg(setting), Arg(size),
                                                     Arg(baseIo),   Arg(irq),    Arg(dma)};
    const std::int16_t code = Backend().LoadDriver(fileName, offset, setting, size, baseIo, irq, dma);
    TraceCall("SndLoadDriver", std::move(args), code);
    return code;
}

std::int16_t SndLoadModule(std::int16_t handle, std::int32_t offset, std::int16_t& status,
                           std::span<std::uint8_t, kModuleHeaderSize> header) {
    // The status is captured before it is overwritten, and the header span is traced only by name.
    std::vector<TraceScalar> args = {Arg(handle), Arg(offset), Arg(status), Arg("ModuleHeader")};
    status = Backend().LoadModule(handle, offset, header);
    TraceCall("SndLoadModule", std::move(args), status);
    return status;
}

std::int16_t SndStartOutput(std::uint8_t channels, std::uint8_t amplification) {
    const std::int16_t result = Backend().StartOutput(channels, amplification);
    TraceCall("SndStartOutput", {Arg(channels), Arg(amplification)}, result);
    return result;
}

void SndPlayMusic() {
    Backend().PlayMusic();
    TraceCall("SndPlayMusic", {});
}

std::uint8_t SndSetMusicVolume(std::uint8_t volume) {
    const std::uint8_t result = Backend().SetMusicVolume(volume);
    TraceCall("SndSetMusicVolume", {Arg(volume)}, result);
    return result;
}

void SndStopMusic() {
    Backend().StopMusic();
    TraceCall("SndStopMusic", {});
}

void SndStopOutput() {
    Backend().StopOutput();
    TraceCall("SndStopOutput", {});
}

void SndFreeModule() {
    Backend().FreeModule();
    TraceCall("SndFreeModule", {});
}

// This call is not traced because it is a query and not one of the kit's nine operations.
std::string SndFailureDetail() { return Backend().FailureDetail(); }

void SndUnloadDriver() {
    Backend().UnloadDriver();
    TraceCall("SndUnloadDriver", {});
}

}  // namespace zavro
