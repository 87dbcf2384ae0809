#include "host/KeyMapping.h"

#include <SDL_keycode.h>

#include <array>
#include <utility>

#include "host/TextScreenText.h"

namespace zavro {
namespace {

constexpr std::array<std::pair<SDL_Keycode, std::uint8_t>, 22> kScanCodes = {{
    {SDLK_UP, 72},     {SDLK_DOWN, 80},   {SDLK_LEFT, 75},   {SDLK_RIGHT, 77},   {SDLK_HOME, 71},
    {SDLK_END, 79},    {SDLK_PAGEUP, 73}, {SDLK_PAGEDOWN, 81}, {SDLK_INSERT, 82}, {SDLK_DELETE, 83},
    {SDLK_F1, 59},     {SDLK_F2, 60},     {SDLK_F3, 61},     {SDLK_F4, 62},      {SDLK_F5, 63},
    {SDLK_F6, 64},     {SDLK_F7, 65},     {SDLK_F8, 66},     {SDLK_F9, 67},      {SDLK_F10, 68},
    {SDLK_F11, 133},   {SDLK_F12, 134},
}};

// Without Num Lock the keypad is the cursor block; with it, its digits arrive as typed text.
constexpr std::array<std::pair<SDL_Keycode, std::uint8_t>, 10> kKeypadScanCodes = {{
    {SDLK_KP_8, 72}, {SDLK_KP_2, 80}, {SDLK_KP_4, 75}, {SDLK_KP_6, 77}, {SDLK_KP_7, 71},
    {SDLK_KP_1, 79}, {SDLK_KP_9, 73}, {SDLK_KP_3, 81}, {SDLK_KP_0, 82}, {SDLK_KP_PERIOD, 83},
}};

constexpr std::array<std::pair<SDL_Keycode, char>, 5> kCharacterKeys = {{
    {SDLK_RETURN, '\r'}, {SDLK_KP_ENTER, '\r'}, {SDLK_ESCAPE, '\x1B'}, {SDLK_BACKSPACE, '\b'}, {SDLK_TAB, '\t'},
}};

constexpr std::uint8_t kShiftTabScanCode = 15;

bool Held(const KeyPress& press, SDL_Keymod modifier) { return (press.modifiers & modifier) != 0; }

bool IsEnter(SDL_Keycode key) { return key == SDLK_RETURN || key == SDLK_KP_ENTER; }

std::string Extended(std::uint8_t scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

template <typename Table>
auto Find(const Table& table, SDL_Keycode key) -> const typename Table::value_type* {
    for (const auto& entry : table) {
        if (entry.first == key) return &entry;
    }
    return nullptr;
}

// One code point from the front of `text`, which it consumes; nothing for a malformed byte.
std::optional<char32_t> TakeCodePoint(std::string_view& text) {
    const auto lead = static_cast<unsigned char>(text.front());
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || static_cast<std::size_t>(length) > text.size()) {
        text.remove_prefix(1);
        return std::nullopt;
    }
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80) {
            text.remove_prefix(1);
            return std::nullopt;
        }
        value = (value << 6) | (next & 0x3F);
    }
    text.remove_prefix(static_cast<std::size_t>(length));
    return value;
}

}  // namespace

WindowCommand WindowCommandFor(const KeyPress& press) {
    if (IsEnter(press.keycode) && Held(press, KMOD_ALT)) {
        return press.repeat ? WindowCommand::Ignore : WindowCommand::ToggleFullscreen;
    }
    if (press.keycode == SDLK_c && Held(press, KMOD_CTRL)) return WindowCommand::Quit;
    return WindowCommand::None;
}

std::optional<std::string> ShowKeyForPress(const KeyPress& press) {
    const SDL_Keycode key = press.keycode;
    if (key == SDLK_TAB && Held(press, KMOD_SHIFT)) return Extended(kShiftTabScanCode);
    if (const auto* character = Find(kCharacterKeys, key)) return std::string(1, character->second);
    if (key >= SDLK_a && key <= SDLK_z && Held(press, KMOD_CTRL) && !Held(press, KMOD_ALT)) {
        return std::string(1, static_cast<char>(key - SDLK_a + 1));
    }
    if (const auto* scan = Find(kScanCodes, key)) return Extended(scan->second);
    if (!Held(press, KMOD_NUM)) {
        if (const auto* scan = Find(kKeypadScanCodes, key)) return Extended(scan->second);
    }
    return std::nullopt;
}

std::vector<std::string> ShowKeysForText(std::string_view utf8) {
    std::vector<std::string> keys;
    while (!utf8.empty()) {
        const auto character = TakeCodePoint(utf8);
        if (!character) continue;
        const auto code = Cp437FromUnicode(*character);
        // The glyphs of the control codes are no characters a key types.
        if (code && *code >= ' ' && *code != 0x7F) keys.emplace_back(1, static_cast<char>(*code));
    }
    return keys;
}

}  // namespace zavro
