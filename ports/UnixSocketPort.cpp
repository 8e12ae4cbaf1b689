/*
 * Carries a port's reads and writes as request and answer packets over a sequenced-packet Unix
 * socket. Open connects only when no socket is held, sends an open request and interprets its
 * single answer. Read and Write each become Exchange calls, which send one packet and wait for one
 * answer packet. A failed send, a hang-up or a receive timeout all go through Lost, which closes
 * the socket and raises removal only if the port was open. A refused open keeps the socket
 * connected with open_ false.
 */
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
    // sun_path must also hold the terminating NUL, so a path whose length equals sizeof sun_path
    // is refused. The memcpy below copies size plus one bytes for that NUL.
    if (path_.size() >= sizeof address.sun_path) {
        Report("The simulator socket path is too long: " + path_);
        return false;
    }
    std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
    fd_ = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd_ < 0)
        return false;
    // Both directions time out after kDefaultTimeoutMs: 5000 ms becomes {5 s, 0 µs}. A timed-out
    // receive returns an error, which Exchange treats as a lost device.
    timeval timeout{kDefaultTimeoutMs / 1000, (kDefaultTimeoutMs % 1000) * 1000};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    // On failure fd_ is reset to -1, so the next Open tries to connect again.
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd_);
        fd_ = -1;
        return false; // no simulator listening: no device present
    }
    return true;
}

namespace {
// Retries a send interrupted by a signal. MSG_NOSIGNAL makes a send on a hung-up socket return an
// error instead of raising SIGPIPE. On a SEQPACKET socket one send is one packet.
ssize_t SendWhole(int fd, const uint8_t* data, size_t length)
{
    ssize_t sent = 0;
    do
        sent = ::send(fd, data, length, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    return sent;
}

// A signal (Ctrl-C in the CLI) must not pass for a lost device: the exchange goes on and
// the caller stops between packets.
ssize_t ReceiveOne(int fd, uint8_t* buffer, size_t capacity, int flags)
{
    ssize_t got = 0;
    do
        got = ::recv(fd, buffer, capacity, flags);
    while (got < 0 && errno == EINTR);
    return got;
}
} // namespace

void TUnixSocketPort::Report(const std::string& text) const
{
    if (reporter_)
        reporter_("Error", text);
}

size_t TUnixSocketPort::AskToOpen(uint8_t* answer, size_t capacity)
{
    // A busy simulator hangs up after its refusal, so the request may find the socket
    // closed while the refusal still waits to be read.
    const uint8_t request = SimSocket::kOpen;
    SendWhole(fd_, &request, 1);
    const ssize_t got = ReceiveOne(fd_, answer, capacity, 0);
    // A receive error and a hang-up both come back as 0, meaning no answer.
    return got > 0 ? static_cast<size_t>(got) : 0;
}

int TUnixSocketPort::Open()
{
    if (fd_ < 0 && !Connect())
        return 0;
    uint8_t answer[2] = {};
    const size_t received = AskToOpen(answer, sizeof answer);
    // A busy reply is recognised by its first byte alone. The socket is closed, yet Open returns
    // 1, so the simulator counts as present while open_ stays false.
    if (received >= 1 && answer[0] == SimSocket::kBusy) {
        Close();
        Report("the simulator at " + path_ + " is busy with another client");
        return 1;
    }
    // Anything other than a two-byte answer packet counts as no simulator.
    if (received != 2 || answer[0] != SimSocket::kAnswer) {
        Close();
        return 0;
    }
    // The second byte is both the verdict and the return value: 1 opens the port, and 0 leaves the
    // socket connected with the port closed.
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
    // open_ is read before Close clears it, so removal is raised only for a port that was open.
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
    // A zero timeout means poll only checks and never waits.
    if (::poll(&waiting, 1, 0) <= 0)
        return;
    uint8_t byte = 0;
    // Readable data together with a zero-byte peek is an orderly hang-up. The peek leaves any
    // pending byte in place.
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
    // A short or failed send counts as a lost device, just as a failed receive does.
    if (SendWhole(fd_, request, length) != static_cast<ssize_t>(length)) {
        Lost();
        return false;
    }
    const ssize_t got = ReceiveOne(fd_, answer, capacity, 0);
    if (got <= 0) { // closed (device unplugged) or the server stopped answering
        Lost();
        return false;
    }
    received = static_cast<size_t>(got);
    return true;
}

void TUnixSocketPort::Purge()
{
    if (fd_ < 0)
        return;
    // The buffer is sized for the largest read answer, so each receive takes one whole stale
    // packet.
    uint8_t stale[2 + SimSocket::kMaxRead];
    for (;;) {
        // Non-blocking receives drop one packet each until none is pending, which shows as got <
        // 0. A zero return means the server hung up.
        const ssize_t got = ReceiveOne(fd_, stale, sizeof stale, MSG_DONTWAIT);
        if (got == 0) { // the server hung up: the device is gone
            Lost();
            return;
        }
        if (got < 0)
            return; // nothing more pending
    }
}

bool TUnixSocketPort::Read(uint8_t* buffer, uint32_t count)
{
    lastRead_ = 0;
    if (!open_)
        return false;
    // The count is capped at kMaxRead and sent little-endian. Up to 255 needs one length byte: for
    // example, 300 sends kRead, 0x2C, 0x01.
    const uint32_t asked = std::min(count, SimSocket::kMaxRead);
    uint8_t request[3] = {SimSocket::kRead, static_cast<uint8_t>(asked & 0xFF), static_cast<uint8_t>(asked >> 8)};
    const size_t requestLength = asked <= 0xFF ? 2 : 3;
    uint8_t answer[2 + SimSocket::kMaxRead] = {};
    size_t received = 0;
    // Asking for zero bytes fails without any exchange. An answer must start with kData and status
    // 1, and its payload follows those two bytes.
    if (asked == 0 || !Exchange(request, requestLength, answer, sizeof answer, received) || received < 2 ||
        answer[0] != SimSocket::kData || answer[1] != 1)
        return false;
    // Bytes beyond the asked count are dropped. A count above kMaxRead therefore always returns
    // false, with lastRead_ holding what did arrive.
    lastRead_ = static_cast<uint32_t>(std::min<size_t>(received - 2, asked));
    std::copy_n(answer + 2, lastRead_, buffer);
    return lastRead_ == count;
}

bool TUnixSocketPort::Write(const uint8_t* buffer, uint32_t count)
{
    lastWritten_ = 0;
    if (!open_)
        return false;
    // Sends at most kMaxPacket bytes per packet behind a kWrite tag, and each packet must be
    // acknowledged with kAnswer, 1 before the next. lastWritten_ counts only acknowledged bytes. A
    // count of 0 sends nothing and returns true.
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
