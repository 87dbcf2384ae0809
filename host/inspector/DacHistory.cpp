/*
 * Keeps the last capacity_ DACs in a vector used as a ring: it grows by push_back until full,
 * after which newest_ moves round and overwrites the oldest. Each Push compares the incoming DAC
 * with the current newest to set changed_ before the ring moves.
 */
#include "host/inspector/DacHistory.h"

#include <stdexcept>
#include <string>

namespace zavro {

DacHistory::DacHistory(std::size_t capacity) : capacity_(capacity) {
    if (capacity == 0) throw std::invalid_argument("a DAC history must keep at least one retrace");
    ring_.reserve(capacity);
}

void DacHistory::Push(const DacColors& dac) {
    // Reset first, so the first push after construction or Clear marks no entry.
    changed_.reset();
    if (!ring_.empty()) {
        const DacColors& previous = ring_[newest_];
        for (std::size_t entry = 0; entry < changed_.size(); ++entry) {
            const std::size_t at = entry * 3;
            // Entry n is bytes 3n, 3n+1, 3n+2.
            changed_[entry] =
                dac[at] != previous[at] || dac[at + 1] != previous[at + 1] || dac[at + 2] != previous[at + 2];
        }
    }
    if (ring_.size() < capacity_) {
        ring_.push_back(dac);
        newest_ = ring_.size() - 1;
    } else {
        newest_ = (newest_ + 1) % capacity_;
        ring_[newest_] = dac;
    }
}

void DacHistory::Clear() {
    ring_.clear();
    changed_.reset();
}

const DacColors& DacHistory::Back(std::size_t age) const {
    if (age >= ring_.size()) {
        throw std::out_of_range("the DAC history holds " + std::to_string(ring_.size()) + " retraces, not " +
                                std::to_string(age + 1));
    }
    // Capacity 4, newest_ 1, age 3: (1 + 4 - 3) % 4 = 2. While the ring is still growing, newest_
    // is Size() - 1, so this gives Size() - 1 - age.
    return ring_[(newest_ + capacity_ - age) % capacity_];
}

}  // namespace zavro
