/*
 * Turns one record into its four texts in three steps: find the group by the code's high byte,
 * apply the group's default cells, then find the first matching row and apply its cells over those
 * defaults. Keep cells leave the earlier text in place, so a row overrides only what it names.
 */
#include "eventlog/DecodingTable.h"

namespace EventLog {

TEventTextSet TDecodingTable::Decode(const TEventFields& fields, const TEventTexts& texts, int family) const {
  TEventTextSet out;
  const TDecodingGroup* group = FindGroup(fields.Group());
  if (!group) return out;
  // The scope refers to out.Event, so a rule reads the event text as it stands when that rule
  // runs.
  const TDecodeScope scope{fields, texts, family, out.Event};
  Apply(group->DefaultEvent, scope, out.Event);
  Apply(group->DefaultRange, scope, out.Range);
  Apply(group->DefaultSource, scope, out.Source);
  const TDecodingRow* row = FindRow(*group, scope);
  // A listed group with no matching row returns its defaults alone; for example, an unlisted code
  // of group 0x13 in family 2 keeps only the group's event and range.
  if (!row) return out;
  // The event goes first: a detail may repeat it.
  Apply(row->Event, scope, out.Event);
  Apply(row->Range, scope, out.Range);
  Apply(row->Detail, scope, out.Detail);
  Apply(row->Source, scope, out.Source);
  return out;
}

const TDecodingGroup* TDecodingTable::FindGroup(std::uint8_t group) const {
  for (const TDecodingGroup& candidate : groups_)
    if (candidate.Group == group) return &candidate;
  return nullptr;
}

const TDecodingRow* TDecodingTable::FindRow(const TDecodingGroup& group, const TDecodeScope& scope) {
  const std::uint16_t code = scope.Fields.Code();
  for (const TDecodingRow& row : group.Rows)
    if (code >= row.First && code <= row.Last && (!row.When || row.When(scope))) return &row;
  return nullptr;
}

void TDecodingTable::Apply(const TTextCell& cell, const TDecodeScope& scope, std::string& text) {
  // Keep is the only kind that leaves the text untouched; Empty renders an empty string and so
  // clears a default.
  if (cell.Kind != TTextCell::TKind::Keep) text = Render(cell, scope);
}

std::string TDecodingTable::Render(const TTextCell& cell, const TDecodeScope& scope) {
  using K = TTextCell::TKind;
  const auto field = [&] { return scope.Fields.Value(cell.Field); };
  switch (cell.Kind) {
    case K::Keep:
    case K::Empty: return {};
    case K::Message: return TEventTexts::Message(cell.Message);
    case K::MessageColon: return TEventTexts::Message(cell.Message) + ":";
    // The cell's field, read from the record, is the single argument of the format.
    case K::MessageOf: return TEventTexts::MessageOf(cell.Message, {static_cast<long long>(field())});
    case K::Fixed: return cell.Fixed;
    case K::Partition: return scope.Texts.PartitionText(field());
    case K::Device: return scope.Texts.DeviceText(field());
    case K::Rule: return cell.Rule(scope);
  }
  return {};
}

}  // namespace EventLog
