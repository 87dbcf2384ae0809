#pragma once

// What every writer of an animated clip (GIF, WebP, APNG) does with the frames of a run.

#include <cstdint>
#include <string>

#include "port/Frame.h"

namespace zavro {

class ClipWriter {
public:
    virtual ~ClipWriter() = default;

    // The frame of retrace `index` of the clip, counted from the clip's start; indices grow,
    // and a retrace skipped shows the picture before it again.
    virtual void AddFrame(std::int64_t index, const Frame& frame) = 0;

    // Ends the clip after `retraces` retraces, the last picture shown up to there, and completes
    // the file without putting it in place; throws std::runtime_error with the reason when it
    // cannot, or when there was no frame.
    virtual void Complete(std::int64_t retraces) = 0;
    // Puts the completed file in place.
    virtual void Commit() = 0;

    // What the file holds, in a few words for the user, once complete.
    virtual std::string Summary() const = 0;
};

}  // namespace zavro
