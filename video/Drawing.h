#pragma once

// Drawing on the graphics screen. Points off the screen are skipped or clipped, never an
// error; calling these while a text screen is current is (except WriteVideoByte).

#include <cstdint>
#include <span>

namespace zavro {

void SetPixel(int x, int y, int color);
// The pixel's colour index, or -1 when (x, y) is off the screen.
int GetPixel(int x, int y);
// Stores a byte anywhere in video memory; the offset is taken modulo 65536.
void WriteVideoByte(std::int32_t offset, int value);
// A filled rectangle; the corners may come in any order.
void FillBox(int x1, int y1, int x2, int y2, int color);
// Paints the area around (x, y) that is bounded by the border colour.
void FloodFill(int x, int y, int paint, int border);

// A circle, or an arc between two angles (radians, counter-clockwise from the right); a
// negative angle also draws the radius line to that end.
void DrawCircle(int x, int y, float radius, int color);
void DrawCircle(int x, int y, float radius, int color, float start, float end);

// The raster action with which a block image is combined with the screen.
enum class PutAction { Or = 0, And = 1, Inverse = 2, Copy = 3, Xor = 4 };

// A BlockImage lives in an array of 16-bit words from a chosen element on: the width in
// bits (pixels x 8), the height, then one byte per pixel, row after row, low byte first.
void CaptureBlock(int x1, int y1, int x2, int y2, std::span<std::int16_t> destination);
void PutBlock(int x, int y, std::span<const std::int16_t> image, PutAction action);

}  // namespace zavro
