#include "video/Keyboard.h"

#include "video/Machine.h"

namespace zavro {

std::string ReadKey() {
    Machine& machine = TheMachine();
    Host& host = machine.host;
    KeyboardPoll& poll = machine.keyboard;
    if (auto key = host.TakeKey()) {
        poll.emptyPollRun = 0;
        return *key;
    }
    // A busy key loop must neither burn a core nor stall the retrace clock: once the polls
    // come back to back, the host may sleep until a key or the next retrace arrives. A
    // display change or a retrace between two polls means the show is doing something else.
    const std::uint64_t changes = machine.DisplayChangeCount();
    const std::int64_t retrace = host.RetraceCount();
    const bool backToBack = changes == poll.changesAtLastEmptyPoll && retrace == poll.retraceAtLastEmptyPoll;
    poll.emptyPollRun = backToBack ? poll.emptyPollRun + 1 : 1;
    poll.changesAtLastEmptyPoll = changes;
    poll.retraceAtLastEmptyPoll = retrace;
    if (poll.emptyPollRun >= kIdlePollRun) {
        poll.emptyPollRun = 0;
        host.IdleForKey();
    }
    return {};
}

}  // namespace zavro
