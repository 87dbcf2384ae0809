#pragma once

// A file written under a temporary name in its target's folder and renamed over the target
// only when it is complete: nobody finds half a file under the target's name, and a write
// that fails leaves the target as it was. A file given up (destroyed without Commit, such as
// while an error unwinds) is removed.
//
// A target that already exists and is not a regular file, such as /dev/null, /dev/stdout or
// a FIFO, is written in place: renaming over it would replace the device, not feed it. A
// symbolic link is followed, so the file it points to is the one replaced, or created when
// it does not exist yet; the link stays a link.
//
// Temporaries left by runs that were killed are removed when the next file of their target is
// begun, with a line saying so (see PartialFiles).

#include <filesystem>
#include <fstream>
#include <ostream>

namespace zavro {

// Removes this process's temporaries of files being written to `target`, for a process that
// ends before its writers could complete or give them up. Throws
// std::filesystem::filesystem_error when one cannot be removed.
void RemoveUnfinished(const std::filesystem::path& target);

// The file an output to `target` replaces: `target` itself, or the file its symbolic links
// lead to, whether that exists yet or not.
std::filesystem::path ReplacedFile(const std::filesystem::path& target);

class OutputFile {
public:
    // Throws std::runtime_error naming `target` when the file cannot be created.
    explicit OutputFile(const std::filesystem::path& target);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Binary; opened at its start, so a writer may seek back to fill in a header.
    std::ostream& Stream() { return out_; }

    // The target as given, for messages.
    const std::filesystem::path& Target() const { return target_; }
    // Where the bytes go until Commit: the temporary, or the target written in place.
    const std::filesystem::path& Written() const { return written_; }

    // Throws std::runtime_error, with the reason, when a write has failed so far.
    void CheckWrites() const;

    // Flushes and closes the file without putting it in place, so that several outputs can all
    // be complete before any of them replaces a file; throws std::runtime_error with the
    // reason on failure. Nothing is written after it.
    void Complete();

    // Completes the file if it is not yet, and renames it into place; throws
    // std::runtime_error with the reason on failure, and the temporary is removed with the
    // object.
    void Commit();

private:
    std::filesystem::path target_;       // as given, for messages
    std::filesystem::path destination_;  // what the temporary replaces: the target, links followed
    std::filesystem::path temporary_;    // empty when the target is written in place
    std::filesystem::path written_;
    std::ofstream out_;
    bool completed_ = false;
    bool committed_ = false;
};

// Throws std::runtime_error, as OutputFile's constructor would, when `target` cannot be
// written, such as in a folder that does not exist or that we may not write to: for an
// output written later in a run, checked at its start. Leaves nothing behind.
void CheckOutputFile(const std::filesystem::path& target);

}  // namespace zavro
