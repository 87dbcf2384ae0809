#include "video/Keyboard.h"

#include <cstdint>

#include "video/Display.h"
#include "video/HostBinding.h"

namespace zavro {
namespace {

int emptyPollRun = 0;
std::uint64_t changesAtLastEmptyPoll = 0;

}  // namespace

std::string ReadKey() {
    Host& host = ActiveHost();
    if (auto key = host.TakeKey()) {
        emptyPollRun = 0;
        return *key;
    }
    // A busy key loop must neither burn a core nor stall the retrace clock: once the polls
    // come back to back, the host may sleep until a key or the next retrace arrives.
    const std::uint64_t changes = DisplayChangeCount();
    emptyPollRun = changes == changesAtLastEmptyPoll ? emptyPollRun + 1 : 1;
    changesAtLastEmptyPoll = changes;
    if (emptyPollRun >= kIdlePollRun) {
        emptyPollRun = 0;
        host.IdleForKey();
    }
    return {};
}

void ResetKeyboard() {
    emptyPollRun = 0;
    changesAtLastEmptyPoll = 0;
}

}  // namespace zavro
