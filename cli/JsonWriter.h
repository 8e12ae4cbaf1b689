#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// Writes one JSON document to a stream as it goes: objects, arrays, keys and values,
// with the commas in their places and strings escaped (UTF-8 passes through).
class TJsonWriter {
public:
    explicit TJsonWriter(std::ostream& out) : out_(out) {}
    // Ends the document with a line break.
    ~TJsonWriter();

    TJsonWriter& BeginObject();
    TJsonWriter& EndObject();
    TJsonWriter& BeginArray();
    TJsonWriter& EndArray();
    TJsonWriter& Key(std::string_view name);
    TJsonWriter& String(std::string_view value);
    TJsonWriter& Number(long long value);
    TJsonWriter& Bool(bool value);
    TJsonWriter& Null();

    // Shorthands for one member of the open object.
    TJsonWriter& Member(std::string_view name, std::string_view value) { return Key(name).String(value); }
    TJsonWriter& Member(std::string_view name, const char* value) { return Key(name).String(value); }
    TJsonWriter& Member(std::string_view name, long long value) { return Key(name).Number(value); }
    TJsonWriter& Member(std::string_view name, int value) { return Key(name).Number(value); }
    TJsonWriter& Member(std::string_view name, bool value) { return Key(name).Bool(value); }

    static std::string Quoted(std::string_view text);

private:
    void BeforeValue();

    std::ostream& out_;
    std::vector<bool> firstInLevel_;
    bool afterKey_ = false;
};
