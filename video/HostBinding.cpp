#include "video/HostBinding.h"

#include <cstdlib>
#include <iostream>

namespace zavro {
namespace {
Host* boundHost = nullptr;
}

void BindHost(Host* host) { boundHost = host; }

Host& ActiveHost() {
    if (boundHost == nullptr) {
        // A programming error in a caller, not something a user can cause.
        std::cerr << "zavro: the show ran without a host\n";
        std::abort();
    }
    return *boundHost;
}

}  // namespace zavro
