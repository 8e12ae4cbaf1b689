#include "sim/SimSocketServer.h"

#include "link/Crc16.h"
#include "sim/SocketPacketProtocol.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {
constexpr int kPollMs = 200;
}

TSimSocketServer::TSimSocketServer(std::shared_ptr<TSimDevice> device, std::string socketPath)
    : device_(std::move(device)), path_(std::move(socketPath))
{
}

TSimSocketServer::~TSimSocketServer()
{
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        ::unlink(path_.c_str());
    }
}

bool TSimSocketServer::Listen(std::string& error)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path_.empty() || path_.size() >= sizeof address.sun_path) {
        error = "socket path must be 1 to " + std::to_string(sizeof address.sun_path - 1) + " characters";
        return false;
    }
    std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
    listenFd_ = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) {
        error = std::strerror(errno);
        return false;
    }
    ::unlink(path_.c_str());
    if (::bind(listenFd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd_, 1) != 0) {
        error = path_ + ": " + std::strerror(errno);
        ::close(listenFd_);
        listenFd_ = -1;
        return false;
    }
    return true;
}

void TSimSocketServer::Run(const std::atomic<bool>& stop)
{
    while (!stop && listenFd_ >= 0) {
        pollfd waiting{listenFd_, POLLIN, 0};
        if (::poll(&waiting, 1, kPollMs) <= 0)
            continue;
        const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        Serve(client, stop);
        ::close(client);
    }
}

void TSimSocketServer::Serve(int client, const std::atomic<bool>& stop)
{
    uint8_t request[1 + SimSocket::kMaxPacket + 1];
    while (!stop) {
        pollfd waiting{client, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, kPollMs);
        if (ready == 0 && !device_->IsPlugged())
            return; // unplugged between exchanges: the client learns of it at once
        if (ready == 0)
            continue;
        if (ready < 0)
            return;
        const ssize_t got = ::recv(client, request, sizeof request, 0);
        if (got <= 0)
            return;
        if (!Answer(client, request, static_cast<size_t>(got)) || !device_->IsPlugged())
            return; // an unplugged device ends the connection, as USB removal would
    }
}

bool TSimSocketServer::Answer(int client, const uint8_t* request, size_t length)
{
    uint8_t answer[2 + SimSocket::kMaxRead] = {};
    size_t answerLength = 2;
    switch (request[0]) {
    case SimSocket::kOpen:
        answer[0] = SimSocket::kAnswer;
        answer[1] = device_->IsPlugged() ? 1 : 0;
        break;
    case SimSocket::kWrite:
        answer[0] = SimSocket::kAnswer;
        answer[1] = (length >= 2 && length <= 1 + SimSocket::kMaxPacket &&
                     device_->HostWrite(request + 1, static_cast<uint32_t>(length - 1)))
                        ? 1
                        : 0;
        break;
    case SimSocket::kRead: {
        answer[0] = SimSocket::kData;
        uint32_t delivered = 0;
        uint32_t count = length == 2 ? request[1] : length == 3 ? Le16(request + 1) : 0u;
        count = std::min(count, SimSocket::kMaxRead);
        answer[1] = device_->HostRead(answer + 2, count, delivered) ? 1 : 0;
        answerLength = 2 + delivered;
        break;
    }
    default:
        return false;
    }
    if (!device_->IsPlugged())
        return false; // no answer: the client sees the connection end, as on USB removal
    return ::send(client, answer, answerLength, MSG_NOSIGNAL) == static_cast<ssize_t>(answerLength);
}
