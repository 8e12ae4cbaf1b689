/*
 * Builds the file names proposed for registration backups and pre-update copies from a prefix, the
 * local date and time, an object number and device data, returning an empty name when the object
 * number is not 1 to 5 digits no greater than 65535.
 */
#include "configmodel/BackupFileName.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>

namespace SarvoMap {

TCalendarDate TCalendarDate::Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_mon counts from 0 and tm_year from 1900, so both are shifted to calendar values.
  return {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec};
}

std::string TBackupFileName::DateText(const TCalendarDate& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d%02d%04d", date.Day, date.Month, date.Year);
  return text;
}

bool TBackupFileName::IsObjectNumber(const std::string& text) {
  // The length check keeps stoul within range; 65535 passes, while 65536 and 123456 fail.
  if (text.empty() || text.size() > 5 || !std::all_of(text.begin(), text.end(), ::isdigit)) return false;
  return std::stoul(text) <= 0xFFFF;
}

std::string TBackupFileName::ForPanel(const std::string& devPrefix, const TCalendarDate& date,
                                      const std::string& objectNumber, std::span<const std::uint8_t> region1) {
  if (!IsObjectNumber(objectNumber)) return {};
  // Bytes past the region's end read as 0, so an empty region gives _0_0_0_0.
  auto at = [&](std::size_t i) { return i < region1.size() ? static_cast<int>(region1[i]) : 0; };
  char tail[48];
  std::snprintf(tail, sizeof tail, "_%d_%d_%d_%d", at(196), at(197), at(198), at(199));
  return devPrefix + "_" + DateText(date) + "_object_" + objectNumber + tail + ".rrg";
}

std::string TBackupFileName::ForRadioDevice(const std::string& prefix, unsigned address, const TCalendarDate& date,
                                            const std::string& objectNumber, unsigned configurationCode) {
  if (!IsObjectNumber(objectNumber)) return {};
  return prefix + "_" + std::to_string(address) + "_" + DateText(date) + "_object_" + objectNumber + "_conf_" +
         std::to_string(configurationCode) + ".rrg";
}

std::string TBackupFileName::RadioPrefix(const std::string& devPrefix, bool repeaterChosen) {
  const bool module = devPrefix.find("QVM_RPP") != std::string::npos;
  // Any prefix containing QVM_RPP is kept even when a repeater was chosen.
  return !module && repeaterChosen ? "QVM_RTR" : devPrefix;
}

std::string TBackupFileName::WithDateTime(const std::string& prefix, const TCalendarDate& date,
                                          const std::string& extension) {
  char time[16];
  // Each time field is padded to two digits, so 9:05:03 gives 090503.
  std::snprintf(time, sizeof time, "%02d%02d%02d", date.Hour, date.Minute, date.Second);
  return prefix + "_" + DateText(date) + "_" + time + extension;
}

}  // namespace SarvoMap
