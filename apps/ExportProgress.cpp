/*
 * Draws and closes an export's progress line on one stream. Update may be called every retrace but
 * draws only on a terminal, at most once per kRedrawInterval. Draw rewrites the line after a
 * carriage return, pads over any longer earlier line and stores its width for Clear. Finish and
 * Abandon both clear first, so the bar never shares a line with the closing words or another
 * message; the destructor clears as well.
 */
#include "apps/ExportProgress.h"

#include <algorithm>
#include <cstdio>

#include "host/messages/ProgramMessages.h"
#include "port/Host.h"

namespace zavro {
namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(250);
constexpr int kBarWidth = 24;

double Seconds(std::chrono::steady_clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

}  // namespace

ExportProgress::ExportProgress(std::ostream& out, bool terminal, std::int64_t expectedRetraces)
    : out_(out),
      terminal_(terminal),
      expected_(std::max<std::int64_t>(expectedRetraces, 1)),
      start_(Clock::now()),
      nextDraw_(start_ + kRedrawInterval) {}

std::string ExportProgress::ShowTime(std::int64_t retraces) {
    // Truncates to whole tenths. Minutes have no upper bound and no hour field, so a long run
    // prints such as "75:00.0".
    const std::int64_t tenths = retraces * 10 / kRetracesPerSecond;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld.%lld", static_cast<long long>(tenths / 600),
                  static_cast<long long>(tenths / 10 % 60), static_cast<long long>(tenths % 10));
    return text;
}

void ExportProgress::Update(std::int64_t retrace) {
    if (!terminal_) return;
    const Clock::time_point now = Clock::now();
    if (now < nextDraw_) return;
    nextDraw_ = now + kRedrawInterval;
    Draw(retrace, now);
}

void ExportProgress::Draw(std::int64_t retrace, Clock::time_point now) {
    // A run longer than expected keeps its bar just short of full.
    const std::int64_t expected = std::max(expected_, retrace + 1);
    const double done = static_cast<double>(retrace) / static_cast<double>(expected);
    // Truncation keeps the bar from filling until done reaches 1, which the bound on expected
    // prevents while the run goes on.
    const int filled = static_cast<int>(done * kBarWidth);
    const double elapsed = Seconds(now - start_);
    const double speed = elapsed > 0 ? static_cast<double>(retrace) / kRetracesPerSecond / elapsed : 0;
    // Time left assumes the pace so far holds: elapsed time scaled by the retraces still to go
    // over those done. It is 0 before the first retrace.
    const double left =
        retrace > 0 ? elapsed * static_cast<double>(expected - retrace) / static_cast<double>(retrace) : 0;
    char line[160];
    std::snprintf(line, sizeof line, "[%s%s] %lld/%lld retraces  %s show  %.1fx real time  %d:%02d left",
                  std::string(static_cast<std::size_t>(filled), '#').c_str(),
                  std::string(static_cast<std::size_t>(kBarWidth - filled), '-').c_str(),
                  static_cast<long long>(retrace), static_cast<long long>(expected), ShowTime(retrace).c_str(), speed,
                  static_cast<int>(left) / 60, static_cast<int>(left) % 60);
    const std::string text = line;
    // '\r' only moves the cursor, so spaces blank whatever is left of a longer previous line.
    out_ << '\r' << text << std::string(drawnWidth_ > text.size() ? drawnWidth_ - text.size() : 0, ' ') << std::flush;
    drawnWidth_ = text.size();
}

void ExportProgress::Clear() {
    if (drawnWidth_ == 0) return;
    // Blanks the whole drawn width and returns to the line's start, so the next text begins in
    // column 0.
    out_ << '\r' << std::string(drawnWidth_, ' ') << '\r';
    drawnWidth_ = 0;
}

void ExportProgress::Abandon() { Clear(); }

void ExportProgress::Finish(std::int64_t retraces, const std::string& what) {
    Clear();
    const double elapsed = Seconds(Clock::now() - start_);
    // Speed is seconds of show per second of real time, 0 when no time was measured.
    const double shown = static_cast<double>(retraces) / kRetracesPerSecond;
    char figures[160];
    std::snprintf(figures, sizeof figures, ": %lld frames, %s of show in %.1f s (%.1fx real time)",
                  static_cast<long long>(retraces), ShowTime(retraces).c_str(), elapsed,
                  elapsed > 0 ? shown / elapsed : 0.0);
    // The closing line is said on every stream, a terminal or not.
    Say(out_, what + figures);
}

}  // namespace zavro
