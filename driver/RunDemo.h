#pragma once

namespace zavro {

// The show's routines, one after another, each run to its end.
void RunDemo();

}  // namespace zavro
