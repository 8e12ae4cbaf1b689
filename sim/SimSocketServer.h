#pragma once
#include "sim/SimDevice.h"

#include <sys/types.h>

#include <poll.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

// Serves one simulated device over an AF_UNIX SOCK_SEQPACKET socket, one client at a
// time (see SocketPacketProtocol.h). The device keeps its memory and radio network across
// connections; every connection starts it from a clean protocol state, so a client that
// was killed half-way through a transfer leaves nothing behind for the next one.
class TSimSocketServer {
public:
    TSimSocketServer(std::shared_ptr<TSimDevice> device, std::string socketPath);
    ~TSimSocketServer();
    TSimSocketServer(const TSimSocketServer&) = delete;
    TSimSocketServer& operator=(const TSimSocketServer&) = delete;

    // Creates the socket; false with `error` set on failure. Only a stale socket at the
    // path (one nobody listens on) is replaced: a live socket, a regular file, a folder
    // or anything else there is refused and left as it is.
    bool Listen(std::string& error);
    // Serves until `stop` becomes true (checked several times a second).
    void Run(const std::atomic<bool>& stop);

private:
    bool MakeRoomForSocket(std::string& error) const;
    void Serve(int client, const std::atomic<bool>& stop);
    // Tells a client that connects while another one is served that the device is taken.
    void RefuseWaitingClient();
    // A refused client is hung up on once its open request has been read (or it left):
    // closing on a request not yet read would reset the connection and lose the refusal.
    void SettleRefused(const std::vector<pollfd>& polled, size_t first);
    std::vector<pollfd> PollSet(int client) const;
    bool Answer(int client, const uint8_t* request, size_t length);
    bool StillOurSocket() const;

    std::shared_ptr<TSimDevice> device_;
    std::string path_;
    int listenFd_ = -1;
    std::vector<int> refused_;
    dev_t socketDevice_ = 0;
    ino_t socketInode_ = 0;
};
