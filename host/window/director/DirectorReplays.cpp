#include "host/window/director/DirectorReplays.h"

#include <exception>
#include <string>

#include "host/headless/HeadlessHost.h"
#include "host/messages/ProgramMessages.h"
#include "host/window/director/SceneGif.h"

namespace zavro {

int DirectorReplays::Run(const Show& show, Host& host) {
    std::int64_t target = cut_.at;
    for (;;) {
        trail_.Restart();
        pacer_.BeginReplay(target);
        audio_.Rewind();
        inbox_.DropKeys();
        inbox_.PushKey(cut_.titleKey);
        const int status = show(host);
        if (inbox_.StopRequested()) return status;
        // The run stopped for a seek behind it or a scene's GIF, or ended by itself and waits
        // for one of them.
        std::optional<std::int64_t> seek = pacer_.TakeStartAgain();
        if (!seek && !inbox_.SceneGifRequested()) {
            if (!inbox_.SeekRequested()) inbox_.SleepUntilSeekOrStop();
            seek = inbox_.TakeSeek();
        }
        if (const std::optional<SceneGifRequest> gif = inbox_.TakeSceneGif()) {
            if (const std::optional<int> ended = SaveSceneGif(gif->scene, show, host)) return *ended;
            // A seek asked for while the GIF was made goes before the way back.
            seek = inbox_.TakeSeek().value_or(gif->returnTo);
        }
        if (!seek) {
            pacer_.ThrowIfStopping();
            return status;
        }
        target = *seek;
    }
}

std::optional<int> DirectorReplays::SaveSceneGif(const SceneSpan& scene, const Show& show, Host& host) {
    std::optional<SceneGif> gif;
    try {
        gif.emplace(scene);
    } catch (const std::exception& error) {
        Say(error.what());
        return std::nullopt;
    }
    pacer_.BeginUnseenRun(scene.last,
                          [&gif](std::int64_t retrace, const FrameSource& display) { gif->Observe(retrace, display); });
    audio_.Rewind();
    inbox_.DropKeys();
    inbox_.PushKey(cut_.titleKey);
    // The recorder's clock, so that a scene that shows the time of day shows the recorder's.
    startTime_ = kHeadlessStartTime;
    const int status = show(host);
    startTime_ = cut_.startTime;
    // What was not finished is not put in place: the file's temporary goes with it.
    if (inbox_.StopRequested()) return status;
    try {
        gif->Save();
        Say("GIF of " + scene.name + " saved to " + gif->Path().string() + " (" + gif->Summary() + ")");
    } catch (const std::exception& error) {
        Say("the GIF of " + scene.name + " was not saved: " + error.what());
    }
    return std::nullopt;
}

}  // namespace zavro
