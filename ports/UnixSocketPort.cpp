#include "ports/UnixSocketPort.h"

#include "sim/SocketPacketProtocol.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

TUnixSocketPort::TUnixSocketPort(std::string socketPath, TErrorReporter reporter)
    : path_(std::move(socketPath)), reporter_(std::move(reporter))
{
}

TUnixSocketPort::~TUnixSocketPort()
{
    Close();
}

bool TUnixSocketPort::Connect()
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path_.size() >= sizeof address.sun_path) {
        if (reporter_)
            reporter_("Error", "The simulator socket path is too long: " + path_);
        return false;
    }
    std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
    fd_ = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd_ < 0)
        return false;
    timeval timeout{kDefaultTimeoutMs / 1000, (kDefaultTimeoutMs % 1000) * 1000};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd_);
        fd_ = -1;
        return false; // no simulator listening: no device present
    }
    return true;
}

int TUnixSocketPort::Open()
{
    if (fd_ < 0 && !Connect())
        return 0;
    const uint8_t request = SimSocket::kOpen;
    uint8_t answer[2] = {};
    size_t received = 0;
    if (!Exchange(&request, 1, answer, sizeof answer, received) || received != 2 || answer[0] != SimSocket::kAnswer)
        return 0;
    open_ = answer[1] == 1;
    if (open_)
        ArmRemoval();
    return answer[1];
}

void TUnixSocketPort::Close()
{
    open_ = false;
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

void TUnixSocketPort::Lost()
{
    const bool wasOpen = open_;
    Close();
    if (wasOpen)
        RaiseRemoval();
}

void TUnixSocketPort::PollEvents()
{
    if (fd_ < 0 || !open_)
        return;
    // Every request gets its answer before the exchange returns, so between exchanges the
    // socket turns readable only when the server has closed it.
    pollfd waiting{fd_, POLLIN, 0};
    if (::poll(&waiting, 1, 0) <= 0)
        return;
    uint8_t byte = 0;
    const bool hungUp = (waiting.revents & (POLLHUP | POLLERR)) != 0 ||
                        ::recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
    if (hungUp)
        Lost();
}

bool TUnixSocketPort::Exchange(const uint8_t* request, size_t length, uint8_t* answer, size_t capacity,
                               size_t& received)
{
    received = 0;
    if (fd_ < 0)
        return false;
    if (::send(fd_, request, length, MSG_NOSIGNAL) != static_cast<ssize_t>(length)) {
        Lost();
        return false;
    }
    const ssize_t got = ::recv(fd_, answer, capacity, 0);
    if (got <= 0) { // closed (device unplugged) or the server stopped answering
        Lost();
        return false;
    }
    received = static_cast<size_t>(got);
    return true;
}

bool TUnixSocketPort::Read(uint8_t* buffer, uint32_t count)
{
    lastRead_ = 0;
    if (!open_)
        return false;
    const uint32_t asked = std::min(count, SimSocket::kMaxRead);
    uint8_t request[3] = {SimSocket::kRead, static_cast<uint8_t>(asked & 0xFF), static_cast<uint8_t>(asked >> 8)};
    const size_t requestLength = asked <= 0xFF ? 2 : 3;
    uint8_t answer[2 + SimSocket::kMaxRead] = {};
    size_t received = 0;
    if (asked == 0 || !Exchange(request, requestLength, answer, sizeof answer, received) || received < 2 ||
        answer[0] != SimSocket::kData || answer[1] != 1)
        return false;
    lastRead_ = static_cast<uint32_t>(std::min<size_t>(received - 2, asked));
    std::copy_n(answer + 2, lastRead_, buffer);
    return lastRead_ == count;
}

bool TUnixSocketPort::Write(const uint8_t* buffer, uint32_t count)
{
    lastWritten_ = 0;
    if (!open_)
        return false;
    for (uint32_t at = 0; at < count; at += SimSocket::kMaxPacket) {
        const uint32_t chunk = std::min(SimSocket::kMaxPacket, count - at);
        uint8_t request[1 + SimSocket::kMaxPacket];
        request[0] = SimSocket::kWrite;
        std::copy_n(buffer + at, chunk, request + 1);
        uint8_t answer[2] = {};
        size_t received = 0;
        if (!Exchange(request, 1 + chunk, answer, sizeof answer, received) || received != 2 ||
            answer[0] != SimSocket::kAnswer || answer[1] != 1)
            return false;
        lastWritten_ += chunk;
    }
    return true;
}
