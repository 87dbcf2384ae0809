#pragma once

// The PC keyboard as the show's ReadKey reports it: a key with a character code as that one
// character, a key without one as code 0 followed by the key's scan code.

#include <cstdint>
#include <string>

namespace zavro::pc_keys {

inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kEscape = 27;
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;

// Scan codes of the keys that have no character code.
inline constexpr std::uint8_t kShiftTab = 15;
inline constexpr std::uint8_t kF1 = 59;  // F1 to F10 follow one another up to 68
inline constexpr std::uint8_t kF11 = 133;
inline constexpr std::uint8_t kF12 = 134;
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPageUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPageDown = 81;
inline constexpr std::uint8_t kInsert = 82;
inline constexpr std::uint8_t kDelete = 83;

constexpr std::uint8_t FunctionKey(int number) {
    return number <= 10 ? static_cast<std::uint8_t>(kF1 + number - 1) : number == 11 ? kF11 : kF12;
}

// What ReadKey returns for a key without a character code.
inline std::string ExtendedKey(std::uint8_t scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

}  // namespace zavro::pc_keys
