/*
 * Parses a RIFF WAVE file held whole in memory, walking its chunks from byte 12. The "fmt " chunk
 * sets the channel count and rate, and it must come before "data". The first "data" chunk is
 * decoded and returned, and any chunks after it are not read. Little assembles each little-endian
 * field.
 */
#include "WavSamples.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace zavro::bench {
namespace {

// The last byte is most significant, so bytes 0x10 0x27 give 0x2710, which is 10000.
std::uint32_t Little(const std::vector<char>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

}  // namespace

WavSamples ReadWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto fail = [&](const std::string& why) { return std::runtime_error(path.string() + ": " + why); };
    if (bytes.size() < 12 || std::string(bytes.data(), 4) != "RIFF" || std::string(bytes.data() + 8, 4) != "WAVE") {
        throw fail("not a WAV file");
    }
    WavSamples wav;
    int channels = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id(bytes.data() + at, 4);
        const std::size_t size = Little(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        // Each chunk's declared body must fit inside the file before any of it is read.
        if (body + size > bytes.size()) throw fail("chunk '" + id + "' runs past the end of the file");
        if (id == "fmt ") {
            // The format code at offset 0 must be 1 (PCM), and the bits per sample at offset 14
            // must be 16.
            if (size < 16 || Little(bytes, body, 2) != 1 || Little(bytes, body + 14, 2) != 16)
                throw fail("not 16-bit PCM");
            channels = static_cast<int>(Little(bytes, body + 2, 2));
            wav.rate = static_cast<int>(Little(bytes, body + 4, 4));
        } else if (id == "data") {
            if (channels == 0) throw fail("sample data before the format");
            wav.channels.assign(static_cast<std::size_t>(channels), {});
            // Trailing bytes that make no whole frame are dropped: 10 bytes of stereo give 2
            // frames.
            const std::size_t frames = size / (2 * static_cast<std::size_t>(channels));
            for (auto& channel : wav.channels) channel.reserve(frames);
            for (std::size_t frame = 0; frame < frames; ++frame) {
                for (std::size_t c = 0; c < wav.channels.size(); ++c) {
                    // Samples are interleaved by channel; the int16_t cast restores the sign, so
                    // 0x8000 becomes -32768, which maps to -1.0.
                    const auto value =
                        static_cast<std::int16_t>(Little(bytes, body + 2 * (frame * wav.channels.size() + c), 2));
                    wav.channels[c].push_back(value / 32768.0);
                }
            }
            return wav;
        }
        // Odd-sized chunks carry one pad byte, which is skipped.
        at = body + size + (size & 1);
    }
    throw fail("no sample data");
}

}  // namespace zavro::bench
