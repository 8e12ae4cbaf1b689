#pragma once
#include <cstdint>
#include <string>

// A fault the simulated device injects into its replies.
enum class TSimFaultKind {
    None,
    DropReply,     // the reply is not sent at all
    CorruptCrc,    // the last byte of the reply is inverted
    TruncateReply, // the last packet of the reply is lost (a one-packet reply loses its second half)
    RefuseStatus,  // the status byte says "refused" (0 for radio start commands, 1 elsewhere)
    Unplug,        // the device disappears after AfterPackets USB packets
};

struct TSimFaultPlan {
    TSimFaultKind Kind = TSimFaultKind::None;
    uint32_t FromReply = 1;    // 1-based number of the first affected reply since the plan was set
    uint32_t ReplyCount = 0;   // how many replies are affected; 0 = all from FromReply on
    uint32_t AfterPackets = 0; // Unplug: USB packets (IN and OUT) that still go through

    static const char* KindName(TSimFaultKind kind);
    // "drop", "crc", "truncate", "refuse", "unplug"; false when unknown.
    static bool ParseKind(const std::string& text, TSimFaultKind& kind);
};
