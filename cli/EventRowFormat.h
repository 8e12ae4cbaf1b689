#pragma once

#include <iosfwd>
#include <span>
#include <string>

#include "eventlog/EventRow.h"

// Event list rows as text for the terminal and for other programs.
class TEventRowFormat {
public:
    enum class TKind { Table, Csv, Json };

    // "table" (or "text"), "csv" or "json"; false for any other name.
    static bool Parse(const std::string& name, TKind& kind);
    static void Write(std::ostream& out, std::span<const EventLog::TEventRow> rows, TKind kind);

    static std::string CsvField(const std::string& text);

private:
    static void WriteTable(std::ostream& out, std::span<const EventLog::TEventRow> rows);
    static void WriteCsv(std::ostream& out, std::span<const EventLog::TEventRow> rows);
    static void WriteJson(std::ostream& out, std::span<const EventLog::TEventRow> rows);
};
