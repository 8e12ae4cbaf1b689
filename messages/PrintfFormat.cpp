/*
 * Splits a printf-style format into pieces in one left-to-right pass. Plain text and "%%" gather
 * into literal pieces. Every other '%' starts a conversion that ParseConversion either accepts,
 * with its flags, width, precision and letter, or records as an invalid piece holding its text as
 * written, which clears the validity flag. Signature then lists the canonical letters of the
 * accepted conversions in order.
 */
#include "messages/PrintfFormat.h"

#include <cstring>

namespace Mui {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a decimal field; returns false when it exceeds the allowed size.
bool ReadField(const std::string& format, size_t& pos, int& value) {
    // Digits are still consumed after the value grows too large, so parsing resumes after the
    // whole field. With "%2000d" the value runs 2, 20, 200, 2000; 2000 is above MaxFieldSize, so
    // the field is refused.
    value = 0;
    bool fits = true;
    while (pos < format.size() && IsDigit(format[pos])) {
        if (fits) {
            value = value * 10 + (format[pos] - '0');
            fits = value <= PrintfFormat::MaxFieldSize;
        }
        ++pos;
    }
    return fits;
}

// Length modifiers are accepted and ignored: every argument carries its own
// type, so the rendering never depends on them.
void SkipLengthModifier(const std::string& format, size_t& pos) {
    while (pos < format.size() && std::strchr("hlLqjzt", format[pos]) != nullptr)
        ++pos;
}

} // namespace

PrintfFormat::PrintfFormat(const std::string& format) {
    size_t pos = 0;
    std::string literal;
    while (pos < format.size()) {
        if (format[pos] != '%') {
            // Text gathers until the next conversion, so a run of plain text becomes one literal
            // piece.
            literal += format[pos++];
            continue;
        }
        // A '%' that is the last character goes to ParseConversion, which records it as the
        // invalid piece "%".
        if (pos + 1 < format.size() && format[pos + 1] == '%') {
            literal += '%';
            pos += 2;
            continue;
        }
        // The pending literal is flushed first so the pieces keep the order of the format.
        AppendLiteral(literal);
        literal.clear();
        ParseConversion(format, pos);
    }
    AppendLiteral(literal);
}

void PrintfFormat::AppendLiteral(const std::string& text) {
    if (text.empty())
        return;
    FormatPiece piece;
    piece.kind = FormatPiece::Kind::Literal;
    piece.text = text;
    pieces_.push_back(std::move(piece));
}

void PrintfFormat::AppendInvalid(const std::string& format, size_t start, size_t end) {
    FormatPiece piece;
    piece.kind = FormatPiece::Kind::Invalid;
    // The text is kept as written so the formatter can copy it unchanged into the output.
    piece.text = format.substr(start, end - start);
    pieces_.push_back(std::move(piece));
    // A single invalid piece is enough to make FormatMatches refuse the whole format.
    valid_ = false;
}

void PrintfFormat::ParseConversion(const std::string& format, size_t& pos) {
    const size_t start = pos++;
    FormatPiece piece;
    piece.kind = FormatPiece::Kind::Conversion;
    bool ok = true;

    // A leading '0' is read here as a flag, so "%05d" gives flags "0" and width 5.
    while (pos < format.size() && std::strchr("-+ #0", format[pos]) != nullptr)
        piece.flags += format[pos++];
    // Positional arguments ("%1$s") would let a text pick arguments freely.
    if (pos < format.size() && IsDigit(format[pos])) {
        size_t digitsEnd = pos;
        while (digitsEnd < format.size() && IsDigit(format[digitsEnd]))
            ++digitsEnd;
        // For "%1$s" the digits are still read as a width, and '$' then becomes the conversion
        // letter. That letter has no canonical form, so "%1$" becomes an invalid piece and the "s"
        // stays literal text.
        if (digitsEnd < format.size() && format[digitsEnd] == '$')
            ok = false;
        ok = ReadField(format, pos, piece.width) && ok;
    } else if (pos < format.size() && format[pos] == '*') {
        // '*' would take the width from an argument, so the conversion is refused.
        ok = false;
        ++pos;
    }
    if (pos < format.size() && format[pos] == '.') {
        ++pos;
        if (pos < format.size() && format[pos] == '*') {
            ok = false;
            ++pos;
        } else {
            ok = ReadField(format, pos, piece.precision) && ok;
        }
    }
    SkipLengthModifier(format, pos);

    // The format ended inside the specification, as in "abc %-5"; the rest, "%-5", becomes
    // invalid.
    if (pos >= format.size()) {
        AppendInvalid(format, start, pos);
        return;
    }
    piece.conversion = format[pos++];
    // The letter is consumed even when only ok failed, so "%*d" becomes the single invalid piece
    // "%*d".
    if (!ok || CanonicalLetter(piece.conversion) == 0) {
        AppendInvalid(format, start, pos);
        return;
    }
    piece.text = format.substr(start, pos - start);
    pieces_.push_back(std::move(piece));
}

char PrintfFormat::CanonicalLetter(char conversion) {
    switch (conversion) {
    case 'd': case 'i': return 'd';
    case 'u': return 'u';
    case 'x': case 'X': return 'x';
    case 'o': return 'o';
    case 'c': return 'c';
    case 's': return 's';
    case 'f': case 'F': return 'f';
    case 'e': case 'E': return 'e';
    case 'g': case 'G': return 'g';
    case 'a': case 'A': return 'a';
    default: return 0; // among them %n and %p, which are never allowed
    }
}

std::string PrintfFormat::Signature() const {
    std::string signature;
    // Invalid pieces add no letter, so Signature alone cannot reveal a failed parse; FormatMatches
    // checks IsValid first.
    for (const FormatPiece& piece : pieces_)
        if (piece.kind == FormatPiece::Kind::Conversion)
            signature += CanonicalLetter(piece.conversion);
    return signature;
}

} // namespace Mui
