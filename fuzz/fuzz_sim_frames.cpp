// Arbitrary OUT transfers into a simulated device of every type, with IN transfers in
// between: the device must not crash or hang, what it keeps for a host (input not yet
// framed, replies not yet read, recorded frames) stays bounded however the host talks,
// and once its protocol state is reset it identifies as it did at the start.
// Input: byte 0 picks the device type; then chunks of [header][bytes], the header's low
// six bits the chunk length (0..63), bit 6 an IN transfer after the chunk, bit 7 a
// protocol reset (a new connection) after it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "link/FakeClock.h"
#include "link/SarvoDevice.h"
#include "ports/SimPort.h"
#include "sim/SimProfiles.h"

namespace {
// Far above any legitimate answer (256 classic pages), far below trouble.
constexpr size_t kMostQueuedPackets = 1 << 13;

const std::vector<std::string>& Types()
{
    static const std::vector<std::string> types = TSimProfiles::DeviceTypes();
    return types;
}

bool Identifies(const std::shared_ptr<TSimDevice>& sim)
{
    TFakeClock clock;
    TSimPort port(sim);
    if (port.Open() != 1)
        return false;
    TSarvoDevice device(clock);
    return device.Connect(&port, SarvoLink::kPanelConfig);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || Types().empty())
        return 0;
    const std::string& type = Types()[data[0] % Types().size()];
    auto profile = TSimProfiles::ForDeviceType(type);
    if (!profile)
        std::abort();
    auto sim = std::make_shared<TSimDevice>(*profile, std::vector<uint8_t>{});
    const bool identifiedAtStart = Identifies(sim);
    sim->ResetProtocol();
    const size_t memorySize = sim->Memory().size();

    uint8_t in[1024];
    for (size_t at = 1; at < size;) {
        const uint8_t header = data[at++];
        const size_t length = std::min<size_t>(header & 0x3F, size - at);
        if (!sim->HostWrite(data + at, static_cast<uint32_t>(length)) && sim->IsPlugged())
            std::abort(); // a plugged device takes every OUT transfer
        at += length;
        if ((header & 0x40) != 0) {
            uint32_t delivered = 0;
            sim->HostRead(in, sizeof in, delivered);
            if (delivered > sizeof in)
                std::abort();
        }
        if ((header & 0x80) != 0)
            sim->ResetProtocol();
        if (sim->QueuedPackets() > kMostQueuedPackets + 1 || !sim->ReceivedFrames().empty() ||
            sim->Memory().size() != memorySize)
            std::abort();
    }
    sim->ResetProtocol();
    if (sim->QueuedPackets() != 0)
        std::abort();
    if (identifiedAtStart && !Identifies(sim))
        std::abort(); // a fresh connection finds the device from the start
    return 0;
}
