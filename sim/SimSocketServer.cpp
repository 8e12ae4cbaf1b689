/*
 * Serves a TSimDevice over a Unix SOCK_SEQPACKET socket to one client at a time. Listen must come
 * first: it clears the path, refusing anything but a socket nobody answers, then binds and records
 * the file's device and inode so the destructor unlinks only that file. Run polls the listener,
 * accepts a client, and resets the device protocol around each Serve call; Serve turns every
 * datagram into one Answer reply. Clients that connect meanwhile are accepted by
 * RefuseWaitingClient, sent a busy byte, and kept in refused_ until SettleRefused has drained them
 * or seen them leave.
 */
#include "sim/SimSocketServer.h"

#include "link/Crc16.h"
#include "sim/SocketPacketProtocol.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {
// Poll timeout; stop is rechecked at least this often even when no descriptor is ready.
constexpr int kPollMs = 200;
// Refused clients that have not sent their request yet; beyond this the oldest is dropped.
constexpr size_t kMostRefused = 8;

// Names the kind of file found at the path for the refusal message; callers only reach it after
// S_ISSOCK was false.
std::string KindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return "a regular file";
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISLNK(mode))
        return "a symbolic link";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device node";
    return "not a socket";
}

// Rejects an empty path and one that does not fit sun_path with its terminating NUL; on Linux,
// where sun_path is 108 bytes, 107 characters is the longest accepted. The memcpy copies the NUL
// too.
bool FillAddress(const std::string& path, sockaddr_un& address)
{
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// errno of a connection attempt to the socket at `address`; 0 when something accepted it.
int ConnectError(const sockaddr_un& address)
{
    // Non-blocking, so a listener with a full backlog gives EAGAIN instead of stalling the probe;
    // a socket file with no listener gives ECONNREFUSED.
    const int probe = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (probe < 0)
        return errno;
    const int result = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    const int error = result == 0 ? 0 : errno;
    ::close(probe);
    return error;
}
} // namespace

TSimSocketServer::TSimSocketServer(std::shared_ptr<TSimDevice> device, std::string socketPath)
    : device_(std::move(device)), path_(std::move(socketPath))
{
}

// Refused clients still held are closed first; without a listening socket nothing was bound, so no
// unlink is tried.
TSimSocketServer::~TSimSocketServer()
{
    for (const int fd : refused_)
        ::close(fd);
    if (listenFd_ < 0)
        return;
    ::close(listenFd_);
    // Someone may have put another file there since; only our own socket goes.
    if (StillOurSocket())
        ::unlink(path_.c_str());
}

