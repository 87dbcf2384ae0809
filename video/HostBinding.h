#pragma once

#include "host/Host.h"

namespace zavro {

// The host the show is running on. The program entry binds it before anything else runs.
void BindHost(Host* host);
Host& ActiveHost();

}  // namespace zavro
