#include "sound/Music.h"

#include <algorithm>
#include <span>
#include <string>

#include "sound/FarHeap.h"
#include "sound/SoundKit.h"
#include "sound/SoundState.h"
#include "sound/StartupMessages.h"
#include "video/Display.h"
#include "video/Files.h"
#include "video/Machine.h"
#include "video/RuntimeError.h"
#include "video/Text.h"

namespace zavro {
namespace {

constexpr std::string_view kDriverPack = "ZAVRO.003";
constexpr std::int32_t kMemoryKeptByProgram = 80000;
constexpr std::uint8_t kDriverSetting = 44;
constexpr std::int16_t kDriverBufferSize = 4096;
constexpr std::int16_t kOutOfMemory = 4;
// The kit's answer to the empty file that byte access made of a missing module.
constexpr std::int16_t kTypeNotDetected = 2;

// The line is printed on the title picture, where the program end clears it an instant
// later; the host repeats it where the user still sees it, and the exit status says that
// the show did not run.
// The host also hears `detail`, in plain words what was wrong with which file, when known.
[[noreturn]] void Fail(const std::string& line, const std::string& detail) {
    PrintLine(line);
    ActiveHost().ReportErrorLine(line);
    if (!detail.empty()) ActiveHost().ReportErrorLine(detail);
    EndProgram(kMusicStartFailed);
}

}  // namespace

bool MusicOn() { return TheSound().MusicOn; }

void StartMusic(std::string_view moduleFileName, std::int32_t driverOffset, std::int16_t& outputByte) {
    SoundState& sound = TheSound();
    if (sound.MusicOn) MusicStopSequence();

    ResizeFarHeap(kMemoryKeptByProgram - FarHeapLargestFreeBlock());

    std::int16_t baseIo = -1;
    std::uint8_t irq = 255;
    std::uint8_t dma = 255;
    const std::int16_t code =
        SndLoadDriver(kDriverPack, driverOffset, kDriverSetting, kDriverBufferSize, baseIo, irq, dma);
    if (code != 0) Fail(DriverErrorLine(code), SndFailureDetail());

    const int fileNumber = FreeFileNumber();
    // Unlike a palette, a missing module is not created empty: that left an empty file
    // behind, in a read-only folder a file access error, and a word of the wrong fault.
    if (!OpenExistingBinaryFileAs(fileNumber, moduleFileName)) {
        Fail(ModuleErrorLine(kTypeNotDetected), std::string(moduleFileName) + ", the music, is missing");
    }
    const auto handle = static_cast<std::int16_t>(FileHandle(fileNumber));

    std::int16_t status = 0;
    SndLoadModule(handle, 0, status, sound.ModuleHeader);
    if (status != 0) {
        if (status == kOutOfMemory) {
            SndUnloadDriver();
            ClearScreen();
        }
        Fail(ModuleErrorLine(status), SndFailureDetail());
    }

    const auto channelMap = std::span(sound.ModuleHeader).subspan(kChannelMapOffset, kChannelMapSize);
    const auto channels =
        std::count_if(channelMap.begin(), channelMap.end(), [](std::uint8_t entry) { return entry != kUnusedChannel; });

    CloseAllFiles();
    SndStartOutput(static_cast<std::uint8_t>(channels), static_cast<std::uint8_t>(outputByte & 0xFF));
    SndPlayMusic();
    SndSetMusicVolume(63);
    sound.MusicOn = true;
}

}  // namespace zavro
