#pragma once

// How far a long export has come, on standard error: on a terminal a bar redrawn a few times a
// second with the retraces done, the show time, the speed against real time and the time
// left; elsewhere, such as in a log, only the closing line.

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

namespace zavro {

class ExportProgress {
public:
    // `expectedRetraces` is the run's length as far as it is known beforehand: what --until
    // asks for, or a whole show's.
    ExportProgress(std::ostream& out, bool terminal, std::int64_t expectedRetraces);
    ~ExportProgress() { Clear(); }
    ExportProgress(const ExportProgress&) = delete;
    ExportProgress& operator=(const ExportProgress&) = delete;

    // The run has reached `retrace`; cheap enough for every one.
    void Update(std::int64_t retrace);

    // Clears the bar and says the closing line under the program's name: `what` and the run's
    // figures.
    void Finish(std::int64_t retraces, const std::string& what);
    // Clears the bar, leaving the line to whoever says why the run ended.
    void Abandon();

    // "4:47.4": minutes, seconds and tenths.
    static std::string ShowTime(std::int64_t retraces);

private:
    using Clock = std::chrono::steady_clock;
    void Draw(std::int64_t retrace, Clock::time_point now);
    void Clear();

    std::ostream& out_;
    bool terminal_;
    std::int64_t expected_;
    Clock::time_point start_;
    Clock::time_point nextDraw_;
    std::size_t drawnWidth_ = 0;
};

}  // namespace zavro
