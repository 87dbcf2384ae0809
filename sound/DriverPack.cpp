/*
 * Converts a sound driver image between its fixed byte layout and a DriverImage, and reads one
 * from a pack file at a byte offset. Encoding checks every field first and throws if any is out of
 * range. Parsing checks the identification and the length, decodes every field, runs the same
 * checks and returns a status code instead of throwing. DriverLoadProblem turns those codes into a
 * message.
 */
#include "sound/DriverPack.h"

#include <algorithm>
#include <stdexcept>

#include "sound/LittleEndian.h"

namespace zavro {
namespace {

// Byte layout: name field 16 to 47, rate in four bytes from 48, single bytes for bits, channels,
// taps and separation, two bytes each for the cutoffs and the port, then IRQ at 62 and DMA at 63.
constexpr std::size_t kNameOffset = 16;
constexpr std::size_t kNameSize = 32;
constexpr std::size_t kRateOffset = 48;
constexpr std::size_t kBitsOffset = 52;
constexpr std::size_t kChannelsOffset = 53;
constexpr std::size_t kTapsOffset = 54;
constexpr std::size_t kSeparationOffset = 55;
constexpr std::size_t kLowPassOffset = 56;
constexpr std::size_t kHighPassOffset = 58;
constexpr std::size_t kBaseIoOffset = 60;
constexpr std::size_t kIrqOffset = 62;
constexpr std::size_t kDmaOffset = 63;

constexpr int kMinRate = 4000;
constexpr int kMaxRate = 48000;
// These are the largest values the two-byte and one-byte fields can hold, and they stand for a
// port or line that is not used.
constexpr int kNoBaseIo = 0xFFFF;
constexpr int kNoLine = 255;

bool ValidName(std::string_view name) {
    // Fewer than 32 characters, so the zero-filled field always keeps a zero after the name. Only
    // printable ASCII, space to tilde, is allowed.
    return name.size() < kNameSize &&
           std::all_of(name.begin(), name.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

bool ValidProfile(const OutputProfile& profile) {
    // Both cutoffs must stay below half the rate. At 22050 Hz the limit is 11025, so a low pass of
    // 11025 fails. A low pass of 0 lifts the rule that the high pass lies below it.
    const int nyquist = profile.rate / 2;
    const bool validBits = (profile.bits >= 4 && profile.bits <= 8) || profile.bits == 16;
    const bool validTaps = profile.interpolationTaps == 1 || profile.interpolationTaps == 2 ||
                           profile.interpolationTaps == 4 || profile.interpolationTaps == 8;
    const bool validLowPass = profile.lowPassHz >= 0 && profile.lowPassHz < nyquist;
    const bool validHighPass = profile.highPassHz >= 0 && profile.highPassHz < nyquist &&
                               (profile.lowPassHz == 0 || profile.highPassHz < profile.lowPassHz);
    return profile.rate >= kMinRate && profile.rate <= kMaxRate && validBits &&
           (profile.channels == 1 || profile.channels == 2) && validTaps &&
           profile.stereoSeparation >= 0 && profile.stereoSeparation <= 200 && validLowPass && validHighPass;
}

bool ValidResources(const DriverImage& image) {
    return (image.baseIo <= 0x3FF || image.baseIo == kNoBaseIo) && image.baseIo >= 0 &&
           (image.irq <= 15 || image.irq == kNoLine) && image.irq >= 0 &&
           (image.dma <= 7 || image.dma == kNoLine) && image.dma >= 0;
}

}  // namespace

std::vector<std::uint8_t> EncodeDriverImage(const DriverImage& image) {
    if (!ValidName(image.deviceName) || !ValidProfile(image.profile) || !ValidResources(image)) {
        throw std::invalid_argument("driver image for '" + image.deviceName + "' has a field out of range");
    }
    std::vector<std::uint8_t> bytes(kDriverImageSize, 0);
    std::copy(kDriverIdentification.begin(), kDriverIdentification.end(), bytes.begin());
    std::copy(image.deviceName.begin(), image.deviceName.end(), bytes.begin() + kNameOffset);
    const OutputProfile& profile = image.profile;
    StoreLittleEndian(bytes, kRateOffset, static_cast<std::uint32_t>(profile.rate), 4);
    StoreLittleEndian(bytes, kBitsOffset, static_cast<std::uint32_t>(profile.bits), 1);
    StoreLittleEndian(bytes, kChannelsOffset, static_cast<std::uint32_t>(profile.channels), 1);
    StoreLittleEndian(bytes, kTapsOffset, static_cast<std::uint32_t>(profile.interpolationTaps), 1);
    StoreLittleEndian(bytes, kSeparationOffset, static_cast<std::uint32_t>(profile.stereoSeparation), 1);
    StoreLittleEndian(bytes, kLowPassOffset, static_cast<std::uint32_t>(profile.lowPassHz), 2);
    StoreLittleEndian(bytes, kHighPassOffset, static_cast<std::uint32_t>(profile.highPassHz), 2);
    StoreLittleEndian(bytes, kBaseIoOffset, static_cast<std::uint32_t>(image.baseIo), 2);
    StoreLittleEndian(bytes, kIrqOffset, static_cast<std::uint32_t>(image.irq), 1);
    StoreLittleEndian(bytes, kDmaOffset, static_cast<std::uint32_t>(image.dma), 1);
    return bytes;
}

DriverLoad ParseDriverImage(std::span<const std::uint8_t> bytes) {
    const std::size_t idSize = kDriverIdentification.size();
    // A buffer too short to hold the identification, or one that does not match it, counts as
    // corrupt. One that holds it but ends before the full image is a read failure.
    if (bytes.size() < idSize || !std::equal(kDriverIdentification.begin(), kDriverIdentification.end(), bytes.begin())) {
        return {kDriverCorrupt, {}};
    }
    if (bytes.size() < kDriverImageSize) return {kDriverReadFailure, {}};

    const auto nameBytes = bytes.subspan(kNameOffset, kNameSize);
    const auto nameEnd = std::find(nameBytes.begin(), nameBytes.end(), std::uint8_t{0});
    DriverImage image;
    image.deviceName.assign(nameBytes.begin(), nameEnd);
    // The clamp keeps a huge stored rate positive after the cast, so it fails the range check like
    // any rate above 48000.
    image.profile.rate = static_cast<int>(std::min<std::uint32_t>(LoadLittleEndian(bytes, kRateOffset, 4), 0x7FFFFFFF));
    image.profile.bits = static_cast<int>(LoadLittleEndian(bytes, kBitsOffset, 1));
    image.profile.channels = static_cast<int>(LoadLittleEndian(bytes, kChannelsOffset, 1));
    image.profile.interpolationTaps = static_cast<int>(LoadLittleEndian(bytes, kTapsOffset, 1));
    image.profile.stereoSeparation = static_cast<int>(LoadLittleEndian(bytes, kSeparationOffset, 1));
    image.profile.lowPassHz = static_cast<int>(LoadLittleEndian(bytes, kLowPassOffset, 2));
    image.profile.highPassHz = static_cast<int>(LoadLittleEndian(bytes, kHighPassOffset, 2));
    image.baseIo = static_cast<int>(LoadLittleEndian(bytes, kBaseIoOffset, 2));
    image.irq = static_cast<int>(LoadLittleEndian(bytes, kIrqOffset, 1));
    image.dma = static_cast<int>(LoadLittleEndian(bytes, kDmaOffset, 1));
    // A name that fills its field leaves no zero to end it.
    const bool terminated = nameEnd != nameBytes.end();
    // On any failure the decoded image is dropped and only kDriverCorrupt comes back.
    if (!terminated || !ValidName(image.deviceName) || !ValidProfile(image.profile) || !ValidResources(image)) {
        return {kDriverCorrupt, {}};
    }
    return {kDriverReady, image};
}

std::string DriverLoadProblem(std::string_view name, std::int32_t offset, std::int16_t code) {
    // Example: name "X", offset 100 and kDriverCorrupt give "X, the driver pack, holds no driver
    // image at byte 100".
    const std::string pack = std::string(name) + ", the driver pack,";
    const std::string where = " at byte " + std::to_string(offset);
    if (code == kDriverCorrupt) return pack + " holds no driver image" + where;
    if (code == kDriverReadFailure) return pack + " ends before the driver image" + where + " does, or cannot be read";
    if (code < kDriverFileErrorBase) return {};
    // ReadDriverImage stores an open error as the base plus its value, so subtracting the base
    // recovers that value, read here in the generic category.
    const std::error_code error(code - kDriverFileErrorBase, std::generic_category());
    if (error == std::errc::no_such_file_or_directory) return pack + " is missing";
    if (error == std::errc::is_a_directory) return pack + " is a folder, not a file";
    // The data folder refuses anything but a regular file (a FIFO, a device) this way.
    if (error == std::errc::invalid_argument) return pack + " is not a regular file";
    if (error == std::errc::too_many_symbolic_link_levels) return pack + " is a link that leads round in a loop";
    return pack + " cannot be opened: " + error.message();
}

DriverLoad ReadDriverImage(DataFolder& folder, std::string_view name, std::int32_t offset) {
    std::vector<std::uint8_t> bytes(kDriverImageSize);
    std::optional<std::size_t> got;
    {
        const DataFileOpening opening = folder.Open(name);
        if (!opening.file.IsOpen()) {
            return {static_cast<std::int16_t>(kDriverFileErrorBase + opening.error.value()), {}};
        }
        // A negative offset skips the read and leaves got empty, so it is reported as
        // kDriverReadFailure.
        if (offset >= 0) got = opening.file.ReadAt(offset, bytes);
    }
    if (!got) return {kDriverReadFailure, {}};
    // Cutting the buffer to the bytes read lets ParseDriverImage tell a short read from a corrupt
    // one by its length.
    bytes.resize(*got);
    return ParseDriverImage(bytes);
}

}  // namespace zavro
