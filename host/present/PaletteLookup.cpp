#include "host/present/PaletteLookup.h"

#include <cstddef>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ZAVRO_BYTE_PERMUTE_LOOKUP 1
#include <immintrin.h>
#endif

namespace zavro {
namespace {

// On any processor.
void LookUpColorsOneByOne(std::span<const std::uint8_t> indices, const ColorTable& palette, std::uint32_t* out) {
    for (const std::uint8_t index : indices) *out++ = palette[index];
}

#ifdef ZAVRO_BYTE_PERMUTE_LOOKUP

constexpr std::size_t kVectorPixels = 64;

// With byte permutes over 128-byte tables (AVX-512 VBMI), 64 pixels at a time: each byte of
// the colours is looked up in its own 256-byte plane, two permutes and a blend on the index's
// top bit, and the four planes are interleaved into colours again. The interleave works within
// 16-byte lanes, so the indices are put in the order that makes its output come out in order.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void LookUpColorsByPermutes(
    std::span<const std::uint8_t> indices, const ColorTable& palette, std::uint32_t* out) {
    alignas(64) std::uint8_t planes[4][256];
    for (std::size_t entry = 0; entry < palette.size(); ++entry) {
        for (std::size_t plane = 0; plane < 4; ++plane) {
            planes[plane][entry] = static_cast<std::uint8_t>(palette[entry] >> (8 * plane));
        }
    }
    __m512i tables[4][4];
    for (std::size_t plane = 0; plane < 4; ++plane) {
        for (std::size_t quarter = 0; quarter < 4; ++quarter) {
            tables[plane][quarter] = _mm512_load_si512(&planes[plane][quarter * kVectorPixels]);
        }
    }
    // Byte p, in lane p / 16 at place p % 16, takes the index of the pixel that the interleave
    // puts at that place in the output.
    alignas(64) std::uint8_t order[kVectorPixels];
    for (std::size_t p = 0; p < kVectorPixels; ++p) {
        const std::size_t lane = p / 16;
        const std::size_t place = p % 16;
        order[p] = static_cast<std::uint8_t>(place / 4 * 16 + lane * 4 + place % 4);
    }
    const __m512i reorder = _mm512_load_si512(order);

    const std::size_t whole = indices.size() / kVectorPixels * kVectorPixels;
    for (std::size_t start = 0; start < whole; start += kVectorPixels) {
        // The zero-masking form, all lanes kept: the same permute, without an undefined source
        // some compilers warn of.
        const __m512i index =
            _mm512_maskz_permutexvar_epi8(~__mmask64{0}, reorder, _mm512_loadu_si512(&indices[start]));
        const __mmask64 upperHalf = _mm512_movepi8_mask(index);
        __m512i bytes[4];
        for (std::size_t plane = 0; plane < 4; ++plane) {
            const __m512i lower = _mm512_permutex2var_epi8(tables[plane][0], index, tables[plane][1]);
            const __m512i upper = _mm512_permutex2var_epi8(tables[plane][2], index, tables[plane][3]);
            bytes[plane] = _mm512_mask_blend_epi8(upperHalf, lower, upper);
        }
        const __m512i low01 = _mm512_unpacklo_epi8(bytes[0], bytes[1]);
        const __m512i high01 = _mm512_unpackhi_epi8(bytes[0], bytes[1]);
        const __m512i low23 = _mm512_unpacklo_epi8(bytes[2], bytes[3]);
        const __m512i high23 = _mm512_unpackhi_epi8(bytes[2], bytes[3]);
        std::uint32_t* const colors = out + start;
        _mm512_storeu_si512(colors, _mm512_unpacklo_epi16(low01, low23));
        _mm512_storeu_si512(colors + 16, _mm512_unpackhi_epi16(low01, low23));
        _mm512_storeu_si512(colors + 32, _mm512_unpacklo_epi16(high01, high23));
        _mm512_storeu_si512(colors + 48, _mm512_unpackhi_epi16(high01, high23));
    }
    LookUpColorsOneByOne(indices.subspan(whole), palette, out + whole);
}

bool HasBytePermutes() {
    static const bool has =
        __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi");
    return has;
}

#endif

}  // namespace

void LookUpColors(std::span<const std::uint8_t> indices, const ColorTable& palette, std::uint32_t* out) {
#ifdef ZAVRO_BYTE_PERMUTE_LOOKUP
    if (HasBytePermutes()) {
        LookUpColorsByPermutes(indices, palette, out);
        return;
    }
#endif
    LookUpColorsOneByOne(indices, palette, out);
}

}  // namespace zavro
