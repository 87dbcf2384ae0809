// The entry points the page calls: data files in, keys in, the show in real time, and the
// show in virtual time with scripted keys for checks against the native recorder: its frame
// hashes and the sound kit's calls of its trace, and the frame of one retrace on the page.

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "driver/Program.h"
#include "host/headless/FrameDump.h"
#include "host/headless/HeadlessHost.h"
#include "host/titlemenu/TitleWait.h"
#include "web/BrowserHost.h"
#include "web/BrowserKeys.h"
#include "web/PageCalls.h"
#include "web/PageData.h"
#include "web/PageFrames.h"

namespace {

std::unique_ptr<zavro::BrowserHost>& RunningHost() {
    static std::unique_ptr<zavro::BrowserHost> host;
    return host;
}

// The sound of a virtual-time run, as the kit rendered it, over a chosen span of frames.
struct SoundCapture {
    std::int64_t firstFrame = 0;
    std::int64_t endFrame = 0;
    std::vector<std::int16_t> samples;
};

SoundCapture& CapturedSound() {
    static SoundCapture capture;
    return capture;
}

std::vector<zavro::ScriptedKey>& TestKeys() {
    static std::vector<zavro::ScriptedKey> keys;
    return keys;
}

// A value of a traced event as JSON, as the recorder's trace writes it.
void WriteJson(std::ostream& out, const zavro::TraceScalar& value) {
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        out << *number;
        return;
    }
    out << '"';
    for (const char c : std::get<std::string>(value)) {
        if (c == '"' || c == '\\') out << '\\';
        out << c;
    }
    out << '"';
}

void WriteJson(std::ostream& out, const zavro::TraceValue& value) {
    if (const auto* list = std::get_if<std::vector<zavro::TraceScalar>>(&value)) {
        out << '[';
        for (std::size_t i = 0; i < list->size(); ++i) {
            if (i > 0) out << ',';
            WriteJson(out, (*list)[i]);
        }
        out << ']';
        return;
    }
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        WriteJson(out, zavro::TraceScalar(*number));
    } else {
        WriteJson(out, zavro::TraceScalar(std::get<std::string>(value)));
    }
}

// "sound {JSON}": a call of the sound kit, as one line of the recorder's trace has it.
void WriteSoundCall(std::ostream& out, std::int64_t retrace, const zavro::TraceEvent& event) {
    out << "sound {\"retrace\":" << retrace << ",\"event\":\"" << event.event << '"';
    for (const zavro::TraceField& field : event.fields) {
        out << ",\"" << field.name << "\":";
        WriteJson(out, field.value);
    }
    out << "}\n";
}

// A fault of the machine, not of the show: the page says so, the status is 1.
int ReportFault(const char* what) {
    zavro::PageReportError(std::string("the show stopped: ") + what);
    return 1;
}

}  // namespace

