#pragma once

// What the window's savers share at the end of a run: the work they hand to other threads
// tells no more than whether it is done, so an end that cannot wait long looks every 10 ms
// until all of it is done or its time is up.

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace zavro {

template <typename Work, typename IsDone>
void AwaitAll(const std::vector<std::unique_ptr<Work>>& works, std::chrono::steady_clock::time_point deadline,
              IsDone isDone) {
    constexpr std::chrono::milliseconds kPoll{10};
    const auto allDone = [&] {
        return std::all_of(works.begin(), works.end(),
                           [&](const std::unique_ptr<Work>& work) { return isDone(*work); });
    };
    while (!allDone() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(kPoll);
}

}  // namespace zavro
