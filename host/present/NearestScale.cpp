/*
 * Scales by nearest neighbour: each target column's source column is worked out once per call into
 * a per-thread table, then each target row either copies the row just written, when both fall on
 * the same source row, or looks its pixels up through that table.
 */
#include "host/present/NearestScale.h"

#include <algorithm>
#include <vector>

namespace zavro {

void ScaleNearest(PixelRows<const std::uint32_t> source, PixelRows<std::uint32_t> target) {
    if (source.width <= 0 || source.height <= 0 || target.width <= 0 || target.height <= 0) return;
    thread_local std::vector<int> sourceColumn;
    sourceColumn.resize(static_cast<std::size_t>(target.width));
    for (int x = 0; x < target.width; ++x) {
        // In 64 bits, x * sourceWidth / targetWidth; e.g. 720 wide to 1000 wide sends target
        // column 999 to source column 719.
        sourceColumn[static_cast<std::size_t>(x)] =
            static_cast<int>(static_cast<std::int64_t>(x) * source.width / target.width);
    }
    int previousSourceRow = -1;
    const std::uint32_t* previousRow = nullptr;
    for (int y = 0; y < target.height; ++y) {
        std::uint32_t* row = target.data + static_cast<std::ptrdiff_t>(y) * target.pitch;
        const int sourceRow = static_cast<int>(static_cast<std::int64_t>(y) * source.height / target.height);
        if (sourceRow == previousSourceRow) {
            std::copy_n(previousRow, target.width, row);
        } else {
            const std::uint32_t* from = source.data + static_cast<std::ptrdiff_t>(sourceRow) * source.pitch;
            for (int x = 0; x < target.width; ++x) row[x] = from[sourceColumn[static_cast<std::size_t>(x)]];
        }
        previousSourceRow = sourceRow;
        previousRow = row;
    }
}

}  // namespace zavro
