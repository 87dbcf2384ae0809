// The entry points of the page's clips, called in a worker of the page's own with an instance of
// the show of its own: the page's show goes on while a range is run again here, unpaced and
// unseen, from retrace 0 as the recorder runs it. The GIF's frames and delays are chosen as the
// recorder's GifWriter chooses them (GifFrames) and handed to the worker to encode; the palette's
// timeline is painted here and handed over as pixels for the worker's canvas to encode.

#include <emscripten.h>

#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "driver/Program.h"
#include "host/clips/GifFrames.h"
#include "host/clips/PaletteTimeline.h"
#include "host/headless/HeadlessHost.h"
#include "web/PageData.h"

EM_JS(void, zavro_clip_progress, (double done, double total), { Module.zavroClip.progress(done, total); });
EM_JS(void, zavro_clip_gif_frame,
      (const std::uint8_t* entries, int width, int height, const std::uint32_t* palette, int centiseconds), {
          Module.zavroClip.gifFrame(HEAPU8.slice(entries, entries + width * height), width, height,
                                    palette ? HEAPU32.slice(palette >> 2, (palette >> 2) + 256) : null, centiseconds);
      });
EM_JS(void, zavro_clip_picture, (const std::uint8_t* rgb, int width, int height),
      { Module.zavroClip.picture(HEAPU8.slice(rgb, rgb + width * height * 3), width, height); });
EM_JS(void, zavro_clip_failed, (const char* why), { Module.zavroClip.failed(UTF8ToString(why)); });

namespace {

// Runs the show with `titleKey` answering its title screen from retrace 0 to `last`, handing
// `observe` the frames from `first` on, each with its place in the range; returns how many
// retraces of the range the show played. The sound before the range is skipped, as a seek's is.
std::int64_t RunRange(const std::string& titleKey, std::int64_t first, std::int64_t last,
                      const std::function<void(std::int64_t place, const zavro::Frame& frame)>& observe) {
    zavro::HeadlessHost host(zavro::PageDataFiles(), {{titleKey, std::nullopt}});
    host.BeginAt(first, zavro::VirtualAudioSink::Unheard::Skipped);
    host.StopAfterRetrace(last);
    const double total = static_cast<double>(last - first + 1);
    host.SetFrameObserver([&](std::int64_t retrace, const zavro::Frame& frame) {
        observe(retrace - first, frame);
        zavro_clip_progress(static_cast<double>(retrace - first + 1), total);
    });
    const zavro::ProgramResult result = zavro::RunProgram(host);
    host.FinishRun();
    const std::int64_t lastRetrace = host.RetraceCount();
    if (lastRetrace < first) {
        throw std::runtime_error("the show ended at retrace " + std::to_string(lastRetrace) + ", before the range");
    }
    if (result.exitCode != 0) {
        throw std::runtime_error(result.hostStopReason.empty()
                                     ? "the show ended with status " + std::to_string(result.exitCode)
                                     : result.hostStopReason);
    }
    return lastRetrace + 1 - first;
}

// A failure reaches the worker, which tells the page; the status is 1.
int Failed(const char* what) {
    zavro_clip_failed(what);
    return 1;
}

}  // namespace

extern "C" {

// Makes the GIF of retraces `first` to `last` of the show with `titleKey`, `width` x `height`
// pixels or, when `width` is 0, the default size of the clip's first screen: each frame goes to
// the worker as the DAC entries of its pixels, the 256 colours of its DAC where the frame needs
// a colour table of its own (null where the global one holds), and its delay.
EMSCRIPTEN_KEEPALIVE int zavro_clip_gif(const char* titleKey, double first, double last, int width, int height) {
    try {
        const auto size = width > 0 ? std::optional(std::pair{width, height}) : std::nullopt;
        // The first frame's colours are the file's global table; a frame whose DAC differs from
        // it carries its own, and the others none.
        std::optional<zavro::ColorTable> global;
        zavro::GifFrames frames(size, [&global](const zavro::ClipPicture& picture, int centiseconds) {
            const bool first = !global;
            if (first) global = picture.palette;
            const bool ownTable = first || picture.palette != *global;
            zavro_clip_gif_frame(picture.entries.data(), picture.width, picture.height,
                                 ownTable ? picture.palette.data() : nullptr, centiseconds);
        });
        const std::int64_t retraces =
            RunRange(titleKey, static_cast<std::int64_t>(first), static_cast<std::int64_t>(last),
                     [&](std::int64_t place, const zavro::Frame& frame) { frames.AddFrame(place, frame); });
        frames.Complete(retraces);
        return 0;
    } catch (const std::exception& error) {
        return Failed(error.what());
    }
}

// Paints the palette's timeline of retraces `first` to `last`, a scene called `scene` beginning at
// `first`, each cell `scale` x `scale` pixels, and hands its pixels to the worker.
EMSCRIPTEN_KEEPALIVE int zavro_clip_palette_timeline(const char* titleKey, const char* scene, double first, double last,
                                                     int scale) {
    try {
        std::vector<std::array<std::uint8_t, zavro::kDacSize>> dacs;
        const std::int64_t retraces =
            RunRange(titleKey, static_cast<std::int64_t>(first), static_cast<std::int64_t>(last),
                     [&](std::int64_t place, const zavro::Frame& frame) {
                         // A retrace the run skipped shows the DAC before it.
                         while (!dacs.empty() && static_cast<std::int64_t>(dacs.size()) < place) {
                             dacs.push_back(dacs.back());
                         }
                         dacs.push_back(frame.dac);
                     });
        while (!dacs.empty() && static_cast<std::int64_t>(dacs.size()) < retraces) dacs.push_back(dacs.back());
        const std::vector<zavro::TimelineScene> scenes{{scene, 0, true}};
        const zavro::RgbImage picture = zavro::PaintPaletteTimeline(dacs, scenes, scale);
        zavro_clip_picture(picture.pixels.data(), picture.width, picture.height);
        return 0;
    } catch (const std::exception& error) {
        return Failed(error.what());
    }
}

}  // extern "C"
