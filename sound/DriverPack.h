#pragma once

// Our driver images, six of which make up the driver pack ZAVRO.003. An image is 64 bytes,
// all numbers little-endian:
//
//   0  16  identification text "ZAVRO MSE 1.0\r\n\x1A"
//  16  32  the device's name, ASCII, zero-padded (the last byte is always zero)
//  48   4  mixing rate in Hz, 4000..48000
//  52   1  sample resolution in bits: 4..8 (unsigned bytes to the device) or 16
//  53   1  channels: 1 mono, 2 stereo
//  54   1  interpolation: taps of the resampling filter, 1 (none), 2, 4 or 8
//  55   1  stereo separation in percent, 0..200
//  56   2  low-pass corner of the output in Hz, 0 for none, below half the rate
//  58   2  high-pass corner in Hz, 0 for none, below half the rate and the low-pass corner
//  60   2  base I/O address the device uses, 0..0x3FF, or 0xFFFF for none
//  62   1  IRQ level 0..15, or 255 for none
//  63   1  DMA channel 0..7, or 255 for none
//
// Every field is checked: an image with a field out of range is corrupt.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "port/DataFolder.h"

namespace zavro {

// What the device does to the sound, applied for real when the music is mixed.
struct OutputProfile {
    int rate = 0;
    int bits = 0;
    int channels = 0;
    int interpolationTaps = 1;
    int stereoSeparation = 100;
    int lowPassHz = 0;
    int highPassHz = 0;
};

struct DriverImage {
    std::string deviceName;
    OutputProfile profile;
    int baseIo = 0xFFFF;
    int irq = 255;
    int dma = 255;
};

inline constexpr std::size_t kDriverImageSize = 64;
inline constexpr std::string_view kDriverIdentification{"ZAVRO MSE 1.0\r\n\x1A", 16};

// The SndLoadDriver codes that the image and its file give.
inline constexpr std::int16_t kDriverReady = 0;
inline constexpr std::int16_t kDriverNoMixingBuffer = 8;
inline constexpr std::int16_t kDriverCorrupt = 10;
inline constexpr std::int16_t kDriverReadFailure = 11;
inline constexpr std::int16_t kDriverFileErrorBase = 40;

struct DriverLoad {
    std::int16_t code = kDriverReady;
    DriverImage image;
};

// The bytes of an image; throws std::invalid_argument for an image that would not load.
std::vector<std::uint8_t> EncodeDriverImage(const DriverImage& image);

// Checks an image: 10 without the identification text or with a field out of range, 11 when
// the bytes end before the image does.
DriverLoad ParseDriverImage(std::span<const std::uint8_t> bytes);

// What a SndLoadDriver code other than 0 says about the driver pack `name`, in plain words;
// empty for a code that is not about the file.
std::string DriverLoadProblem(std::string_view name, std::int32_t offset, std::int16_t code);

// Reads the image at `offset` of the data file `name`: 40 plus the system's error number
// when the file cannot be opened, 11 when it cannot be read, otherwise as ParseDriverImage.
DriverLoad ReadDriverImage(DataFolder& folder, std::string_view name, std::int32_t offset);

}  // namespace zavro
