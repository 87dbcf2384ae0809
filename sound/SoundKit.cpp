#include "sound/SoundKit.h"

#include <initializer_list>
#include <optional>
#include <string>

#include "host/TraceJson.h"
#include "sound/ModulePlayerKit.h"
#include "sound/SoundKitBackend.h"
#include "video/HostBinding.h"

namespace zavro {
namespace {

ModulePlayerKit& Player() {
    static ModulePlayerKit player;
    return player;
}

SoundKitBackend* standIn = nullptr;

SoundKitBackend& Backend() { return standIn != nullptr ? *standIn : Player(); }

// One argument of a traced call, already written as JSON.
std::string Json(long long value) { return std::to_string(value); }

std::string Json(std::string_view text) { return JsonString(text); }

void TraceCall(std::string_view op, std::initializer_list<std::string> args, std::optional<long long> result = std::nullopt) {
    std::string fields = "\"op\":" + JsonString(op) + ",\"args\":[";
    bool first = true;
    for (const std::string& arg : args) {
        if (!first) fields += ',';
        fields += arg;
        first = false;
    }
    fields += ']';
    if (result) fields += ",\"result\":" + std::to_string(*result);
    ActiveHost().Trace("sound", fields);
}

}  // namespace

void UseSoundKitBackend(SoundKitBackend* backend) { standIn = backend; }

std::int16_t SndLoadDriver(std::string_view fileName, std::int32_t offset, std::uint8_t setting, std::int16_t size,
                           std::int16_t& baseIo, std::uint8_t& irq, std::uint8_t& dma) {
    const std::initializer_list<std::string> args = {Json(fileName), Json(offset), Json(setting), Json(size),
                                                     Json(baseIo),   Json(irq),    Json(dma)};
    const std::int16_t code = Backend().LoadDriver(fileName, offset, setting, size, baseIo, irq, dma);
    TraceCall("SndLoadDriver", args, code);
    return code;
}

std::int16_t SndLoadModule(std::int16_t handle, std::int32_t offset, std::int16_t& status,
                           std::span<std::uint8_t, kModuleHeaderSize> header) {
    const std::initializer_list<std::string> args = {Json(handle), Json(offset), Json(status), Json("ModuleHeader")};
    status = Backend().LoadModule(handle, offset, header);
    TraceCall("SndLoadModule", args, status);
    return status;
}

std::int16_t SndStartOutput(std::uint8_t channels, std::uint8_t amplification) {
    const std::int16_t result = Backend().StartOutput(channels, amplification);
    TraceCall("SndStartOutput", {Json(channels), Json(amplification)}, result);
    return result;
}

void SndPlayMusic() {
    Backend().PlayMusic();
    TraceCall("SndPlayMusic", {});
}

std::uint8_t SndSetMusicVolume(std::uint8_t volume) {
    const std::uint8_t result = Backend().SetMusicVolume(volume);
    TraceCall("SndSetMusicVolume", {Json(volume)}, result);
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

void SndUnloadDriver() {
    Backend().UnloadDriver();
    TraceCall("SndUnloadDriver", {});
}

void ResetSoundKit() {
    standIn = nullptr;
    Player().Reset();
}

}  // namespace zavro
