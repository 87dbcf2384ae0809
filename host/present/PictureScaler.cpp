/*
 * Scales a packed 32-bit picture by nearest neighbour. Each target column's source column is
 * worked out once, and each target row picks its source row by the same floor division. A target
 * row that maps to the same source row as the row above is copied from that row, which has already
 * been written.
 */
#include "host/present/PictureScaler.h"

#include <algorithm>
#include <vector>

namespace zavro {

void ScaleNearest(const std::uint32_t* source, int sourceWidth, int sourceHeight, std::uint32_t* target,
                  int targetPitchPixels, int targetWidth, int targetHeight) {
    if (sourceWidth <= 0 || sourceHeight <= 0 || targetWidth <= 0 || targetHeight <= 0) return;
    thread_local std::vector<int> sourceColumn;
    sourceColumn.resize(static_cast<std::size_t>(targetWidth));
    for (int x = 0; x < targetWidth; ++x) {
        // The 64-bit product keeps x * sourceWidth from overflowing. The floor division gives, for
        // 320 to 960, source columns 0, 0, 0, 1, 1, 1 and so on.
        sourceColumn[static_cast<std::size_t>(x)] =
            static_cast<int>(static_cast<std::int64_t>(x) * sourceWidth / targetWidth);
    }
    int previousSourceRow = -1;
    const std::uint32_t* previousRow = nullptr;
    for (int y = 0; y < targetHeight; ++y) {
        std::uint32_t* row = target + static_cast<std::ptrdiff_t>(y) * targetPitchPixels;
        const int sourceRow = static_cast<int>(static_cast<std::int64_t>(y) * sourceHeight / targetHeight);
        // The copy reads from the target's own previous row, so it relies on target rows not
        // overlapping, which means targetPitchPixels must be at least targetWidth.
        if (sourceRow == previousSourceRow) {
            std::copy_n(previousRow, targetWidth, row);
        } else {
            const std::uint32_t* from = source + static_cast<std::ptrdiff_t>(sourceRow) * sourceWidth;
            for (int x = 0; x < targetWidth; ++x) row[x] = from[sourceColumn[static_cast<std::size_t>(x)]];
        }
        previousSourceRow = sourceRow;
        previousRow = row;
    }
}

}  // namespace zavro
