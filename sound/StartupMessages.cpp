/*
 * Turns kit codes into the lines that a failed music start prints. A code with no line of its own
 * falls to the default text with its number added through NumberText.
 */
#include "sound/StartupMessages.h"

namespace zavro {

// A negative value already has its minus sign, so only other values get a blank: 5 gives " 5" and
// -3 gives "-3".
std::string NumberText(std::int16_t value) { return (value < 0 ? "" : " ") + std::to_string(value); }

std::string DriverErrorLine(std::int16_t code) {
    switch (code) {
        case 1: return "Base I/O address autodetection failure";
        case 2: return "IRQ level autodetection failure";
        case 3: return "DMA channel autodetection failure";
        case 4: return "DMA channel not supported";
        case 6: return "Sound device does not respond";
        case 7: return "Memory control blocks destroyed";
        case 8: return "Insufficient memory for mixing buffers";
        case 9: return "Insufficient memory for MSE file";
        case 10: return "MSE has invalid identification string (corrupt/non-existant)";
        case 11: return "MSE disk read failure";
        case 12: return "MVSOUND.SYS not loaded (required for PAS use)";
        // Codes 0 and 5 have no case of their own and come here: code 5 gives "Unknown error on
        // MSE startup 5".
        default: return "Unknown error on MSE startup" + NumberText(code);
    }
}

std::string ModuleErrorLine(std::int16_t status) {
    switch (status) {
        case 1: return "Module is corrupt";
        case 2: return "Could not autodetect module type";
        case 3: return "Bad format ID";
        case 4: return "Out of memory";
        case 5: return "Cannot unpack samples";
        case 6: return "AdLib samples not supported";
        // There is no blank after the colon, so NumberText's blank separates the number: status 7
        // gives "Unknown Load Error: 7", while -1 gives "Unknown Load Error:-1".
        default: return "Unknown Load Error:" + NumberText(status);
    }
}

}  // namespace zavro
