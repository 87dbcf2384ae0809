#include "host/window/director/DirectorReplays.h"

namespace zavro {

int DirectorReplays::Run(const std::function<int(Host&)>& show, Host& host) {
    std::int64_t target = cut_.at;
    for (;;) {
        pacer_.BeginReplay(target);
        audio_.Rewind();
        inbox_.DropKeys();
        inbox_.PushKey(cut_.titleKey);
        const int status = show(host);
        if (inbox_.StopRequested()) return status;
        if (!inbox_.SeekRequested()) inbox_.SleepUntilSeekOrStop();
        const auto seek = inbox_.TakeSeek();
        if (!seek) {
            pacer_.ThrowIfStopping();
            return status;
        }
        target = *seek;
    }
}

}  // namespace zavro
