#include "host/desktop/StopSignals.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace zavro {
namespace {

// Where the handler writes; -1 while no StopSignals lives. Lock-free, so a handler may read it.
std::atomic<int> wakeFd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

// What the destructor writes to end the watcher; no signal has number 0.
constexpr char kEndWatch = 0;

void PassOn(int signal) {
    const int savedErrno = errno;
    const char byte = static_cast<char>(signal);
    // The pipe does not block: with it full, signals enough are on their way already.
    [[maybe_unused]] const ssize_t written = ::write(wakeFd.load(), &byte, 1);
    errno = savedErrno;
}

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what + ": " + std::strerror(errno)); }

}  // namespace

StopSignals::StopSignals(std::function<void()> onStop) : onStop_(std::move(onStop)) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) Fail("cannot watch for stop signals");
    wakeRead_ = fds[0];
    wakeWrite_ = fds[1];
    int expected = -1;
    if (::fcntl(wakeWrite_, F_SETFL, O_NONBLOCK) != 0 || !wakeFd.compare_exchange_strong(expected, wakeWrite_)) {
        const bool another = expected != -1;
        ::close(wakeRead_);
        ::close(wakeWrite_);
        if (another) throw std::logic_error("stop signals are caught twice");
        Fail("cannot watch for stop signals");
    }
    try {
        watcher_ = std::thread([this] { Watch(); });
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            if (::sigaction(kSignals[i], nullptr, &previous_[i]) != 0) Fail("cannot read what a signal does");
            if ((previous_[i].sa_flags & SA_SIGINFO) == 0 && previous_[i].sa_handler == SIG_IGN) continue;
            struct sigaction action {};
            action.sa_handler = PassOn;
            sigemptyset(&action.sa_mask);
            // The interrupted thread carries on with what it was doing: reads of data files
            // must not fail because a signal came.
            action.sa_flags = SA_RESTART;
            if (::sigaction(kSignals[i], &action, nullptr) != 0) Fail("cannot catch a stop signal");
            caught_[i] = true;
        }
    } catch (...) {
        Release();
        throw;
    }
}

StopSignals::~StopSignals() { Release(); }

void StopSignals::Release() {
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        if (caught_[i]) ::sigaction(kSignals[i], &previous_[i], nullptr);
        caught_[i] = false;
    }
    if (watcher_.joinable()) {
        ending_.store(true);
        // When the pipe is full, the byte is not needed: the watcher has reading to do and
        // sees the end after it.
        while (::write(wakeWrite_, &kEndWatch, 1) < 0 && errno == EINTR) {
        }
        watcher_.join();
    }
    wakeFd.store(-1);
    ::close(wakeRead_);
    ::close(wakeWrite_);
}

void StopSignals::Watch() const {
    for (;;) {
        char byte = kEndWatch;
        const ssize_t count = ::read(wakeRead_, &byte, 1);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0 || byte == kEndWatch || ending_.load()) return;
        onStop_();
    }
}

std::thread StartThreadWithoutStopSignals(std::function<void()> body) {
    sigset_t stopSignals;
    sigset_t previous;
    sigemptyset(&stopSignals);
    for (const int signal : StopSignals::kSignals) sigaddset(&stopSignals, signal);
    // A new thread starts with its maker's mask.
    pthread_sigmask(SIG_BLOCK, &stopSignals, &previous);
    try {
        std::thread thread(std::move(body));
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        return thread;
    } catch (...) {
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        throw;
    }
}

}  // namespace zavro
