#pragma once

// What the show's hosts ask of the page they run on: to wait, to give the page a turn, and to
// tell the visitor of an error. The waits unwind the WebAssembly stack until the page resumes
// it (Asyncify).

#include <string_view>

#include "host/present/RetraceGrid.h"

namespace zavro {

// Progress is called for every pixel the show draws; the page's hosts read the clock once in
// this many.
inline constexpr int kCallsPerClockRead = 256;

// Waits until `deadline` on the show's steady clock, which is the page's own
// (performance.now()); the page's next command, a key or a director's move, ends the wait
// early when `wakeOnCommand`.
void PageSleepUntil(RetraceGrid::Clock::time_point deadline, bool wakeOnCommand);
// Waits until the page's next command.
void PageSleepUntilCommand();
// Lets the page draw and take input, and goes on at once.
void PageYield();
// Tells the page whether the title screen waits for its key, for its menu's taps and buttons.
void PageTitleWaits(bool waiting);

// Shows `line` on the page as an error.
void PageReportError(std::string_view line);

}  // namespace zavro
