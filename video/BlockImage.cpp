/*
 * Copies rectangles of graphics video memory into a block image and draws them back with a
 * combining action. A block image is the caller's array of 16-bit words: word 0 holds the width
 * times 8, word 1 the height, and from byte 4 on come the pixels row after row, one byte each, two
 * to a word with the low byte first, through StoreByte and ByteOf. CaptureBlock writes this layout
 * and PutBlock reads it; each refuses a rectangle off the screen or an array too short with an
 * illegal-function-call error.
 */
#include <algorithm>
#include <cstdint>

#include "video/Display.h"
#include "video/Machine.h"
#include "video/Drawing.h"
#include "video/RuntimeError.h"

namespace zavro {
namespace {

constexpr int kBlockHeaderBytes = 4;

// A block image is a byte sequence kept in 16-bit words, low byte first.
std::uint8_t ByteOf(std::span<const std::int16_t> words, std::size_t index) {
    // The word is cast to unsigned first so that the shift does not carry the sign bit in: the
    // word 0x1234 gives 0x34 at the even index and 0x12 at the odd one.
    const auto word = static_cast<std::uint16_t>(words[index / 2]);
    return static_cast<std::uint8_t>(index % 2 == 0 ? word & 0xFF : word >> 8);
}

void StoreByte(std::span<std::int16_t> words, std::size_t index, std::uint8_t value) {
    auto word = static_cast<std::uint16_t>(words[index / 2]);
    // Only the chosen half is replaced, so the neighbouring pixel that shares the word is kept.
    word = index % 2 == 0 ? static_cast<std::uint16_t>((word & 0xFF00) | value)
                          : static_cast<std::uint16_t>((word & 0x00FF) | (value << 8));
    words[index / 2] = static_cast<std::int16_t>(word);
}

bool RectangleOnScreen(int left, int top, int width, int height) {
    return left >= 0 && top >= 0 && left + width <= kScreenWidth && top + height <= kScreenHeight;
}

std::uint8_t Combine(std::uint8_t screen, std::uint8_t image, PutAction action) {
    switch (action) {
        case PutAction::Or: return screen | image;
        case PutAction::And: return screen & image;
        // Inverse ignores the screen and writes the complement of the image byte.
        case PutAction::Inverse: return static_cast<std::uint8_t>(~image);
        case PutAction::Copy: return image;
        case PutAction::Xor: return screen ^ image;
    }
    // This is reached only for a value outside the five listed actions.
    FatalRuntimeError(kIllegalFunctionCall);
}

}  // namespace

void CaptureBlock(int x1, int y1, int x2, int y2, std::span<std::int16_t> destination) {
    RequireGraphicsScreen();
    const int left = std::min(x1, x2);
    const int top = std::min(y1, y2);
    // Corners are accepted in either order. For (10,5) and (3,8) the rectangle is left 3, top 5,
    // width 8, height 4, which needs 4 + 32 = 36 bytes, or 18 words.
    const int width = std::max(x1, x2) - left + 1;
    const int height = std::max(y1, y2) - top + 1;
    // The size is worked out only for a rectangle on the screen: far-apart corners would
    // overflow it.
    if (!RectangleOnScreen(left, top, width, height)) FatalRuntimeError(kIllegalFunctionCall);
    const auto needed = static_cast<std::size_t>(kBlockHeaderBytes + width * height);
    // destination.size() counts words, so it is doubled to compare in bytes.
    if (destination.size() * 2 < needed) FatalRuntimeError(kIllegalFunctionCall);
    // The width is stored in bits, at 8 per one-byte pixel, and PutBlock divides it back by 8.
    destination[0] = static_cast<std::int16_t>(width * 8);
    destination[1] = static_cast<std::int16_t>(height);
    std::size_t index = kBlockHeaderBytes;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            StoreByte(destination, index++, TheMachine().VideoMemory[static_cast<std::size_t>(y * kScreenWidth + x)]);
        }
    }
}

void PutBlock(int x, int y, std::span<const std::int16_t> image, PutAction action) {
    RequireGraphicsScreen();
    if (image.size() < 2) FatalRuntimeError(kIllegalFunctionCall);
    // Reading the words as unsigned means a negative stored value becomes a large width or height,
    // which fails the screen check instead of giving a negative size.
    const int width = static_cast<std::uint16_t>(image[0]) / 8;
    const int height = static_cast<std::uint16_t>(image[1]);
    const auto needed = static_cast<std::size_t>(kBlockHeaderBytes + width * height);
    if (!RectangleOnScreen(x, y, width, height) || image.size() * 2 < needed) {
        FatalRuntimeError(kIllegalFunctionCall);
    }
    std::size_t index = kBlockHeaderBytes;
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column) {
            auto& pixel = TheMachine().VideoMemory[static_cast<std::size_t>(row * kScreenWidth + column)];
            pixel = Combine(pixel, ByteOf(image, index++), action);
        }
    }
    // Only PutBlock counts a change to video memory, once per call, because capturing leaves the
    // screen as it was.
    NoteVideoMemoryChange();
}

}  // namespace zavro
