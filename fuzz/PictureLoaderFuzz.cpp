// The picture loader on any bytes: a header, a length, and as much of the screen as there is.

#include "fuzz/FuzzTarget.h"
#include "fuzz/ShowFuzzing.h"
#include "video/Display.h"
#include "video/Files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zavro::fuzzing::RunWithDataFile("ZAVRO.005", {data, size}, [] {
        zavro::SelectGraphicsScreen();
        zavro::LoadScreenImage("ZAVRO.005");
    });
    return 0;
}