// lstat does not follow links, so a symbolic link placed at the path never matches; only the same
// device and inode recorded by Listen count.
bool TSimSocketServer::StillOurSocket() const
{
    struct stat info {};
    return ::lstat(path_.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_dev == socketDevice_ &&
           info.st_ino == socketInode_;
}

// Succeeds when the path is free or holds a stale socket, which it unlinks. Only ECONNREFUSED from
// the probe counts as stale; success, EAGAIN or EPROTOTYPE mean some program listens there, and
// any other errno is reported as is.
bool TSimSocketServer::MakeRoomForSocket(std::string& error) const
{
    struct stat info {};
    if (::lstat(path_.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return true;
        error = path_ + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISSOCK(info.st_mode)) {
        error = path_ + " is " + KindOf(info.st_mode) + ", not a socket; it is left as it is";
        return false;
    }
    sockaddr_un address{};
    // The result is ignored because Listen has already checked that the path fits.
    FillAddress(path_, address);
    const int connectError = ConnectError(address);
    if (connectError != ECONNREFUSED) {
        error = connectError == 0 || connectError == EAGAIN || connectError == EPROTOTYPE
                    ? "another program is listening on " + path_ + "; it is left as it is"
                    : path_ + ": " + std::strerror(connectError) + "; it is left as it is";
        return false;
    }
    // Nobody listens: the socket of a simulator that did not end cleanly.
    if (::unlink(path_.c_str()) != 0 && errno != ENOENT) {
        error = "cannot remove the stale socket " + path_ + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// On any failure listenFd_ stays -1, so Run returns at once.
bool TSimSocketServer::Listen(std::string& error)
{
    sockaddr_un address{};
    if (!FillAddress(path_, address)) {
        error = "socket path must be 1 to " + std::to_string(sizeof address.sun_path - 1) + " characters";
        return false;
    }
    if (!MakeRoomForSocket(error))
        return false;
    listenFd_ = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) {
        error = std::strerror(errno);
        return false;
    }
    if (::bind(listenFd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd_, 4) != 0) {
        error = path_ + ": " + std::strerror(errno);
        ::close(listenFd_);
        listenFd_ = -1;
        return false;
    }
    // The bound file's identity, compared by StillOurSocket before the destructor unlinks.
    struct stat info {};
    if (::lstat(path_.c_str(), &info) == 0) {
        socketDevice_ = info.st_dev;
        socketInode_ = info.st_ino;
    }
    return true;
}

// Callers index the result by position: the client first when given, then the listener, then
// refused clients. Run passes -1, so there the listener is index 0 and refused clients start at 1;
// in Serve they start at 2.
std::vector<pollfd> TSimSocketServer::PollSet(int client) const
{
    std::vector<pollfd> set;
    if (client >= 0)
        set.push_back({client, POLLIN, 0});
    set.push_back({listenFd_, POLLIN, 0});
    for (const int fd : refused_)
        set.push_back({fd, POLLIN, 0});
    return set;
}

// Poll errors and timeouts simply loop, so stop is rechecked every kPollMs. A client is served to
// its end before the listener is polled here again.
void TSimSocketServer::Run(const std::atomic<bool>& stop)
{
    while (!stop && listenFd_ >= 0) {
        std::vector<pollfd> waiting = PollSet(-1);
        if (::poll(waiting.data(), waiting.size(), kPollMs) <= 0)
            continue;
        SettleRefused(waiting, 1);
        if ((waiting[0].revents & POLLIN) == 0)
            continue;
        const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        device_->ResetProtocol();
        Serve(client, stop);
        ::close(client);
        device_->ResetProtocol(); // nothing the client left half done is kept while idle
    }
}

// Accepted non-blocking so the busy send and later drains never hold up the served client. With
// kMostRefused clients already kept, the oldest is closed: the ninth refused client evicts the
// first.
void TSimSocketServer::RefuseWaitingClient()
{
    const int waiting = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (waiting < 0)
        return;
    const uint8_t busy = SimSocket::kBusy;
    ::send(waiting, &busy, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (refused_.size() == kMostRefused) {
        ::close(refused_.front());
        refused_.erase(refused_.begin());
    }
    refused_.push_back(waiting);
}

// Any event on a refused descriptor, whether request, hang-up or error, settles it: pending
// datagrams are read without waiting, then it is closed and removed from refused_. first is where
// refused entries begin in polled.
void TSimSocketServer::SettleRefused(const std::vector<pollfd>& polled, size_t first)
{
    std::vector<int> settled;
    for (size_t i = first; i < polled.size(); ++i) {
        if (polled[i].revents == 0)
            continue;
        uint8_t request[1 + SimSocket::kMaxPacket + 1];
        while (::recv(polled[i].fd, request, sizeof request, MSG_DONTWAIT) > 0) {
        }
        settled.push_back(polled[i].fd);
    }
    for (const int fd : settled) {
        ::close(fd);
        refused_.erase(std::find(refused_.begin(), refused_.end(), fd));
    }
}

// Returns when the client leaves, recv or send fails, a request kind is unknown, the device is
// unplugged, or stop is set; Run then closes the client.
void TSimSocketServer::Serve(int client, const std::atomic<bool>& stop)
{
    // One byte beyond the largest request, the kind byte plus 64 packet bytes, so an oversized 'W'
    // arrives as 66 bytes and fails Answer's length check instead of being cut to a valid size.
    uint8_t request[1 + SimSocket::kMaxPacket + 1];
    while (!stop) {
        std::vector<pollfd> waiting = PollSet(client);
        const int ready = ::poll(waiting.data(), waiting.size(), kPollMs);
        // A signal interrupting poll is not an error; the loop rechecks stop.
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return;
        // The client first: one that has left makes room for whoever connected since.
        if ((waiting[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            const ssize_t got = ::recv(client, request, sizeof request, 0);
            if (got <= 0)
                return;
            if (!Answer(client, request, static_cast<size_t>(got)) || !device_->IsPlugged())
                return; // an unplugged device ends the connection, as USB removal would
        } else if (!device_->IsPlugged()) {
            return; // unplugged between exchanges: the client learns of it at once
        }
        // Runs before RefuseWaitingClient, so refused_ still lines up with the polled entries from
        // index 2.
        SettleRefused(waiting, 2);
        if ((waiting[1].revents & POLLIN) != 0)
            RefuseWaitingClient();
    }
}

// Open reports whether the device is plugged; Write takes 1 to kMaxPacket payload bytes and
// reports HostWrite's result; Read returns the ok flag followed by the bytes HostRead delivered.
// Unknown kinds return false, which ends the connection without a reply.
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
        // A one-byte or two-byte little-endian count: 'R' 0x00 0x04 asks for 1024 bytes, 'R' 0x10
        // 0x27 asks for 10000 and is capped to 1024, and any other length asks for 0.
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
    // A short send counts as failure and ends the connection.
    return ::send(client, answer, answerLength, MSG_NOSIGNAL) == static_cast<ssize_t>(answerLength);
}
