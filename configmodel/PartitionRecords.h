#pragma once

#include "configmodel/ByteRecord.h"

namespace SarvoMap {

// Partition records come in a 16-partition form (2-byte masks) and a 48-partition
// form (6-byte masks); bit p of a mask stands for partition p + 1.
template <std::size_t Partitions>
struct TPartitionCount {
  static constexpr std::size_t kPartitions = Partitions;
  static constexpr std::size_t kMaskBytes = Partitions / 8;
};

// N name-index bytes, then N custom names of 8 bytes (ANSI, space padded).
template <std::size_t P>
struct TPartitionNamesT : TByteRecord<9 * P>, TPartitionCount<P> {
  static constexpr std::size_t kNameLength = 8;
  std::uint8_t NameIndex(std::size_t p) const { return this->U8(p); }
  void SetNameIndex(std::size_t p, std::uint8_t v) { this->SetU8(p, v); }
  std::span<std::uint8_t> CustomName(std::size_t p) { return this->Span(P + kNameLength * p, kNameLength); }
  std::span<const std::uint8_t> CustomName(std::size_t p) const {
    return this->Span(P + kNameLength * p, kNameLength);
  }
};
struct TPartitionNames : TPartitionNamesT<16> {};
struct TPartitionNames48 : TPartitionNamesT<48> {};

// Per partition p: byte 2p day threshold, byte 2p + 1 night threshold.
template <std::size_t P>
struct TDayNightThresholdT : TByteRecord<2 * P>, TPartitionCount<P> {
  std::uint8_t Day(std::size_t p) const { return this->U8(2 * p); }
  std::uint8_t Night(std::size_t p) const { return this->U8(2 * p + 1); }
  void SetDay(std::size_t p, std::uint8_t v) { this->SetU8(2 * p, v); }
  void SetNight(std::size_t p, std::uint8_t v) { this->SetU8(2 * p + 1, v); }
};
struct TDayNightThreshold : TDayNightThresholdT<16> {};
struct TDayNightThreshold48 : TDayNightThresholdT<48> {};

// N entry delays, then N exit delays, in seconds.
template <std::size_t P>
struct TPartitionDelaysT : TByteRecord<2 * P>, TPartitionCount<P> {
  std::uint8_t EntryDelay(std::size_t p) const { return this->U8(p); }
  std::uint8_t ExitDelay(std::size_t p) const { return this->U8(P + p); }
  void SetEntryDelay(std::size_t p, std::uint8_t v) { this->SetU8(p, v); }
  void SetExitDelay(std::size_t p, std::uint8_t v) { this->SetU8(P + p, v); }
};
struct TPartitionDelays : TPartitionDelaysT<16> {};
struct TPartitionDelays48 : TPartitionDelaysT<48> {};

// An enable mask, then one group mask per partition. The 16-partition record keeps
// two spare bytes at its end.
template <std::size_t P, std::size_t Size>
struct TPassageZoneT : TByteRecord<Size>, TPartitionCount<P> {
  static constexpr std::size_t M = P / 8;
  std::span<std::uint8_t> EnableMask() { return this->Span(0, M); }
  std::span<const std::uint8_t> EnableMask() const { return this->Span(0, M); }
  std::span<std::uint8_t> GroupMask(std::size_t p) { return this->Span(M + M * p, M); }
  std::span<const std::uint8_t> GroupMask(std::size_t p) const { return this->Span(M + M * p, M); }
};
struct TPassageZone : TPassageZoneT<16, 36> {};
struct TPassageZone48 : TPassageZoneT<48, 294> {};

// 16-bit number of days, then the partition mask.
template <std::size_t P>
struct TTableAvtoInactiveT : TByteRecord<2 + P / 8>, TPartitionCount<P> {
  std::uint16_t Days() const { return this->U16(0); }
  void SetDays(std::uint16_t v) { this->SetU16(0, v); }
  std::span<std::uint8_t> Mask() { return this->Span(2, P / 8); }
  std::span<const std::uint8_t> Mask() const { return this->Span(2, P / 8); }
};
struct TTableAvtoInactive : TTableAvtoInactiveT<16> {};
struct TTableAvtoInactive48 : TTableAvtoInactiveT<48> {};

// Partition mask, then the outputs byte shared by all partitions (bit 0 "ОК 1",
// bit 1 "ОК 2", bits 2-4 "Реле 1".."Реле 3"). The 16-partition record has a spare byte.
template <std::size_t P, std::size_t Size>
struct TMaskAndOutputsT : TByteRecord<Size>, TPartitionCount<P> {
  std::span<std::uint8_t> Mask() { return this->Span(0, P / 8); }
  std::span<const std::uint8_t> Mask() const { return this->Span(0, P / 8); }
  std::uint8_t Outputs() const { return this->U8(P / 8); }
  void SetOutputs(std::uint8_t v) { this->SetU8(P / 8, v); }
};
struct TPartialArming : TMaskAndOutputsT<16, 4> {};
struct TPartialArming48 : TMaskAndOutputsT<48, 7> {};
struct TSilentAlarm : TMaskAndOutputsT<16, 4> {};
struct TSilentAlarm48 : TMaskAndOutputsT<48, 7> {};

// A bare 48-partition mask.
struct TPartitions48 : TByteRecord<6>, TPartitionCount<48> {
  bool Has(std::size_t p) const { return MaskBit(Bytes, p); }
  void Set(std::size_t p, bool on) { SetMaskBit(Bytes, p, on); }
};

// Per radio device (number 5..196, index number - 5) its partition number, 0 none.
struct TRPDIAssignment : TByteRecord<192> {
  static constexpr std::size_t kDevices = 192;
};

// Carried as bytes: no page interprets its fields.
struct TExclusionArming : TByteRecord<30> {};

// Byte 0: remember the state of all partitions; bytes 1-6: the 48-bit mask.
struct TPartitionsMemoryMask : TByteRecord<7> {
  bool AllPartitions() const { return U8(0) != 0; }
  void SetAllPartitions(bool on) { SetU8(0, on ? 1 : 0); }
  std::span<std::uint8_t> Mask() { return Span(1, 6); }
  std::span<const std::uint8_t> Mask() const { return Span(1, 6); }
};

static_assert(sizeof(TPartitionNames) == 144 && sizeof(TPartitionNames48) == 432);
static_assert(sizeof(TDayNightThreshold) == 32 && sizeof(TDayNightThreshold48) == 96);
static_assert(sizeof(TPartitionDelays) == 32 && sizeof(TPartitionDelays48) == 96);
static_assert(sizeof(TPassageZone) == 36 && sizeof(TPassageZone48) == 294);
static_assert(sizeof(TTableAvtoInactive) == 4 && sizeof(TTableAvtoInactive48) == 8);
static_assert(sizeof(TPartialArming) == 4 && sizeof(TPartialArming48) == 7);
static_assert(sizeof(TSilentAlarm) == 4 && sizeof(TSilentAlarm48) == 7);
static_assert(sizeof(TPartitions48) == 6 && sizeof(TRPDIAssignment) == 192);
static_assert(sizeof(TExclusionArming) == 30 && sizeof(TPartitionsMemoryMask) == 7);

}  // namespace SarvoMap
