#pragma once

// A video being recorded while the show plays, as the window sees it: the show's thread hands
// over pictures and sound, and the recording encodes them on a thread of its own, so the show
// never waits for it. What does not fit in its queue while the encoder is behind is left out.
//
// The encoder is FFmpeg, whose libraries take longer to load than the window takes to show
// its first picture. So the window knows recordings only through this interface, and the
// encoding lives in a module of its own, loaded at the first recording (host/window/RecordingModule.h).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <span>
#include <string_view>

#include "port/AudioOutput.h"
#include "port/FrameSource.h"

namespace zavro {

class VideoRecording {
public:
    // What the queue holds at most: pictures (each a Frame, some 70 kB, all made at the start)
    // and blocks of sound; and how far, in retraces, a new picture may lie ahead of the oldest
    // one waiting. The encoder codes every retrace between two pictures all the same, as a
    // repeat, so while it is behind, pictures are left out before the sound, which costs it
    // next to nothing, has to be. An encoder slower than the show on the whole falls ever
    // further behind, whatever is left out, and the file's end waits for it.
    struct Capacity {
        std::size_t frames = 0;
        std::size_t soundBlocks = 0;
        std::int64_t lagRetraces = 70;
    };
    // A second of changing pictures, and the sound of four seconds rendered a retrace at a
    // time: sound is left out only when the pictures are far behind.
    static constexpr Capacity kDefaultCapacity{70, 280, 70};

    // Ends the recording, if nobody did, and waits until the file is complete or gone.
    virtual ~VideoRecording() = default;

    virtual const std::filesystem::path& Path() const = 0;

    // From one thread, the show's. The picture `display` shows from retrace `index` of the
    // video on (see VideoWriter::AddFrame), and the sound from sample `firstFrame` of the video
    // on. Returns false when it was left out: the queue is full, or the recording has ended.
    virtual bool AddFrame(std::int64_t index, const FrameSource& display) = 0;
    virtual bool AddSound(const AudioFormat& format, std::int64_t firstFrame,
                          std::span<const std::int16_t> samples) = 0;

    // From any thread, once: the video ends after retrace `lastIndex` (the last picture shown
    // until then). The encoder's thread encodes what is queued and completes the file; nothing
    // is taken after this.
    virtual void End(std::int64_t lastIndex) = 0;

    // From any thread, after End, for an end that cannot wait for the encoder to catch up: the
    // encoder's thread encodes nothing more of what is still queued (but its first picture,
    // when it has none yet) and completes the file with what it has, which then ends after its
    // last picture encoded. The line that says the
    // file saved says how long it is and what was left unencoded.
    virtual void Hurry() = 0;

    // Whether the encoder's thread is done: the file is complete, or the recording failed.
    virtual bool Stopped() const = 0;
};

// Starts a recording into `path` at the video's default size, saying on `messages` where the
// file went, or why there is none; throws when no recording can be started at all.
using StartVideoRecording = std::function<std::unique_ptr<VideoRecording>(
    const std::filesystem::path& path, std::ostream& messages, VideoRecording::Capacity capacity)>;

// The recording module's one entry point, `zavro_start_video_recording`, which the window
// looks up once it has loaded the module (host/window/RecordingModule.h). The module keeps
// its own copy of what it links, so it is told the name the program speaks under.
using RecordingModuleEntry = void(std::string_view programName, const std::filesystem::path& path,
                                  std::ostream& messages, const VideoRecording::Capacity& capacity,
                                  std::unique_ptr<VideoRecording>& recording);

}  // namespace zavro
