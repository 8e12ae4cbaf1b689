#pragma once
#include <cstdint>

// Datagrams between TUnixSocketPort and TSimSocketServer (AF_UNIX, SOCK_SEQPACKET). Every
// request gets exactly one answer; one datagram carries one USB packet.
//   'O'                      open        -> 'A' devices (0 or 1)
//   'W' bytes (1..64)        OUT packet  -> 'A' ok (1/0)
//   'R' count (1..64)        IN transfer -> 'D' ok (1/0) bytes (0..count)
// The server closes the connection once the device is unplugged.
namespace SimSocket {
constexpr uint8_t kOpen = 'O';
constexpr uint8_t kWrite = 'W';
constexpr uint8_t kRead = 'R';
constexpr uint8_t kAnswer = 'A';
constexpr uint8_t kData = 'D';
constexpr uint32_t kMaxPacket = 64;
} // namespace SimSocket
