#include "video/Keyboard.h"

#include <cstdint>

#include "video/Display.h"
#include "video/HostBinding.h"

namespace zavro {
namespace {

int emptyPollRun = 0;
std::uint64_t changesAtLastEmptyPoll = 0;
std::int64_t retraceAtLastEmptyPoll = -1;

}  // namespace

std::string ReadKey() {
    Host& host = ActiveHost();
    if (auto key = host.TakeKey()) {
        emptyPollRun = 0;
        return *key;
    }
    // A busy key loop must neither burn a core nor stall the retrace clock: once the polls
    // come back to back, the host may sleep until a key or the next retrace arrives. A
    // display change or a retrace between two polls means the show is doing something else.
    const std::uint64_t changes = DisplayChangeCount();
    const std::int64_t retrace = host.RetraceCount();
    const bool backToBack = changes == changesAtLastEmptyPoll && retrace == retraceAtLastEmptyPoll;
    emptyPollRun = backToBack ? emptyPollRun + 1 : 1;
    changesAtLastEmptyPoll = changes;
    retraceAtLastEmptyPoll = retrace;
    if (emptyPollRun >= kIdlePollRun) {
        emptyPollRun = 0;
        host.IdleForKey();
    }
    return {};
}

void ResetKeyboard() {
    emptyPollRun = 0;
    changesAtLastEmptyPoll = 0;
    retraceAtLastEmptyPoll = -1;
}

}  // namespace zavro
