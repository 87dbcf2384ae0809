/*
 * Bridges the hosts' requests to JavaScript on Module.zavroPage. The sleeps and the yield are
 * async, so each one suspends the WebAssembly stack until the page's promise settles. The title
 * and error calls return at once.
 */
#include "web/PageCalls.h"

#include <emscripten.h>

#include <chrono>
#include <limits>
#include <string>

EM_ASYNC_JS(void, zavro_sleep_until, (double deadline, int wakeOnCommand),
            { await Module.zavroPage.sleepUntil(deadline, Boolean(wakeOnCommand)); });
EM_ASYNC_JS(void, zavro_yield, (), { await Module.zavroPage.yieldToPage(); });
EM_JS(void, zavro_title_waits, (int waiting), { Module.zavroPage.titleWaits(Boolean(waiting)); });
EM_JS(void, zavro_report_error, (const char* line), { Module.zavroPage.reportError(UTF8ToString(line)); });

namespace zavro {

void PageSleepUntil(RetraceGrid::Clock::time_point deadline, bool wakeOnCommand) {
    // The deadline goes to the page as milliseconds since the steady clock's epoch, as a double.
    zavro_sleep_until(std::chrono::duration<double, std::milli>(deadline.time_since_epoch()).count(),
                      wakeOnCommand ? 1 : 0);
}

// An infinite deadline leaves only a command to end the wait.
void PageSleepUntilCommand() { zavro_sleep_until(std::numeric_limits<double>::infinity(), 1); }

void PageYield() { zavro_yield(); }

void PageTitleWaits(bool waiting) { zavro_title_waits(waiting ? 1 : 0); }

// The copy supplies the terminating null that UTF8ToString needs and a string_view may lack.
void PageReportError(std::string_view line) { zavro_report_error(std::string(line).c_str()); }

}  // namespace zavro
