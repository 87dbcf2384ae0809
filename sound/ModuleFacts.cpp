/*
 * Writes ModuleFacts into the 158-byte ModuleHeader record. The whole record is zeroed first, so
 * the unused tail stays zero. Text fields are truncated and limited to printable ASCII. Counts are
 * clamped to their field widths and stored low byte first, and the channel map holds the module's
 * first 32 pans.
 */
#include "sound/ModuleFacts.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "sound/LittleEndian.h"

namespace zavro {
namespace {

void PutText(std::span<std::uint8_t> field, std::string_view text, char pad) {
    // The pad fills the whole field first; text as long as the field leaves no terminator, and
    // longer text is cut.
    std::fill(field.begin(), field.end(), static_cast<std::uint8_t>(pad));
    std::size_t at = 0;
    for (const char c : text) {
        if (at == field.size()) break;
        // Only printable ASCII: the record is read as code page 437 text.
        field[at++] = static_cast<std::uint8_t>(c >= ' ' && c <= '~' ? c : '?');
    }
}

// Negative values become 0 and values past `top` become `top`; the cast drops any fraction.
std::uint32_t Clamped(double value, double top) { return static_cast<std::uint32_t>(std::clamp(value, 0.0, top)); }

}  // namespace

void FillModuleHeader(const ModuleFacts& facts, std::span<std::uint8_t, kModuleHeaderSize> header) {
    std::fill(header.begin(), header.end(), std::uint8_t{0});
    PutText(header.subspan(0, 32), facts.title, '\0');
    std::string format = facts.format;
    // Only ASCII letters are raised, so "xm" is written as "XM" and then space-padded to "XM  ".
    std::transform(format.begin(), format.end(), format.begin(), [](char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; });
    PutText(header.subspan(32, 4), format, ' ');
    // The channel count is taken from channelPans, which holds one entry per channel.
    StoreLittleEndian(header, 36, Clamped(static_cast<double>(facts.channelPans.size()), 0xFFFF), 2);
    StoreLittleEndian(header, 38, Clamped(facts.orders, 0xFFFF), 2);
    StoreLittleEndian(header, 40, Clamped(facts.patterns, 0xFFFF), 2);
    StoreLittleEndian(header, 42, Clamped(facts.instruments, 0xFFFF), 2);
    StoreLittleEndian(header, 44, Clamped(facts.samples, 0xFFFF), 2);
    StoreLittleEndian(header, 46, Clamped(facts.speed, 0xFF), 1);
    StoreLittleEndian(header, 47, Clamped(facts.tempo, 0xFFFF), 2);
    // For example, 123.4567 s is stored as 123457 ms.
    StoreLittleEndian(header, 49, Clamped(std::round(facts.lengthSeconds * 1000), 0xFFFFFFFF), 4);
    PutText(header.subspan(53, 28), facts.tracker, '\0');
    auto channelMap = header.subspan(kChannelMapOffset, kChannelMapSize);
    // Entries past the module's channel count keep 255; pans beyond the 32nd channel are dropped.
    std::fill(channelMap.begin(), channelMap.end(), kUnusedChannel);
    for (std::size_t i = 0; i < std::min(facts.channelPans.size(), kChannelMapSize); ++i) {
        channelMap[i] = static_cast<std::uint8_t>(std::clamp(facts.channelPans[i], 0, 15));
    }
    PutText(header.subspan(113, 32), facts.artist, '\0');
}

}  // namespace zavro
