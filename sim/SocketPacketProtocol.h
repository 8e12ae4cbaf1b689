#pragma once
#include <cstdint>

// Datagrams between TUnixSocketPort and TSimSocketServer (AF_UNIX, SOCK_SEQPACKET). Every
// request gets exactly one answer. An OUT datagram carries one USB packet; an IN transfer
// is answered with all it gathered (the device's packet rule: full packets go on).
//   'O'                      open        -> 'A' devices (0 or 1)
//   'W' bytes (1..64)        OUT packet  -> 'A' ok (1/0)
//   'R' count (1..255)       IN transfer -> 'D' ok (1/0) bytes (0..count)
//   'R' countL countH        IN transfer of up to kMaxRead bytes, same answer
// The server closes the connection once the device is unplugged. It serves one client at
// a time: a client that connects meanwhile gets one 'B' (busy) datagram and is hung up on.
namespace SimSocket {
constexpr uint8_t kOpen = 'O';
constexpr uint8_t kWrite = 'W';
constexpr uint8_t kRead = 'R';
constexpr uint8_t kAnswer = 'A';
constexpr uint8_t kData = 'D';
constexpr uint8_t kBusy = 'B';
constexpr uint32_t kMaxPacket = 64;
constexpr uint32_t kMaxRead = 1024;
} // namespace SimSocket
