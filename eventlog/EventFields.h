/*
 * Names the parameter bytes of a raw record: Bn is byte n, and Wn is the little-endian word of
 * bytes n and n+1. Value maps a TField to the matching accessor, so table cells can name a field
 * as data. The object keeps a reference, so the record must outlive it.
 */
#pragma once

#include <cstdint>

#include "eventlog/EventLogReading.h"

namespace EventLog {

// The parameter bytes of a record under the names the decoding tables use.
enum class TField : std::uint8_t { B2, B3, B4, B9, W2, W4, W5, W7 };

class TEventFields {
 public:
  explicit TEventFields(const TRawRecord& raw) : raw_(raw) {}

  std::uint16_t Code() const { return Word(0); }
  // Byte 1 is the high byte of Code(), so code 0x1324 belongs to group 0x13.
  std::uint8_t Group() const { return raw_[1]; }

  std::uint8_t B2() const { return raw_[2]; }
  std::uint8_t B3() const { return raw_[3]; }
  std::uint8_t B4() const { return raw_[4]; }
  std::uint8_t B9() const { return raw_[9]; }
  // Words overlap the bytes: W2 covers B2 and B3, and W4 covers B4 and byte 5, which W5 shares.
  std::uint16_t W2() const { return Word(2); }
  std::uint16_t W4() const { return Word(4); }
  std::uint16_t W5() const { return Word(5); }
  std::uint16_t W7() const { return Word(7); }

  unsigned Value(TField field) const {
    switch (field) {
      case TField::B2: return B2();
      case TField::B3: return B3();
      case TField::B4: return B4();
      case TField::B9: return B9();
      case TField::W2: return W2();
      case TField::W4: return W4();
      case TField::W5: return W5();
      case TField::W7: return W7();
    }
    return 0;
  }

  const TRawRecord& Raw() const { return raw_; }

 private:
  std::uint16_t Word(int offset) const {
    return static_cast<std::uint16_t>(raw_[offset] | (raw_[offset + 1] << 8));
  }

  const TRawRecord& raw_;
};

}  // namespace EventLog
