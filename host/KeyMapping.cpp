/*
 * Turns SDL key presses and typed text into the keys the show reads: either a single character or
 * an extended key built by ExtendedKey. A separate function picks out window commands from
 * presses. Small tables map keycodes to scan codes or characters and are searched linearly. Typed
 * text is decoded from UTF-8 and mapped through Cp437FromUnicode.
 */
#include "host/KeyMapping.h"

#include <SDL_keycode.h>

#include <array>
#include <utility>

#include "host/PcKeys.h"
#include "host/TextScreenText.h"

namespace zavro {
namespace {

using namespace pc_keys;

// None of these keycodes is caught by the earlier checks in ShowKeyForPress, so each of these
// presses gives an extended key whatever the modifiers are.
constexpr std::array<std::pair<SDL_Keycode, std::uint8_t>, 22> kScanCodes = {{
    {SDLK_UP, kUp},         {SDLK_DOWN, kDown},         {SDLK_LEFT, kLeft},     {SDLK_RIGHT, kRight},
    {SDLK_HOME, kHome},     {SDLK_END, kEnd},           {SDLK_PAGEUP, kPageUp}, {SDLK_PAGEDOWN, kPageDown},
    {SDLK_INSERT, kInsert}, {SDLK_DELETE, kDelete},     {SDLK_F1, FunctionKey(1)}, {SDLK_F2, FunctionKey(2)},
    {SDLK_F3, FunctionKey(3)}, {SDLK_F4, FunctionKey(4)}, {SDLK_F5, FunctionKey(5)}, {SDLK_F6, FunctionKey(6)},
    {SDLK_F7, FunctionKey(7)}, {SDLK_F8, FunctionKey(8)}, {SDLK_F9, FunctionKey(9)}, {SDLK_F10, FunctionKey(10)},
    {SDLK_F11, kF11},       {SDLK_F12, kF12},
}};

// Without Num Lock the keypad is the cursor block; with it, its digits arrive as typed text.
constexpr std::array<std::pair<SDL_Keycode, std::uint8_t>, 10> kKeypadScanCodes = {{
    {SDLK_KP_8, kUp},   {SDLK_KP_2, kDown},   {SDLK_KP_4, kLeft},   {SDLK_KP_6, kRight},     {SDLK_KP_7, kHome},
    {SDLK_KP_1, kEnd},  {SDLK_KP_9, kPageUp}, {SDLK_KP_3, kPageDown}, {SDLK_KP_0, kInsert}, {SDLK_KP_PERIOD, kDelete},
}};

// Both Enter keys give the same character code.
constexpr std::array<std::pair<SDL_Keycode, std::uint8_t>, 5> kCharacterKeys = {{
    {SDLK_RETURN, kEnter}, {SDLK_KP_ENTER, kEnter}, {SDLK_ESCAPE, kEscape}, {SDLK_BACKSPACE, kBackspace}, {SDLK_TAB, kTab},
}};

bool Held(const KeyPress& press, SDL_Keymod modifier) { return (press.modifiers & modifier) != 0; }

bool IsEnter(SDL_Keycode key) { return key == SDLK_RETURN || key == SDLK_KP_ENTER; }

template <typename Table>
auto Find(const Table& table, SDL_Keycode key) -> const typename Table::value_type* {
    for (const auto& entry : table) {
        if (entry.first == key) return &entry;
    }
    return nullptr;
}

// One code point from the front of `text`, which it consumes; nothing for a malformed byte.
std::optional<char32_t> TakeCodePoint(std::string_view& text) {
    // Precondition: text must not be empty, since front() on an empty view is undefined;
    // ShowKeysForText checks this.
    const auto lead = static_cast<unsigned char>(text.front());
    // The lead byte gives the sequence length: 0xxxxxxx gives 1, 110xxxxx gives 2, 1110xxxx gives
    // 3 and 11110xxx gives 4, and anything else gives 0. For example, 0xC3 >> 5 is 6, so the
    // length is 2.
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || static_cast<std::size_t>(length) > text.size()) {
        // Only one byte is dropped on an error, so decoding starts again at the next byte.
        text.remove_prefix(1);
        return std::nullopt;
    }
    // This masks off the length marker: for length 2, 0x7F >> 2 is 0x1F, which keeps the lead
    // byte's five payload bits.
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80) {
            text.remove_prefix(1);
            return std::nullopt;
        }
        // Each continuation byte adds six bits: 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 0xE9.
        value = (value << 6) | (next & 0x3F);
    }
    text.remove_prefix(static_cast<std::size_t>(length));
    return value;
}

}  // namespace

WindowCommand WindowCommandFor(const KeyPress& press) {
    // Auto-repeats return Ignore, so holding Alt+Enter toggles fullscreen only once.
    if (IsEnter(press.keycode) && Held(press, KMOD_ALT)) {
        return press.repeat ? WindowCommand::Ignore : WindowCommand::ToggleFullscreen;
    }
    if (press.keycode == SDLK_c && Held(press, KMOD_CTRL)) return WindowCommand::Quit;
    if (press.keycode == SDLK_F12) return press.repeat ? WindowCommand::Ignore : WindowCommand::Screenshot;
    return WindowCommand::None;
}

std::optional<std::string> ShowKeyForPress(const KeyPress& press) {
    const SDL_Keycode key = press.keycode;
    // This is checked before the character table, because there Tab alone maps to a plain
    // character.
    if (key == SDLK_TAB && Held(press, KMOD_SHIFT)) return ExtendedKey(kShiftTab);
    if (const auto* character = Find(kCharacterKeys, key)) return std::string(1, static_cast<char>(character->second));
    // Ctrl with a letter gives its control code, so Ctrl+A is 1 and Ctrl+Z is 26. With Alt also
    // held, the press falls through to the tables, which list no letters, so it gives nothing.
    if (key >= SDLK_a && key <= SDLK_z && Held(press, KMOD_CTRL) && !Held(press, KMOD_ALT)) {
        return std::string(1, static_cast<char>(key - SDLK_a + 1));
    }
    if (const auto* scan = Find(kScanCodes, key)) return ExtendedKey(scan->second);
    if (!Held(press, KMOD_NUM)) {
        if (const auto* scan = Find(kKeypadScanCodes, key)) return ExtendedKey(scan->second);
    }
    return std::nullopt;
}

std::vector<std::string> ShowKeysForText(std::string_view utf8) {
    std::vector<std::string> keys;
    while (!utf8.empty()) {
        const auto character = TakeCodePoint(utf8);
        // A malformed byte has already been consumed by TakeCodePoint, so skipping it here still
        // moves forward.
        if (!character) continue;
        const auto code = Cp437FromUnicode(*character);
        // The glyphs of the control codes are no characters a key types.
        if (code && *code >= ' ' && *code != 0x7F) keys.emplace_back(1, static_cast<char>(*code));
    }
    return keys;
}

}  // namespace zavro
