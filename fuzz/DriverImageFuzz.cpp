// The driver image parser on any bytes. An image it accepts, written back, must parse to the
// same image, or parsing and writing disagree about the format.

#include <cstdlib>
#include <span>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "sound/DriverPack.h"

namespace {

bool SameImage(const zavro::DriverImage& a, const zavro::DriverImage& b) {
    const zavro::OutputProfile& p = a.profile;
    const zavro::OutputProfile& q = b.profile;
    return a.deviceName == b.deviceName && a.baseIo == b.baseIo && a.irq == b.irq && a.dma == b.dma &&
           p.rate == q.rate && p.bits == q.bits && p.channels == q.channels &&
           p.interpolationTaps == q.interpolationTaps && p.stereoSeparation == q.stereoSeparation &&
           p.lowPassHz == q.lowPassHz && p.highPassHz == q.highPassHz;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const zavro::DriverLoad load = zavro::ParseDriverImage(std::span(data, size));
    if (load.code != zavro::kDriverReady) return 0;
    const std::vector<std::uint8_t> written = zavro::EncodeDriverImage(load.image);
    const zavro::DriverLoad again = zavro::ParseDriverImage(written);
    if (again.code != zavro::kDriverReady || !SameImage(again.image, load.image)) std::abort();
    return 0;
}
