/*
 * Turns a browser key press into the show's key bytes by trying, in order, Shift+Tab, the named
 * character keys, the named cursor and function keys, and last a single typed character. A typed
 * character must map to a printable code page 437 byte; with Ctrl a letter gives its control code,
 * and any other modified key gives nothing.
 */
#include "web/BrowserKeys.h"

#include <array>
#include <utility>

#include "host/present/Cp437.h"
#include "host/present/PcKeys.h"

namespace zavro {
namespace {

using namespace pc_keys;

// The array's size must match its 22 entries.
constexpr std::array<std::pair<std::string_view, std::uint8_t>, 22> kScanCodes = {{
    {"ArrowUp", kUp},       {"ArrowDown", kDown},   {"ArrowLeft", kLeft},   {"ArrowRight", kRight},
    {"Home", kHome},        {"End", kEnd},          {"PageUp", kPageUp},    {"PageDown", kPageDown},
    {"Insert", kInsert},    {"Delete", kDelete},    {"F1", FunctionKey(1)}, {"F2", FunctionKey(2)},
    {"F3", FunctionKey(3)}, {"F4", FunctionKey(4)}, {"F5", FunctionKey(5)}, {"F6", FunctionKey(6)},
    {"F7", FunctionKey(7)}, {"F8", FunctionKey(8)}, {"F9", FunctionKey(9)}, {"F10", FunctionKey(10)},
    {"F11", kF11},          {"F12", kF12},
}};

constexpr std::array<std::pair<std::string_view, std::uint8_t>, 4> kCharacterKeys = {{
    {"Enter", kEnter},
    {"Escape", kEscape},
    {"Backspace", kBackspace},
    {"Tab", kTab},
}};

template <typename Table>
const std::uint8_t* Find(const Table& table, std::string_view key) {
    for (const auto& entry : table) {
        if (entry.first == key) return &entry.second;
    }
    return nullptr;
}

// The one character `key` names, when it names one (UTF-8).
std::optional<char32_t> SingleCharacter(std::string_view key) {
    // TakeUtf8CodePoint consumes from the view; any bytes left over mean a multi-character name
    // such as "Shift", which is no character.
    const auto character = TakeUtf8CodePoint(key);
    if (!character || !key.empty()) return std::nullopt;
    return character;
}

}  // namespace

std::optional<std::string> ShowKeyForBrowserKey(const BrowserKeyPress& press) {
    // Shift+Tab is checked before the table, which would otherwise give a plain Tab.
    if (press.key == "Tab" && press.shift) return ExtendedKey(kShiftTab);
    if (const auto* character = Find(kCharacterKeys, press.key)) return std::string(1, static_cast<char>(*character));
    if (const auto* scan = Find(kScanCodes, press.key)) return ExtendedKey(*scan);
    const auto character = SingleCharacter(press.key);
    if (!character) return std::nullopt;
    // With AltGr the character counts as typed whatever Ctrl and Alt report; otherwise any
    // modifier but Shift makes the press a shortcut.
    const bool typed = press.altGraph || (!press.ctrl && !press.alt && !press.meta);
    if (!typed) {
        // Ctrl with a letter gives the letter's control code, as on the PC.
        const char32_t letter = *character | 0x20;
        if (press.ctrl && !press.alt && letter >= U'a' && letter <= U'z') {
            return std::string(1, static_cast<char>(letter - U'a' + 1));
        }
        return std::nullopt;
    }
    // A character outside code page 437 gives nothing.
    const auto code = Cp437FromUnicode(*character);
    // The glyphs of the control codes are no characters a key types.
    if (!code || *code < ' ' || *code == 0x7F) return std::nullopt;
    return std::string(1, static_cast<char>(*code));
}

}  // namespace zavro
