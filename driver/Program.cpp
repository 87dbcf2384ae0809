/*
 * Runs the show once on a host and turns both ways it can end, the show's own exit and a host
 * stop, into one result, tracing the exit code at the end.
 */
#include "driver/Program.h"

#include "driver/RunDemo.h"
#include "driver/ShowRun.h"
#include "sound/Music.h"
#include "video/Display.h"
#include "video/RuntimeError.h"

namespace zavro {

ProgramResult RunProgram(Host& host) {
    ShowRun run(host);
    ProgramResult result;
    try {
        SelectGraphicsScreen();
        RunDemo();
        if (MusicOn()) MusicStopSequence();
        EndProgram(0);
    } catch (const ProgramExit& exit) {
        result.exitCode = exit.exitCode;
    } catch (const HostStop& stop) {
        // A host stop keeps its reason, so hostStopReason is empty only when the show ended
        // through ProgramExit or returned normally.
        result = {stop.exitCode, stop.reason};
    }
    host.Trace(TraceEvent{"end", {}}.With("exit", std::int64_t{result.exitCode}));
    return result;
}

}  // namespace zavro
