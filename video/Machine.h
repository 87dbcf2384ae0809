#pragma once

// The modelled PC the show runs on: its display, the DAC, the program's palette copy, the
// keyboard poll, the open files, the random generator and the program end. One Machine is
// made for each run of the show and thrown away with it, so a new run starts from the
// machine's power-on state by construction, with nothing to reset by hand.

#include <array>
#include <cstdint>

#include "port/Host.h"
#include "video/Dac.h"
#include "video/Display.h"
#include "video/Files.h"
#include "video/Keyboard.h"
#include "video/Random.h"
#include "video/RunScoped.h"
#include "video/RuntimeError.h"

namespace zavro {

class Machine final : public FrameSource, public RunScoped<Machine> {
public:
    // Attaches the machine's display to `host` for as long as the machine lives, and makes
    // it the machine the show's services work on.
    explicit Machine(Host& host);
    ~Machine() override;

    Host& host;

    // The display.
    std::array<std::uint8_t, kVideoMemorySize> VideoMemory{};
    std::array<std::uint8_t, kTextMemorySize> TextMemory = BlankTextMemory();
    TextCursorPosition TextCursor{};
    DisplayMode display;
    DacState dac;

    // The palette a scene wants to show at full brightness, components 0..63.
    std::array<std::int16_t, 256> ShadowRed{};
    std::array<std::int16_t, 256> ShadowGreen{};
    std::array<std::int16_t, 256> ShadowBlue{};

    KeyboardPoll keyboard;
    FileTable files;
    // The random generator's 24-bit state; never seeded, so every run draws the same values.
    std::uint32_t RandomState = kRandomStart;
    ProgramEndState programEnd;

    void CaptureFrame(Frame& frame) const override;
    std::uint64_t DisplayChangeCount() const override { return display.changes; }
    std::uint64_t VideoMemoryChangeCount() const override { return display.videoMemoryChanges; }
};

// The machine the show is running on; there is exactly one while a run lasts.
inline Machine& TheMachine() { return Machine::Current(); }
inline Host& ActiveHost() { return TheMachine().host; }

}  // namespace zavro
