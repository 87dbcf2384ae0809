#pragma once

// What the kit tells the program about a loaded module, and the ModuleHeader record it is
// written to. The record's layout is ours, except for ChannelMap at 81..112:
//
//    0  32  title, ASCII, zero-padded
//   32   4  format, e.g. "XM  ", "IT  ", "MOD "
//   36   2  channels the module has (little-endian, as every number here)
//   38   2  orders     40  2  patterns     42  2  instruments     44  2  samples
//   46   1  speed at the start, in ticks per row
//   47   2  tempo at the start, in beats per minute
//   49   4  length up to the first loop, in milliseconds
//   53  28  the tracker that made it, ASCII, zero-padded
//   81  32  ChannelMap: for each of the first 32 channels its pan position 0 (left) to
//           15 (right), 255 for a channel the module does not have
//  113  32  artist, ASCII, zero-padded
//  145  13  zero

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "sound/ModuleHeader.h"

namespace zavro {

struct ModuleFacts {
    std::string title;
    std::string format;
    std::string tracker;
    std::string artist;
    int orders = 0;
    int patterns = 0;
    int instruments = 0;
    int samples = 0;
    int speed = 0;
    int tempo = 0;
    double lengthSeconds = 0;
    std::vector<int> channelPans;  // 0..15, one per channel of the module
};

void FillModuleHeader(const ModuleFacts& facts, std::span<std::uint8_t, kModuleHeaderSize> header);

}  // namespace zavro
