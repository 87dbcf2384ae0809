#pragma once

// Encoded packets kept on disk, in the order given, until a muxer can take them: a video's
// pictures wait for the sound's format, which its header needs and which the show chooses
// only at its title screen, and a long wait would otherwise hold every picture in memory.
// The spool lies in the video's folder, so a disk that fills up fails its first write there,
// and it has no name: it goes with the object, or with the process.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "host/export/FfmpegSupport.h"

namespace zavro {

class PacketSpool {
public:
    // In `folder`; `target` names the video in messages. The file is made at the first Add.
    PacketSpool(std::filesystem::path folder, std::string target);
    ~PacketSpool();
    PacketSpool(const PacketSpool&) = delete;
    PacketSpool& operator=(const PacketSpool&) = delete;

    // Keeps the packet's bytes, times and flags; throws std::runtime_error with the system's
    // reason when the write fails.
    void Add(const AVPacket& packet);

    // Hands `take` each packet kept, in order, then empties the spool and frees its space.
    void Replay(const std::function<void(AVPacket& packet)>& take);

private:
    void Open();
    void WriteAll(const void* bytes, std::size_t count);
    bool ReadAll(void* bytes, std::size_t count);
    void Close();
    [[noreturn]] void Fail() const;

    std::filesystem::path folder_;
    std::string target_;
    int file_ = -1;
};

}  // namespace zavro
