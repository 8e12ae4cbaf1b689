#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "eventlog/EventFields.h"
#include "eventlog/EventTexts.h"

namespace EventLog {

// The four decoded texts besides date and time.
struct TEventTextSet {
  std::string Event;
  std::string Range;
  std::string Detail;
  std::string Source;
};

// What a cell of a decoding table may look at.
struct TDecodeScope {
  const TEventFields& Fields;
  const TEventTexts& Texts;
  int Family;
  // The event text chosen so far (some details repeat it).
  const std::string& Event;
};

using TTextRule = std::string (*)(const TDecodeScope&);
using TRowCondition = bool (*)(const TDecodeScope&);

// One text of a table row. Most cells are a catalogue message, a message used as
// a format with one record field, a fixed text, or a partition or device look-up;
// the few irregular ones are rules.
struct TTextCell {
  enum class TKind : std::uint8_t {
    Keep,          // the group's default stays
    Empty,         // the text is left empty
    Message,       // catalogue message
    MessageColon,  // catalogue message followed by ":"
    MessageOf,     // catalogue message as a format with one field
    Fixed,         // a text of the program
    Partition,     // PartitionText of a field
    Device,        // DeviceText of a field
    Rule,          // anything else
  };
  TKind Kind = TKind::Keep;
  int Message = 0;
  TField Field = TField::B2;
  const char* Fixed = nullptr;
  TTextRule Rule = nullptr;
};

// Rows of a code or code range, tried in order; the first whose condition holds
// decides. A row without a condition always holds.
struct TDecodingRow {
  std::uint16_t First = 0;
  std::uint16_t Last = 0;
  TRowCondition When = nullptr;
  TTextCell Event, Range, Detail, Source;
};

// A group (high byte of the code) with the texts it sets before its rows are read.
struct TDecodingGroup {
  std::uint8_t Group = 0;
  TTextCell DefaultEvent, DefaultRange, DefaultSource;
  std::span<const TDecodingRow> Rows;
};

class TDecodingTable {
 public:
  constexpr explicit TDecodingTable(std::span<const TDecodingGroup> groups) : groups_(groups) {}

  // Unlisted groups give no texts; an unlisted code keeps the group's defaults.
  TEventTextSet Decode(const TEventFields& fields, const TEventTexts& texts, int family) const;

 private:
  const TDecodingGroup* FindGroup(std::uint8_t group) const;
  static const TDecodingRow* FindRow(const TDecodingGroup& group, const TDecodeScope& scope);
  static void Apply(const TTextCell& cell, const TDecodeScope& scope, std::string& text);
  static std::string Render(const TTextCell& cell, const TDecodeScope& scope);

  std::span<const TDecodingGroup> groups_;
};

// Cell makers for the tables.
namespace cells {
constexpr TTextCell Keep{};
constexpr TTextCell None{TTextCell::TKind::Empty};
constexpr TTextCell M(int number) { return {TTextCell::TKind::Message, number}; }
constexpr TTextCell MColon(int number) { return {TTextCell::TKind::MessageColon, number}; }
constexpr TTextCell MOf(int number, TField field) { return {TTextCell::TKind::MessageOf, number, field}; }
constexpr TTextCell Text(const char* text) { return {TTextCell::TKind::Fixed, 0, TField::B2, text}; }
constexpr TTextCell Part(TField field = TField::W7) { return {TTextCell::TKind::Partition, 0, field}; }
constexpr TTextCell Dev(TField field = TField::B2) { return {TTextCell::TKind::Device, 0, field}; }
constexpr TTextCell Rule(TTextRule rule) { return {TTextCell::TKind::Rule, 0, TField::B2, nullptr, rule}; }
}  // namespace cells

}  // namespace EventLog
