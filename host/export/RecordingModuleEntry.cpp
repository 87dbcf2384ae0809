// The video-recording module's entry point (see host/recording/VideoRecording.h): a recording encoded with
// FFmpeg, the one thing in the module the program reaches.

#include "host/export/EncodedRecording.h"
#include "host/messages/ProgramMessages.h"
#include "host/recording/VideoRecording.h"

extern "C" __attribute__((visibility("default"))) void zavro_start_video_recording(
    std::string_view programName, const std::filesystem::path& path, std::ostream& messages,
    const zavro::VideoRecording::Capacity& capacity, std::unique_ptr<zavro::VideoRecording>& recording) {
    zavro::SetProgramName(programName);
    recording = std::make_unique<zavro::EncodedRecording>(path, zavro::VideoSettings{}, messages, capacity);
}

static_assert(std::is_same_v<decltype(zavro_start_video_recording), zavro::RecordingModuleEntry>);
