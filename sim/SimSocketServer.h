#pragma once
#include "sim/SimDevice.h"

#include <atomic>
#include <memory>
#include <string>

// Serves one simulated device over an AF_UNIX SOCK_SEQPACKET socket, one client at a
// time (see SocketPacketProtocol.h). The device keeps its state across connections.
class TSimSocketServer {
public:
    TSimSocketServer(std::shared_ptr<TSimDevice> device, std::string socketPath);
    ~TSimSocketServer();
    TSimSocketServer(const TSimSocketServer&) = delete;
    TSimSocketServer& operator=(const TSimSocketServer&) = delete;

    // Creates the socket (replacing a stale one); false with `error` set on failure.
    bool Listen(std::string& error);
    // Serves until `stop` becomes true (checked several times a second).
    void Run(const std::atomic<bool>& stop);

private:
    void Serve(int client, const std::atomic<bool>& stop);
    bool Answer(int client, const uint8_t* request, size_t length);

    std::shared_ptr<TSimDevice> device_;
    std::string path_;
    int listenFd_ = -1;
};
