// The module loader on any bytes, as the music start-up uses it: the kit loads the file as
// the open module and fills ModuleHeader, whose channel map says how many voices to mix;
// then a little of the music is mixed, so a module that loads but cannot play is found too.

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "fuzz/ShowFuzzing.h"
#include "sound/ModuleDecoder.h"
#include "sound/SoundKit.h"
#include "sound/SoundState.h"
#include "video/Files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int voices = 0;
    bool loaded = false;
    zavro::fuzzing::RunWithDataFile("ZAVRO.004", {data, size}, [&] {
        zavro::OpenBinaryFileAs(1, "ZAVRO.004");
        std::int16_t status = 0;
        auto& header = zavro::TheSound().ModuleHeader;
        zavro::SndLoadModule(static_cast<std::int16_t>(zavro::FileHandle(1)), 0, status, header);
        zavro::CloseAllFiles();
        loaded = status == zavro::kModuleLoaded;
        const auto map = std::span(header).subspan(zavro::kChannelMapOffset, zavro::kChannelMapSize);
        voices = static_cast<int>(std::count_if(map.begin(), map.end(), [](std::uint8_t c) { return c != zavro::kUnusedChannel; }));
    });
    if (!loaded) return 0;

    std::unique_ptr<zavro::ModuleDecoder> decoder;
    std::string why;
    if (zavro::ModuleDecoder::Load({data, size}, decoder, why) != zavro::kModuleLoaded) return 0;
    decoder->Configure({22050, 2, 4, 100, true, voices});
    std::vector<float> mix(2 * 2048);
    decoder->Render(mix);
    return 0;
}
