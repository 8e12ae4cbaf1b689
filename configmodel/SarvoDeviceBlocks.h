/*
 * Adapts the link's device object to the block device interface by forwarding each call unchanged.
 * It holds a reference, so the device object must outlive this adapter.
 */
#pragma once

#include "configmodel/BlockDevice.h"
#include "link/SarvoDevice.h"

namespace SarvoMap {

// The device object of the link seen as a block device.
class TSarvoDeviceBlocks final : public TBlockDevice {
 public:
  explicit TSarvoDeviceBlocks(TSarvoDevice& device) : Device_(device) {}
  bool IsLinkOpen() const override { return Device_.IsPortOpen(); }
  bool ReadBlock(TSarvoTable& block) override { return Device_.ReadBlock(block); }
  bool WriteBlock(const TSarvoTable& block) override { return Device_.WriteBlock(block); }
  std::uint32_t ReadWaitMs(std::int32_t start, std::int32_t size) const override {
    return Device_.BlockReadWaitMs(start, size);
  }
  const TProgressGauge& Gauge() const override { return Device_.ProgressGauge(); }

 private:
  TSarvoDevice& Device_;
};

}  // namespace SarvoMap
