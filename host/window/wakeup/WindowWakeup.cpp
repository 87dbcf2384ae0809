#include "host/window/wakeup/WindowWakeup.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace zavro {

WindowWakeup::WindowWakeup() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (fd_ < 0) throw std::runtime_error(std::string("cannot set up the window's wake-ups: ") + std::strerror(errno));
}

WindowWakeup::~WindowWakeup() { ::close(fd_); }

void WindowWakeup::Wake() const noexcept {
    // The counter only saturates after 2^64 - 2 wake-ups nobody waited for; a failed write
    // leaves it set all the same.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(fd_, &one, sizeof one);
}

void WindowWakeup::Wait(int displayFd, std::chrono::milliseconds timeout) const {
    std::array<pollfd, 2> watched{{{fd_, POLLIN, 0}, {displayFd, POLLIN, 0}}};
    // poll skips a negative descriptor; an interrupted wait only returns early, which the
    // window's loop takes as any other wake-up.
    if (::poll(watched.data(), watched.size(), static_cast<int>(timeout.count())) <= 0) return;
    if ((watched[0].revents & POLLIN) == 0) return;
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t read = ::read(fd_, &count, sizeof count);
}

}  // namespace zavro
