/*
 * Passes each retrace wait to the bound host, one call per retrace.
 */
#include "video/Machine.h"
#include "video/Palette.h"

namespace zavro {

void WaitRetrace() { ActiveHost().WaitRetrace(); }

void WaitRetraces(int n) {
    for (int counter = 0; counter <= n; ++counter) WaitRetrace();
}

}  // namespace zavro
