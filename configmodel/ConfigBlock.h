#pragma once

#include <type_traits>

#include "configmodel/ConfigBlockBase.h"
#include "configmodel/ConfigRecords.h"

namespace SarvoMap {

// A block whose value is the record T, kept inline. T's bytes are the device bytes.
template <class T>
class TConfigBlock final : public TConfigBlockBase {
  static_assert(std::is_trivially_copyable_v<T> && sizeof(T) == T::kSize,
                "a configuration record must be exactly its device bytes");

 public:
  TConfigBlock() = default;

  T Value;

  // Stores a whole record by the Modified convention.
  // The Modified convention: a different record is copied and marks the block; an
  // equal one leaves both value and flag (an earlier unsaved edit stays marked).
  void StoreRecord(const T& record) {
    if (record == Value) return;
    Value = record;
    Modified = true;
  }

  std::span<std::uint8_t> ValueBytes() override { return {Value.Data(), sizeof(T)}; }
  std::span<const std::uint8_t> ValueBytes() const override { return {Value.Data(), sizeof(T)}; }
};

}  // namespace SarvoMap
