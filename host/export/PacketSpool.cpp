/*
 * Spools AVPackets to an unnamed temporary file, each as a fixed header followed by the packet's
 * bytes, and replays them in the same order. Add opens the file on first use. Replay rewinds,
 * reads record by record into one reused packet, and closes the file, so its space is freed and a
 * later Add starts a new spool. Every system failure becomes a std::runtime_error that names the
 * target.
 */
#include "host/export/PacketSpool.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace zavro {
namespace {

// What a packet keeps besides its bytes.
struct PacketHeader {
    std::int64_t pts = 0;
    std::int64_t dts = 0;
    std::int64_t duration = 0;
    std::int32_t flags = 0;
    std::int32_t size = 0;
};

}  // namespace

PacketSpool::PacketSpool(std::filesystem::path folder, std::string target)
    : folder_(std::move(folder)), target_(std::move(target)) {
    // An empty folder means the working directory.
    if (folder_.empty()) folder_ = ".";
}

PacketSpool::~PacketSpool() { Close(); }

void PacketSpool::Fail() const { throw std::runtime_error("cannot write " + target_ + ": " + std::strerror(errno)); }

void PacketSpool::Open() {
    std::string name = (folder_ / ".zavro-spool-XXXXXX").string();
    // mkostemp replaces the XXXXXX in place, so name holds the real path that unlink then removes.
    file_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (file_ < 0) Fail();
    // Unnamed at once: nothing is left behind, whatever ends the run.
    ::unlink(name.c_str());
}

void PacketSpool::Close() {
    if (file_ >= 0) ::close(file_);
    file_ = -1;
}

void PacketSpool::WriteAll(const void* bytes, std::size_t count) {
    const auto* at = static_cast<const char*>(bytes);
    while (count > 0) {
        const ssize_t written = ::write(file_, at, count);
        if (written < 0 && errno == EINTR) continue;
        // A write of zero bytes also counts as a failure, so the loop cannot spin without
        // progress.
        if (written <= 0) Fail();
        at += written;
        count -= static_cast<std::size_t>(written);
    }
}

bool PacketSpool::ReadAll(void* bytes, std::size_t count) {
    auto* at = static_cast<char*>(bytes);
    while (count > 0) {
        const ssize_t read = ::read(file_, at, count);
        if (read < 0 && errno == EINTR) continue;
        if (read < 0)
            throw std::runtime_error("cannot read back the pictures of " + target_ + ": " + std::strerror(errno));
        // End of file: at a header boundary it ends Replay, while inside a packet's bytes Replay
        // reports it as an error.
        if (read == 0) return false;
        at += read;
        count -= static_cast<std::size_t>(read);
    }
    return true;
}

void PacketSpool::Add(const AVPacket& packet) {
    if (file_ < 0) Open();
    const PacketHeader header{packet.pts, packet.dts, packet.duration, packet.flags, packet.size};
    WriteAll(&header, sizeof header);
    WriteAll(packet.data, static_cast<std::size_t>(packet.size));
}

void PacketSpool::Replay(const std::function<void(AVPacket& packet)>& take) {
    if (file_ < 0) return;
    // After the writes the file offset is at the end, so reading must start again from the first
    // record.
    if (::lseek(file_, 0, SEEK_SET) < 0) Fail();
    ffmpeg::PacketPtr packet = ffmpeg::NewPacket();
    for (PacketHeader header; ReadAll(&header, sizeof header);) {
        // The packet is unreferenced after `take` returns, so `take` must copy or reference
        // whatever it keeps.
        ffmpeg::Check(av_new_packet(packet.get(), header.size), "cannot write " + target_);
        if (!ReadAll(packet->data, static_cast<std::size_t>(header.size))) {
            throw std::runtime_error("cannot read back the pictures of " + target_ + ": the spool ends early");
        }
        packet->pts = header.pts;
        packet->dts = header.dts;
        packet->duration = header.duration;
        packet->flags = header.flags;
        take(*packet);
        av_packet_unref(packet.get());
    }
    // Closing the unlinked file releases its disk space.
    Close();
}

}  // namespace zavro
