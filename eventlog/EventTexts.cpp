/*
 * Turns parsed event-log values into catalogue texts: partition names from the name index, device
 * kinds looked up among registered radio devices, type and owner names by fixed message numbers,
 * and zone types from the zone-type area. Message and MessageOf fetch catalogue messages, and
 * Format returns empty text for an empty format.
 */
#include "eventlog/EventTexts.h"

#include <stdexcept>

namespace EventLog {

namespace {

// Address 7 is reported as a keypad whatever RegDevs holds, because DeviceKindOf checks it before
// the list.
constexpr std::uint16_t kKeypadAddress = 7;
constexpr unsigned kKeypadType = 16;

}  // namespace

std::string TEventTexts::PartitionText(unsigned n) const {
  const auto& index = input_.PartitionNameIndex;
  // Empty when n exceeds the index count, e.g. n = 5 with four entries.
  if (n > index.size() || index.empty()) return {};
  // Partition 0 reads the first index value without the 1-based correction.
  const long k = n == 0 ? static_cast<long>(index[0]) : static_cast<long>(index[n - 1]) - 1;
  // An index outside Names gives message 33 and the number instead of a name.
  if (k < 0 || k >= static_cast<long>(input_.Names.size())) return Message(33) + " " + std::to_string(n);
  const std::string& name = input_.Names[static_cast<size_t>(k)];
  const std::string generic = Message(186);
  // A name that is only the generic word needs the number to tell partitions apart.
  if (!generic.empty() && name.find(generic) != std::string::npos) return name + " " + std::to_string(n);
  return name;
}

unsigned TEventTexts::DeviceKindOf(unsigned address) const {
  if (address == kKeypadAddress) return kKeypadType;
  // The first registered device with the address wins; none gives kind 0 and so an empty
  // DeviceText.
  for (const RegDev& device : input_.RegDevs)
    if (device.Address == address) return device.Type;
  return 0;
}

std::string TEventTexts::DeviceText(unsigned address) const {
  switch (DeviceKindOf(address)) {
    case 7: return MessageOf(169, {static_cast<long long>(address)});
    case kKeypadType: return Message(507);
    case 20:
    case 352: return Message(170);
    case 21: return Message(171);
    case 341: return Message(173);
    case 6138: return Message(172);
    default: return {};
  }
}

std::string TEventTexts::DeviceTypeText(unsigned type) {
  switch (type) {
    case 1: return Message(174);
    case 2: return Message(175);
    case 3: return Message(176);
    case 4: return Message(177);
    case 18: return Message(178);
    case 32: return Message(179);
    case 33: return Message(180);
    case 226: return Message(181);
    case 238: return Message(182);
    default: return Message(183);
  }
}

std::string TEventTexts::CodeOwnerText(unsigned owner) {
  switch (owner) {
    case 1: return Message(184);
    case 2: return Message(185);
    case 3: return Message(178);
    default: return {};
  }
}

std::string TEventTexts::PartitionBits(unsigned mask) {
  std::string bits;
  for (int bit = 0; bit < 8; ++bit)
    if (mask & (1u << bit)) bits += static_cast<char>('1' + bit);
  return bits;
}

unsigned TEventTexts::ZoneType(std::uint16_t w7) const {
  // w7 = 0 wraps to the largest index, which no area holds.
  const std::uint32_t index = static_cast<std::uint16_t>(w7 - 1u);
  // w7 is 1-based: w7 = 3 reads ZoneTypes[2]; an index past the area throws the table's index
  // error.
  if (w7 == 0 || index >= static_cast<std::uint32_t>(input_.ZoneTypes.Size()))
    throw std::out_of_range(TSarvoTable::kIndexErrorText);
  return input_.ZoneTypes[static_cast<std::int32_t>(index)];
}

std::string TEventTexts::Message(int number) { return Mui::MessageText(number); }

std::string TEventTexts::MessageOf(int number, std::initializer_list<Mui::MsgArg> args) {
  return Format(Mui::MessageText(number), args);
}

std::string TEventTexts::Format(const std::string& format, std::initializer_list<Mui::MsgArg> args) {
  if (format.empty()) return {};
  return Mui::FormatText(format, args);
}

}  // namespace EventLog