extern "C" {

// Puts a data file in the folder the show reads from, replacing one of the same name.
EMSCRIPTEN_KEEPALIVE void zavro_put_file(const char* name, const std::uint8_t* bytes, int size) {
    zavro::PageDataFiles().Write(name, std::vector<std::uint8_t>(bytes, bytes + size));
}

// A key pressed on the page; 1 when it is a key for the show, which the page then keeps
// from the browser.
EMSCRIPTEN_KEEPALIVE int zavro_press_key(const char* key, int ctrl, int alt, int shift, int meta, int altGraph) {
    const auto showKey = zavro::ShowKeyForBrowserKey({key, ctrl != 0, alt != 0, shift != 0, meta != 0, altGraph != 0});
    if (!showKey) return 0;
    if (RunningHost()) RunningHost()->PressKey(*showKey);
    return 1;
}

// Plays the show in real time, unpaced and unseen up to retrace `unpacedUntil` (tests reach
// the title screen so); returns its exit status once it ends.
EMSCRIPTEN_KEEPALIVE int zavro_play(int unpacedUntil) {
    RunningHost() = std::make_unique<zavro::BrowserHost>(zavro::PageDataFiles());
    RunningHost()->RunUnpacedUntil(unpacedUntil);
    try {
        return zavro::RunProgram(*RunningHost()).exitCode;
    } catch (const std::exception& error) {
        return ReportFault(error.what());
    }
}

// The retraces the show playing in real time has missed so far because it was late for them.
EMSCRIPTEN_KEEPALIVE double zavro_missed_retraces() {
    return RunningHost() ? static_cast<double>(RunningHost()->MissedRetraces()) : 0;
}

// Adds a scripted key for the next virtual-time run: the bytes ReadKey returns for it, and
// the retrace it is pressed at (negative: pending from the start).
EMSCRIPTEN_KEEPALIVE void zavro_script_key(const char* bytes, int length, int retrace) {
    TestKeys().push_back({std::string(bytes, static_cast<std::size_t>(length)),
                          retrace < 0 ? std::nullopt : std::optional<std::int64_t>(retrace)});
}

// Keeps the samples of frames `firstFrame` to `endFrame` (exclusive, counted from retrace 0 at
// the device's rate) of the next virtual-time run, for comparing the page's sound with the
// recorder's.
EMSCRIPTEN_KEEPALIVE void zavro_capture_sound(double firstFrame, double endFrame) {
    CapturedSound() = {static_cast<std::int64_t>(firstFrame), static_cast<std::int64_t>(endFrame), {}};
}

EMSCRIPTEN_KEEPALIVE const std::int16_t* zavro_captured_samples() { return CapturedSound().samples.data(); }
EMSCRIPTEN_KEEPALIVE int zavro_captured_sample_count() { return static_cast<int>(CapturedSound().samples.size()); }

// Runs the show in virtual time without keys up to `retrace`, puts that retrace's frame on the
// page, and tells the page whether the title screen waits for its key there. Returns 1 when
// the run reached the retrace.
EMSCRIPTEN_KEEPALIVE int zavro_show_virtual(int retrace) {
    static zavro::PageFrames frames;
    zavro::HeadlessHost host(zavro::PageDataFiles());
    std::optional<zavro::Frame> shown;
    zavro::TitleWait titleWait;
    host.SetTraceObserver([&](std::int64_t at, const zavro::TraceEvent& event) {
        // The title screen's picture is up from the retrace after its start.
        if (!titleWait.Traced(event) && at < retrace) titleWait.IdledForKey();
    });
    host.SetFrameObserver([&](std::int64_t at, const zavro::Frame& frame) {
        if (at == retrace) shown = frame;
    });
    host.StopAfterRetrace(retrace);
    try {
        zavro::RunProgram(host);
    } catch (const std::exception& error) {
        return ReportFault(error.what());
    }
    if (!shown) return 0;
    frames.ShowFrame(*shown);
    zavro::PageTitleWaits(titleWait.Waiting());
    return 1;
}

// Runs the show in virtual time with the scripted keys, up to the last of the retraces given
// (comma-separated), and returns one line "N HASH" for each of them that the run reached, as
// the recorder's --hashes writes them, a line "sound {JSON}" for each call of the sound kit,
// then "exit STATUS". The text lives until the next run.
EMSCRIPTEN_KEEPALIVE const char* zavro_run_virtual(const char* retraceList) {
    static std::string result;
    std::set<std::int64_t> wanted;
    std::istringstream list(retraceList);
    for (std::string item; std::getline(list, item, ',');) wanted.insert(std::stoll(item));
    std::ostringstream out;
    zavro::HeadlessHost host(zavro::PageDataFiles(), std::move(TestKeys()));
    TestKeys().clear();
    host.SetFrameObserver([&](std::int64_t retrace, const zavro::Frame& frame) {
        if (wanted.contains(retrace)) out << retrace << ' ' << zavro::HashText(zavro::HashFrame(frame)) << '\n';
    });
    host.SetTraceObserver([&](std::int64_t retrace, const zavro::TraceEvent& event) {
        if (event.event == "sound") WriteSoundCall(out, retrace, event);
    });
    if (!wanted.empty()) host.StopAfterRetrace(*wanted.rbegin());
    SoundCapture& sound = CapturedSound();
    if (sound.endFrame > sound.firstFrame) {
        host.AudioSink().SetListener(
            [&sound](const zavro::AudioFormat& format, std::int64_t firstFrame, std::span<const std::int16_t> samples) {
                const auto channels = static_cast<std::int64_t>(format.channels);
                const std::int64_t from = std::max(sound.firstFrame, firstFrame);
                const std::int64_t to =
                    std::min(sound.endFrame, firstFrame + static_cast<std::int64_t>(samples.size()) / channels);
                if (from >= to) return;
                const auto begin = samples.begin() + (from - firstFrame) * channels;
                sound.samples.insert(sound.samples.end(), begin, begin + (to - from) * channels);
            });
    }
    int status = 0;
    try {
        status = zavro::RunProgram(host).exitCode;
        host.FinishRun();
    } catch (const std::exception& error) {
        status = ReportFault(error.what());
    }
    out << "exit " << status << '\n';
    result = out.str();
    return result.c_str();
}

}  // extern "C"
