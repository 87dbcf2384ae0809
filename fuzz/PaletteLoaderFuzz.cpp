// Both palette loaders on any bytes: into the program's palette copy, and straight to the DAC.

#include "fuzz/FuzzTarget.h"
#include "fuzz/ShowFuzzing.h"
#include "video/Files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zavro::fuzzing::RunWithDataFile("ZAVRO.007", {data, size}, [] {
        zavro::LoadPaletteToShadow("ZAVRO.007");
        zavro::LoadPaletteToDac("ZAVRO.007");
        zavro::CloseAllFiles();
    });
    return 0;
}
