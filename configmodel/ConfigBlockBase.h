#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace SarvoMap {

// Access bits of a block.
enum TAccessBits : std::uint32_t {
  kAccessRead = 1,
  kAccessWrite = 2,
  kAccessBackup = 4,
  kAccessFactory = 8,
};

// One named region of configuration memory with its current and factory value.
class TConfigBlockBase {
 public:
  virtual ~TConfigBlockBase() = default;
  TConfigBlockBase(const TConfigBlockBase&) = delete;
  TConfigBlockBase& operator=(const TConfigBlockBase&) = delete;

  // Set when a store put a value that differs from the one held before.
  bool Modified = false;

  // Sets up the block; both the factory value and the current value become the
  // first `size` bytes of `factory` (missing bytes are zero). Throws when `size`
  // exceeds the record size of the block's class.
  virtual void Init(std::string name, std::string className, std::int32_t address, std::int32_t size,
                    std::span<const std::uint8_t> factory);
  // Restores the factory value when the block has the factory-reset bit.
  virtual void ResetToFactory();
  // Copies `Size()` bytes from `source` into the current value; `source` must hold them.
  virtual void Load(std::span<const std::uint8_t> source);
  // Copies `Size()` bytes of the current value to `destination` (nothing for an empty span).
  virtual void Store(std::span<std::uint8_t> destination) const;

  // Stores `Size()` new bytes by the Modified convention: bytes that differ from the
  // current ones are copied and set Modified; equal bytes change nothing (an earlier
  // edit that was not saved yet stays marked).
  void StoreValue(std::span<const std::uint8_t> bytes);
  // The first `Size()` bytes of the current value.
  std::span<std::uint8_t> CurrentValue() { return ValueBytes().first(static_cast<std::size_t>(Size_)); }
  std::span<const std::uint8_t> CurrentValue() const {
    return ValueBytes().first(static_cast<std::size_t>(Size_));
  }
  // The whole record, also where the block is shorter than its class.
  virtual std::span<std::uint8_t> ValueBytes() = 0;
  virtual std::span<const std::uint8_t> ValueBytes() const = 0;
  std::size_t RecordSize() const { return ValueBytes().size(); }

  const std::string& Name() const { return Name_; }
  const std::string& Description() const { return Description_; }
  void SetDescription(std::string text) { Description_ = std::move(text); }
  const std::string& ClassName() const { return ClassName_; }
  std::int32_t Address() const { return Address_; }
  std::int32_t Size() const { return Size_; }
  std::int32_t TableNum() const { return TableNum_; }
  void SetTableNum(std::int32_t n) { TableNum_ = n; }
  std::uint32_t Access() const { return Access_; }
  void SetAccess(std::uint32_t mask) { Access_ = mask; }
  const std::vector<std::uint8_t>& FactoryValue() const { return FactoryValue_; }

 protected:
  TConfigBlockBase() = default;

 private:
  std::string Name_;
  std::string Description_;
  std::string ClassName_;
  std::int32_t Address_ = 0;
  std::int32_t TableNum_ = 0;
  std::int32_t Size_ = 0;
  std::uint32_t Access_ = 0;
  std::vector<std::uint8_t> FactoryValue_;
};

}  // namespace SarvoMap
