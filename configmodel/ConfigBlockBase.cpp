/*
 * Implements the shared block behaviour over the record bytes that each subclass exposes through
 * ValueBytes. Init sets name, address, size and factory value. Load, Store and ResetToFactory copy
 * Size() bytes between the current value and other buffers without touching Modified; only
 * StoreValue sets it, and Init clears it.
 */
#include "configmodel/ConfigBlockBase.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace SarvoMap {

void TConfigBlockBase::Init(std::string name, std::string className, std::int32_t address, std::int32_t size,
                            std::span<const std::uint8_t> factory) {
  // A block may be shorter than its class record but never longer, so every later copy of Size()
  // bytes stays inside ValueBytes().
  if (size < 0 || static_cast<std::size_t>(size) > RecordSize())
    throw std::length_error("Block \"" + name + "\": size " + std::to_string(size) +
                            " does not fit its class " + className + " (" + std::to_string(RecordSize()) +
                            " bytes)");
  Modified = false;
  Name_ = std::move(name);
  ClassName_ = std::move(className);
  Address_ = address;
  Size_ = size;
  // Factory bytes are cut or zero-padded to the size: size 8 with 5 factory bytes gives bytes 5 to
  // 7 as 0. Record bytes past Size() are left as they were.
  const std::size_t given = std::min(factory.size(), static_cast<std::size_t>(size));
  FactoryValue_.assign(factory.begin(), factory.begin() + static_cast<std::ptrdiff_t>(given));
  FactoryValue_.resize(static_cast<std::size_t>(size), 0);
  std::copy(FactoryValue_.begin(), FactoryValue_.end(), ValueBytes().begin());
}

void TConfigBlockBase::ResetToFactory() {
  // Without the factory bit the current value stays as it is.
  if (Access_ & kAccessFactory) std::copy(FactoryValue_.begin(), FactoryValue_.end(), ValueBytes().begin());
}

void TConfigBlockBase::Load(std::span<const std::uint8_t> source) {
  if (source.size() < static_cast<std::size_t>(Size_))
    throw std::out_of_range("Block \"" + Name_ + "\": source shorter than the block");
  std::copy_n(source.begin(), Size_, ValueBytes().begin());
}

void TConfigBlockBase::Store(std::span<std::uint8_t> destination) const {
  // An empty destination is skipped, not rejected, whatever the block's size.
  if (destination.empty()) return;
  if (destination.size() < static_cast<std::size_t>(Size_))
    throw std::out_of_range("Block \"" + Name_ + "\": destination shorter than the block");
  std::copy_n(ValueBytes().begin(), Size_, destination.begin());
}

void TConfigBlockBase::StoreValue(std::span<const std::uint8_t> bytes) {
  const auto current = CurrentValue();
  if (bytes.size() < current.size())
    throw std::out_of_range("Block \"" + Name_ + "\": new value shorter than the block");
  // Storing the same bytes again must not clear the flag of an earlier, unsaved edit
  // (leaving a page twice would otherwise lose it from the closing question).
  if (std::equal(current.begin(), current.end(), bytes.begin())) return;
  std::copy_n(bytes.begin(), current.size(), current.begin());
  Modified = true;
}

}  // namespace SarvoMap
