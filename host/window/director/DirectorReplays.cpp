#include "host/window/director/DirectorReplays.h"

namespace zavro {

int DirectorReplays::Run(const std::function<int(Host&)>& show, Host& host) {
    std::int64_t target = cut_.at;
    for (;;) {
        trail_.Restart();
        pacer_.BeginReplay(target);
        audio_.Rewind();
        inbox_.DropKeys();
        inbox_.PushKey(cut_.titleKey);
        const int status = show(host);
        if (inbox_.StopRequested()) return status;
        // The run stopped for a seek behind it, or ended by itself and waits for one.
        std::optional<std::int64_t> seek = pacer_.TakeStartAgain();
        if (!seek) {
            if (!inbox_.SeekRequested()) inbox_.SleepUntilSeekOrStop();
            seek = inbox_.TakeSeek();
        }
        if (!seek) {
            pacer_.ThrowIfStopping();
            return status;
        }
        target = *seek;
    }
}

}  // namespace zavro
