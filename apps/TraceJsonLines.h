#pragma once

// The show's trace events as JSON Lines: one object a line, the retrace and the event's name
// first, then its fields in the order the show gave them.

#include <cstdint>
#include <string>

#include "port/TraceEvent.h"

namespace zavro {

std::string TraceJsonLine(std::int64_t retrace, const TraceEvent& event);

}  // namespace zavro
