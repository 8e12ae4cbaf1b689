#pragma once

#include <cstdint>

#include "link/ProgressGauge.h"
#include "link/SarvoTable.h"

namespace SarvoMap {

// What the memory image needs of a device for its transfers: the link's open flag,
// block reads and writes, what a read costs, and the progress bar bound to the link.
class TBlockDevice {
 public:
  virtual ~TBlockDevice() = default;
  virtual bool IsLinkOpen() const = 0;
  virtual bool ReadBlock(TSarvoTable& block) = 0;
  virtual bool WriteBlock(const TSarvoTable& block) = 0;
  // The waits the device's protocol mandates for a block read of `size` bytes at `start`.
  virtual std::uint32_t ReadWaitMs(std::int32_t start, std::int32_t size) const = 0;
  virtual const TProgressGauge& Gauge() const = 0;
};

}  // namespace SarvoMap
