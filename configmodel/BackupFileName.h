#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace SarvoMap {

// A day of the local calendar, as file names carry it.
struct TCalendarDate {
  int Day = 1;
  int Month = 1;
  int Year = 2000;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  static TCalendarDate Now();
};

// The names a registration backup is proposed under. They are built from what the
// installer typed and what the device holds, so the same device backed up on the
// same day under the same object proposes the same name.
class TBackupFileName {
 public:
  // "DDMMYYYY".
  static std::string DateText(const TCalendarDate& date);
  // Whether `text` may stand for an object number in a name: 1 to 5 digits up to 65535.
  static bool IsObjectNumber(const std::string& text);
  // devprefix_DDMMYYYY_object_N_a_b_c_d.rrg, where a to d are bytes 196 to 199 of the
  // panel's first registration region. Empty when the object number is not one.
  static std::string ForPanel(const std::string& devPrefix, const TCalendarDate& date, const std::string& objectNumber,
                              std::span<const std::uint8_t> region1);
  // prefix_ADDRESS_DDMMYYYY_object_N_conf_C.rrg for receivers, repeaters and the RPP
  // module. Empty when the object number is not one.
  static std::string ForRadioDevice(const std::string& prefix, unsigned address, const TCalendarDate& date,
                                    const std::string& objectNumber, unsigned configurationCode);
  // A receiver set up as a repeater is named as one; the RPP module and receivers keep
  // their definition's prefix.
  static std::string RadioPrefix(const std::string& devPrefix, bool repeaterChosen);
  // prefix_DDMMYYYY_HHMMSS + extension: the copies kept before a firmware update.
  static std::string WithDateTime(const std::string& prefix, const TCalendarDate& date, const std::string& extension);
};

}  // namespace SarvoMap
