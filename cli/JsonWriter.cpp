/*
 * Streams JSON straight to an output stream without building a tree. Each Begin call pushes a
 * first-element flag onto firstInLevel_ and the matching End pops it. BeforeValue uses that flag
 * and afterKey_ to place commas, and the destructor ends the output with a newline. Callers must
 * balance Begin and End calls themselves.
 */
#include "cli/JsonWriter.h"

#include <cstdio>
#include <ostream>

TJsonWriter::~TJsonWriter()
{
    out_ << '\n';
}

std::string TJsonWriter::Quoted(std::string_view text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': quoted += "\\\""; break;
        case '\\': quoted += "\\\\"; break;
        case '\n': quoted += "\\n"; break;
        case '\r': quoted += "\\r"; break;
        case '\t': quoted += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                quoted += escaped;
            } else {
                quoted += c;
            }
        }
    }
    return quoted + "\"";
}

void TJsonWriter::BeforeValue()
{
    // A value right after Key belongs to that key, so it gets no comma and only clears the flag.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    // At top level there is no flag and no comma. Inside a container, each element after the first
    // gets one: in [{},{}] the second object finds false and writes the comma.
    if (!firstInLevel_.empty()) {
        if (!firstInLevel_.back())
            out_ << ',';
        firstInLevel_.back() = false;
    }
}

TJsonWriter& TJsonWriter::BeginObject()
{
    BeforeValue();
    out_ << '{';
    firstInLevel_.push_back(true);
    return *this;
}

TJsonWriter& TJsonWriter::EndObject()
{
    firstInLevel_.pop_back();
    out_ << '}';
    return *this;
}

TJsonWriter& TJsonWriter::BeginArray()
{
    BeforeValue();
    out_ << '[';
    firstInLevel_.push_back(true);
    return *this;
}

TJsonWriter& TJsonWriter::EndArray()
{
    firstInLevel_.pop_back();
    out_ << ']';
    return *this;
}

TJsonWriter& TJsonWriter::Key(std::string_view name)
{
    BeforeValue();
    out_ << Quoted(name) << ':';
    afterKey_ = true;
    return *this;
}

TJsonWriter& TJsonWriter::String(std::string_view value)
{
    BeforeValue();
    out_ << Quoted(value);
    return *this;
}

TJsonWriter& TJsonWriter::Number(long long value)
{
    BeforeValue();
    out_ << value;
    return *this;
}

TJsonWriter& TJsonWriter::Bool(bool value)
{
    BeforeValue();
    out_ << (value ? "true" : "false");
    return *this;
}

TJsonWriter& TJsonWriter::Null()
{
    BeforeValue();
    out_ << "null";
    return *this;
}
