#pragma once

namespace zavro {

// The title picture with its menu; waits for the key that chooses a sound device or none.
void SetupScreen();

}  // namespace zavro
