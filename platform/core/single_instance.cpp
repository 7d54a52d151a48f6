#include "platform/core/single_instance.h"

#include "platform/core/engine.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace zb {
namespace {

constexpr const char* kRaiseRequest = "raise\n";

bool fillAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false; // too long for a socket address: no focusing, the lock still guards
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Asks the copy listening at `path` to come to the front; true when it took the request.
bool askToRaise(const std::string& path) {
    sockaddr_un address{};
    if (!fillAddress(path, address))
        return false;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool sent = false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        std::size_t length = std::strlen(kRaiseRequest);
        sent = ::send(fd, kRaiseRequest, length, MSG_NOSIGNAL) == ssize_t(length);
    }
    ::close(fd);
    return sent;
}

} // namespace

SingleInstance::~SingleInstance() {
    release();
}

SingleInstance::Outcome SingleInstance::acquire(const std::string& folder) {
    release();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    lockFd_ = ::open((folder + "/zembro.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd_ < 0)
        return outcome_ = Outcome::Unguarded;
    socketPath_ = folder + "/zembro.sock";
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        bool taken = errno == EWOULDBLOCK;
        ::close(lockFd_);
        lockFd_ = -1;
        if (!taken)
            return outcome_ = Outcome::Unguarded;
        notified_ = askToRaise(socketPath_);
        return outcome_ = Outcome::AlreadyRunning;
    }

    // The lock is ours, so a socket file left here belongs to a copy that has ended.
    sockaddr_un address{};
    if (fillAddress(socketPath_, address)) {
        ::unlink(socketPath_.c_str());
        listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        // Only this user may talk to it: the folder is the user's own, the socket file is 0600.
        mode_t old = ::umask(0077);
        bool bound = listenFd_ >= 0 &&
                     ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     ::listen(listenFd_, 4) == 0;
        ::umask(old);
        if (!bound && listenFd_ >= 0) {
            ::close(listenFd_);
            listenFd_ = -1;
        }
    }
    return outcome_ = Outcome::First;
}

void SingleInstance::input(Engine& engine) {
    constexpr double kPollSeconds = 0.2;
    double now = engine.time().realTime;
    if (now < nextPoll_)
        return;
    nextPoll_ = now + kPollSeconds;
    poll();
}

void SingleInstance::poll() {
    if (listenFd_ < 0)
        return;
    for (;;) {
        int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (client < 0)
            return;
        char buffer[16] = {};
        // The later copy writes its request before it closes, so a short wait is enough to read it.
        timeval wait{0, 100000};
        ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        int flags = ::fcntl(client, F_GETFL);
        ::fcntl(client, F_SETFL, flags & ~O_NONBLOCK);
        ssize_t n = ::recv(client, buffer, sizeof buffer - 1, 0);
        ::close(client);
        if (n > 0 && std::strncmp(buffer, kRaiseRequest, std::strlen(kRaiseRequest)) == 0 && onRaise_)
            onRaise_();
    }
}

void SingleInstance::release() {
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        ::unlink(socketPath_.c_str());
    }
    if (lockFd_ >= 0) {
        ::close(lockFd_); // closing drops the lock
        lockFd_ = -1;
    }
    outcome_ = Outcome::Unguarded;
    notified_ = false;
}

} // namespace zb
