/*
 * Maps code page 437 codes to Unicode through two tables and a few fixed ranges, and converts
 * whole texts between that code page and UTF-8. Cp437ToUnicode holds the mapping; Cp437FromUnicode
 * inverts it by search. The text converters build on those and on the UTF-8 encoder and decoder
 * here. Tab, line feed and carriage return are handled apart so they keep their text-file meaning.
 */
#include "host/present/Cp437.h"

#include <array>
#include <stdexcept>

namespace zavro {
namespace {

// The adapter's glyphs for codes 0 to 31 and 128 to 255; 32 to 127 are ASCII except 127.
constexpr std::array<char16_t, 32> kControlGlyphs = {
    u' ',      u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
    u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
    u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
    u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC'};

// Indexed by code minus 0x80, one entry for each code from 128 to 255.
constexpr std::array<char16_t, 128> kHighGlyphs = {
    u'\u00C7', u'\u00FC', u'\u00E9', u'\u00E2', u'\u00E4', u'\u00E0', u'\u00E5', u'\u00E7', u'\u00EA', u'\u00EB',
    u'\u00E8', u'\u00EF', u'\u00EE', u'\u00EC', u'\u00C4', u'\u00C5', u'\u00C9', u'\u00E6', u'\u00C6', u'\u00F4',
    u'\u00F6', u'\u00F2', u'\u00FB', u'\u00F9', u'\u00FF', u'\u00D6', u'\u00DC', u'\u00A2', u'\u00A3', u'\u00A5',
    u'\u20A7', u'\u0192', u'\u00E1', u'\u00ED', u'\u00F3', u'\u00FA', u'\u00F1', u'\u00D1', u'\u00AA', u'\u00BA',
    u'\u00BF', u'\u2310', u'\u00AC', u'\u00BD', u'\u00BC', u'\u00A1', u'\u00AB', u'\u00BB', u'\u2591', u'\u2592',
    u'\u2593', u'\u2502', u'\u2524', u'\u2561', u'\u2562', u'\u2556', u'\u2555', u'\u2563', u'\u2551', u'\u2557',
    u'\u255D', u'\u255C', u'\u255B', u'\u2510', u'\u2514', u'\u2534', u'\u252C', u'\u251C', u'\u2500', u'\u253C',
    u'\u255E', u'\u255F', u'\u255A', u'\u2554', u'\u2569', u'\u2566', u'\u2560', u'\u2550', u'\u256C', u'\u2567',
    u'\u2568', u'\u2564', u'\u2565', u'\u2559', u'\u2558', u'\u2552', u'\u2553', u'\u256B', u'\u256A', u'\u2518',
    u'\u250C', u'\u2588', u'\u2584', u'\u258C', u'\u2590', u'\u2580', u'\u03B1', u'\u00DF', u'\u0393', u'\u03C0',
    u'\u03A3', u'\u03C3', u'\u00B5', u'\u03C4', u'\u03A6', u'\u0398', u'\u03A9', u'\u03B4', u'\u221E', u'\u03C6',
    u'\u03B5', u'\u2229', u'\u2261', u'\u00B1', u'\u2265', u'\u2264', u'\u2320', u'\u2321', u'\u00F7', u'\u2248',
    u'\u00B0', u'\u2219', u'\u00B7', u'\u221A', u'\u207F', u'\u00B2', u'\u25A0', u'\u00A0'};

// The control characters that keep their meaning in a text file.
bool IsTextControl(char32_t character) { return character == '\t' || character == '\n' || character == '\r'; }

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t code) {
    // Codes 0 to 31 come from the first table, 127 has its own glyph, and 32 to 126 map to
    // themselves.
    if (code < kControlGlyphs.size()) return kControlGlyphs[code];
    if (code == 0x7F) return U'\u2302';
    if (code < 0x80) return code;
    return kHighGlyphs[code - 0x80u];
}

std::optional<std::uint8_t> Cp437FromUnicode(char32_t character) {
    // The search starts at 1 so a space finds 32, not code 0, which draws the same blank. The
    // first matching code wins, and each call may scan all 255 codes.
    for (int code = 1; code < 256; ++code) {
        if (Cp437ToUnicode(static_cast<std::uint8_t>(code)) == character) return static_cast<std::uint8_t>(code);
    }
    return std::nullopt;
}

void AppendUtf8(std::string& out, char32_t character) {
    const auto byte = [&out](std::uint32_t value) { out.push_back(static_cast<char>(value)); };
    const auto c = static_cast<std::uint32_t>(character);
    // U+00E9 has 11 significant bits and takes two bytes: 0xC0 | 3 = 0xC3, then 0x80 | 0x29 =
    // 0xA9.
    if (c < 0x80) {
        byte(c);
    } else if (c < 0x800) {
        byte(0xC0 | (c >> 6));
        byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        byte(0xE0 | (c >> 12));
        byte(0x80 | ((c >> 6) & 0x3F));
        byte(0x80 | (c & 0x3F));
    } else {
        byte(0xF0 | (c >> 18));
        byte(0x80 | ((c >> 12) & 0x3F));
        byte(0x80 | ((c >> 6) & 0x3F));
        byte(0x80 | (c & 0x3F));
    }
}

std::optional<char32_t> TakeUtf8CodePoint(std::string_view& text) {
    // `text` must not be empty; the callers here call it only while text remains.
    const auto lead = static_cast<unsigned char>(text.front());
    // A lead byte's high bits give the sequence length. A stray continuation byte or an invalid
    // lead gives 0, as does a sequence longer than the text left.
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || static_cast<std::size_t>(length) > text.size()) {
        text.remove_prefix(1);
        return std::nullopt;
    }
    // The mask keeps the lead's payload bits, 0x1F for a two-byte lead: 0xC3 0xA9 gives (0x03 <<
    // 6) | 0x29 = 0xE9.
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80) {
            // A bad continuation drops only the lead byte, so the next call starts at the
            // offending byte.
            text.remove_prefix(1);
            return std::nullopt;
        }
        value = (value << 6) | (next & 0x3F);
    }
    text.remove_prefix(static_cast<std::size_t>(length));
    return value;
}

std::string Cp437TextToUtf8(std::string_view bytes) {
    std::string text;
    // Each input byte yields at least one output byte, so the input size is a lower bound.
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto code = static_cast<std::uint8_t>(byte);
        // Without this test, tab, line feed and carriage return would become their drawn glyphs.
        AppendUtf8(text, IsTextControl(code) ? char32_t{code} : Cp437ToUnicode(code));
    }
    return text;
}

std::string Cp437TextFromUtf8(std::string_view utf8) {
    std::string bytes;
    bytes.reserve(utf8.size());
    while (!utf8.empty()) {
        const std::optional<char32_t> character = TakeUtf8CodePoint(utf8);
        if (!character) throw std::invalid_argument("malformed UTF-8");
        // A tab, line feed or carriage return passes through as its own byte before the code
        // lookup, so those three are not rejected below.
        if (IsTextControl(*character)) {
            bytes.push_back(static_cast<char>(*character));
            continue;
        }
        // The glyphs of the control codes would be read back as controls, not as characters.
        const std::optional<std::uint8_t> code = Cp437FromUnicode(*character);
        // Rejects a character the code page lacks and any found at codes 1 to 31 or 127; code 0 is
        // never returned by the search.
        if (!code || *code < ' ' || *code == 0x7F) {
            std::string shown;
            AppendUtf8(shown, *character);
            throw std::invalid_argument("the character '" + shown + "' has no code in code page 437 text");
        }
        bytes.push_back(static_cast<char>(*code));
    }
    return bytes;
}

}  // namespace zavro
