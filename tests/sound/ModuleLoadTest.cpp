// What the kit reads of a module file before it knows the file is one: its first bytes only,
// so a huge file of anything else is refused at once, and a huge module by its size.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sound/ModuleDecoder.h"
#include "sound/SoundKit.h"
#include "sound/SoundState.h"
#include "tests/TestSupport.h"
#include "video/Files.h"

namespace zavro {
namespace {

// 2 << 30 is 2147483648 bytes, the 2048 MiB that the expected message reports against the 128 MiB
// limit.
constexpr std::int64_t kTwoGibibytes = std::int64_t{2} << 30;

// One file, ZAVRO.004, that says it holds `size` bytes: `start` and then zeros. Every byte
// read from it is counted.
class HugeFileFolder final : public DataFolder {
public:
    HugeFileFolder(std::vector<std::uint8_t> start, std::int64_t size) : start_(std::move(start)), size_(size) {}

    // The name is ignored, so every open, including OpenOrCreate, yields the same contents. Each
    // DataFile keeps a reference to this folder, so the folder must outlive it.
    DataFileOpening Open(std::string_view) override {
        return {DataFile(std::make_unique<Contents>(*this)), {}};
    }
    DataFileOpening OpenOrCreate(std::string_view name) override { return Open(name); }

    // Summed over every read of every opened file. The test compares it with the decoder's probe
    // size.
    std::int64_t bytesRead = 0;

private:
    struct Contents final : DataFileContents {
        explicit Contents(HugeFileFolder& folder) : folder_(folder) {}
        std::optional<std::size_t> ReadAt(std::int64_t offset, std::span<std::uint8_t> into) override {
            // Reads no more than the bytes left before size_ and no more than `into` holds. At or
            // past the end the count is 0. For example, size 10, offset 8 and a 4-byte buffer give
            // a count of 2.
            const auto count = static_cast<std::size_t>(
                std::clamp<std::int64_t>(folder_.size_ - offset, 0, static_cast<std::int64_t>(into.size())));
            for (std::size_t i = 0; i < count; ++i) {
                const auto at = static_cast<std::size_t>(offset) + i;
                // Bytes past `start` read as zero, so a 2 GiB file costs no memory.
                into[i] = at < folder_.start_.size() ? folder_.start_[at] : 0;
            }
            folder_.bytesRead += static_cast<std::int64_t>(count);
            return count;
        }
        std::optional<std::int64_t> Size() override { return folder_.size_; }
        HugeFileFolder& folder_;
    };

    std::vector<std::uint8_t> start_;
    std::int64_t size_;
};

// Opens the file through the program's file-number table and passes the raw handle to
// SndLoadModule at offset 0. It then closes every file and returns the status the call wrote.
std::int16_t LoadModuleFrom(const std::string& name) {
    const int number = FreeFileNumber();
    OpenBinaryFileAs(number, name);
    std::int16_t status = 0;
    SndLoadModule(static_cast<std::int16_t>(FileHandle(number)), 0, status, TheSound().ModuleHeader);
    CloseAllFiles();
    return status;
}

// The show's module with its header's channel count changed.
std::vector<std::uint8_t> WithChannelCount(std::vector<std::uint8_t> module, std::uint8_t channels) {
    // Byte 68 is the header's channel count; ModuleStatusesFollowWhatTheFileHolds sets the same
    // byte to 200 as out of range.
    module[68] = channels;
    return module;
}

TEST(ModuleLoad, AFileIsRefusedFromItsFirstBytesOrItsSizeBeforeItIsReadWhole) {
    const std::vector<std::uint8_t> module = testing::ReadGeneratedFile("ZAVRO.004");
    const std::vector<std::uint8_t> text(4096, 'a');
    struct Case {
        const char* what;
        std::vector<std::uint8_t> start;
        std::int64_t size;
        std::int16_t status;
        std::string words;
    };
    const Case cases[] = {
        {"the show's module", module, static_cast<std::int64_t>(module.size()), kModuleLoaded, ""},
        {"2 GiB of text", text, kTwoGibibytes, kModuleTypeUnknown, "ZAVRO.004 is no module of a format we know"},
        {"2 GiB that begin like a module", module, kTwoGibibytes, kModuleOutOfMemory,
         "ZAVRO.004 holds 2048 MiB; a module may hold 128 MiB at most"},
        {"a module header with 200 channels", WithChannelCount(module, 200), static_cast<std::int64_t>(module.size()),
         kModuleTypeUnknown, "ZAVRO.004 is no module of a format we know"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh folder, host and ShowRun, so byte counts and kit state start
        // over.
        HugeFileFolder folder(c.start, c.size);
        HeadlessHost host(folder);
        const ShowRun run(host);
        EXPECT_EQ(LoadModuleFrom("ZAVRO.004"), c.status) << c.what;
        EXPECT_NE(SndFailureDetail().find(c.words), std::string::npos) << c.what << ": " << SndFailureDetail();
        // Only a file larger than kMaxModuleBytes must be refused after at most the probe. Both 2
        // GiB cases fall under this check.
        if (c.size > kMaxModuleBytes) {
            EXPECT_LE(folder.bytesRead, static_cast<std::int64_t>(ModuleDecoder::ProbeSize())) << c.what;
        }
    }
}

}  // namespace
}  // namespace zavro
