#pragma once

// The lines a failed music start prints.

#include <cstdint>
#include <string>

namespace zavro {

// A 16-bit value in decimal, with a leading blank when it is not negative.
std::string NumberText(std::int16_t value);

// The line for a SndLoadDriver code other than 0.
std::string DriverErrorLine(std::int16_t code);

// The line for a SndLoadModule status other than 0.
std::string ModuleErrorLine(std::int16_t status);

}  // namespace zavro
