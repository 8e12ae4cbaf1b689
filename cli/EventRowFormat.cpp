/*
 * Turns event-log rows into one of three outputs: an aligned text table, CSV or a JSON array.
 * Parse maps a format name to a kind and Write dispatches on it. Each writer emits the same eight
 * columns: header names come from kNames and each row's texts from Fields, in the same order, so a
 * column index means the same field in every format.
 */
#include "cli/EventRowFormat.h"

#include "cli/JsonWriter.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <vector>

namespace {

constexpr size_t kColumns = 8;
constexpr std::array<const char*, kColumns> kNames = {"number", "code", "date", "time",
                                                      "event",  "range", "detail", "source"};

std::array<std::string, kColumns> Fields(const EventLog::TEventRow& row)
{
    return {std::to_string(row.Number), row.CodeText(), row.Date,   row.Time,
            row.Event,                  row.Range,      row.Detail, row.Source};
}

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so table widths follow
// characters rather than bytes: "é" is 0xC3 0xA9, the second byte masks to 0x80 and is not
// counted, giving 1.
size_t Characters(const std::string& utf8)
{
    size_t count = 0;
    for (const unsigned char c : utf8)
        count += (c & 0xC0) != 0x80;
    return count;
}

} // namespace

bool TEventRowFormat::Parse(const std::string& name, TKind& kind)
{
    // "text" as the other commands name their plain output.
    if (name == "table" || name == "text")
        kind = TKind::Table;
    else if (name == "csv")
        kind = TKind::Csv;
    else if (name == "json")
        kind = TKind::Json;
    else
        return false;
    return true;
}

void TEventRowFormat::Write(std::ostream& out, std::span<const EventLog::TEventRow> rows, TKind kind)
{
    switch (kind) {
    case TKind::Table:
        WriteTable(out, rows);
        break;
    case TKind::Csv:
        WriteCsv(out, rows);
        break;
    case TKind::Json:
        WriteJson(out, rows);
        break;
    }
}

void TEventRowFormat::WriteTable(std::ostream& out, std::span<const EventLog::TEventRow> rows)
{
    // Each width starts at its header name's length and grows to the widest cell, so no column is
    // narrower than its heading.
    std::array<size_t, kColumns> widths{};
    for (size_t c = 0; c < kColumns; ++c)
        widths[c] = Characters(kNames[c]);
    std::vector<std::array<std::string, kColumns>> cells;
    cells.reserve(rows.size());
    for (const auto& row : rows) {
        cells.push_back(Fields(row));
        for (size_t c = 0; c < kColumns; ++c)
            widths[c] = std::max(widths[c], Characters(cells.back()[c]));
    }
    const auto line = [&](const auto& texts) {
        std::string text;
        for (size_t c = 0; c < kColumns; ++c) {
            const std::string cell = texts[c];
            text += cell;
            if (c + 1 < kColumns)
                text += std::string(widths[c] - Characters(cell) + 2, ' ');
        }
        // Trailing blanks are dropped, so a line whose last cells are empty does not end in
        // spaces.
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        out << text << '\n';
    };
    line(kNames);
    for (const auto& row : cells)
        line(row);
}

std::string TEventRowFormat::CsvField(const std::string& text)
{
    // Only fields holding a comma, double quote, CR or LF are quoted, with inner quotes doubled:
    // a"b becomes "a""b". Other fields pass unchanged.
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

void TEventRowFormat::WriteCsv(std::ostream& out, std::span<const EventLog::TEventRow> rows)
{
    const auto line = [&](const auto& texts) {
        for (size_t c = 0; c < kColumns; ++c)
            out << (c ? "," : "") << CsvField(texts[c]);
        // Lines end in CRLF, as CSV conventionally does, on every platform.
        out << "\r\n";
    };
    line(kNames);
    for (const auto& row : rows)
        line(Fields(row));
}

void TEventRowFormat::WriteJson(std::ostream& out, std::span<const EventLog::TEventRow> rows)
{
    TJsonWriter json(out);
    json.BeginArray();
    for (const auto& row : rows) {
        const auto fields = Fields(row);
        // The number member is given row.Number itself rather than its text from Fields; the other
        // seven columns go as strings.
        json.BeginObject().Member(kNames[0], row.Number);
        for (size_t c = 1; c < kColumns; ++c)
            json.Member(kNames[c], fields[c]);
        json.EndObject();
    }
    json.EndArray();
}
