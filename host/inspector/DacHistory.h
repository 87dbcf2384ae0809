#pragma once

// The DAC of the last retraces, for showing how the palette moves: pushed once a retrace, it
// keeps a fixed number of DACs, the oldest making way for the newest.

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "port/Frame.h"

namespace zavro {

// The DAC's 256 r/g/b triples, 0..63 each, as a frame holds them.
using DacColors = std::array<std::uint8_t, kDacSize>;

class DacHistory {
public:
    // Keeps the last `capacity` DACs; throws std::invalid_argument for 0.
    explicit DacHistory(std::size_t capacity);

    // The DAC of the retrace after the last one pushed.
    void Push(const DacColors& dac);

    // Forgets every DAC, so that the next push, after a jump in the show, is not taken for
    // the retrace after the last.
    void Clear();

    std::size_t Capacity() const { return capacity_; }
    std::size_t Size() const { return ring_.size(); }

    // The DAC `age` pushes before the newest: 0 the newest, Size() - 1 the oldest kept.
    // Throws std::out_of_range from Size() on.
    const DacColors& Back(std::size_t age) const;

    // The entries whose colour differs between the last two pushes; none before the second.
    const std::bitset<256>& Changed() const { return changed_; }

private:
    std::size_t capacity_;
    std::vector<DacColors> ring_;  // grows to `capacity_`, then the oldest is overwritten
    std::size_t newest_ = 0;
    std::bitset<256> changed_;
};

}  // namespace zavro
