// Firmware files: the whole file as it would be read. Whatever the bytes, parsing ends
// with an image whose chunks lie inside it, or with a reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "link/FirmwareImage.h"
#include "link/FirmwarePlan.h"
#include "link/LinkType.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto image = TFirmwareImage::Parse(std::vector<std::uint8_t>(data, data + size), error);
  if (!image) {
    if (error.empty()) std::abort();
    return 0;
  }
  for (const auto& chunk : image->Chunks())
    if (chunk.Offset > image->Size() || chunk.Size > image->Size() - chunk.Offset) std::abort();
  (void)image->Descriptor();
  for (int link : {SarvoLink::kPanelFirmware, SarvoLink::kModule})
    for (std::uint8_t subMode = 0; subMode < 3; ++subMode)
      for (bool extended : {false, true}) {
        const TFirmwarePlan plan = TFirmwarePlan::For(image->Size(), link, subMode, extended);
        if (plan.Ok() && plan.Route != TFirmwarePlan::TRoute::WordBankPages &&
            plan.Route != TFirmwarePlan::TRoute::ExtendedPackets &&
            uint64_t{plan.Packets} * plan.PacketSize + 10 != image->Size())
          std::abort();
      }
  return 0;
}
