/*
 * Renders a catalogue format with typed arguments and never hands the catalogue text itself to the
 * C library. PrintfFormat splits the format, each accepted conversion takes the next argument by
 * position, and Accepts decides whether that argument's type fits the letter. A fitting pair goes
 * through RenderConversion. Numbers are printed by snprintf with a specification rebuilt from the
 * checked piece and the length its type needs. Strings and characters are cut and padded here,
 * counting UTF-8 characters. A conversion without a fitting argument is copied as written, and
 * arguments no conversion used are listed at the end.
 */
#include "messages/SafeFormatter.h"

#include <climits>
#include <cstdio>
#include <vector>

namespace Mui {

namespace {

bool IsInteger(const MsgArg& arg) {
    return std::holds_alternative<long long>(arg) || std::holds_alternative<unsigned long long>(arg);
}

std::string CSpec(const FormatPiece& piece, const char* length, char conversion) {
    // Flags, width and precision come from the parsed piece, and the caller's length replaces any
    // length written in the text. A piece parsed from "%-5.2lX" with "ll" gives "%-5.2llX".
    std::string spec = "%" + piece.flags;
    if (piece.width >= 0)
        spec += std::to_string(piece.width);
    if (piece.precision >= 0)
        spec += "." + std::to_string(piece.precision);
    return spec + length + conversion;
}

// The spec is built by CSpec from a checked piece and the value has the type it names.
template <typename T>
std::string CFormat(const std::string& spec, T value) {
    // The first call, with no buffer and size 0, only measures the output. A negative result means
    // snprintf failed, and the specification text is returned instead. The second call gets one
    // extra byte for the terminating NUL, which the resize then drops.
    const int size = std::snprintf(nullptr, 0, spec.c_str(), value);
    if (size < 0)
        return spec;
    std::string out(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(out.data(), out.size(), spec.c_str(), value);
    out.resize(static_cast<size_t>(size));
    return out;
}

size_t Utf8SequenceLength(unsigned char lead) {
    // Lead byte 0xxxxxxx starts 1 byte, 110xxxxx 2, 1110xxxx 3 and 11110xxx 4. A continuation byte
    // met here falls through to 1.
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1; // a stray byte counts as one character
}

std::string EncodeUtf8(unsigned long long codePoint) {
    // Surrogates and values above the Unicode range have no UTF-8 form, so they print as "?".
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return "?";
    std::string out;
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        // For 0x416, 0xC0|0x10 gives 0xD0 and 0x80|0x16 gives 0x96.
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return out;
}

// Width counts characters, not bytes, so Cyrillic texts line up like Latin ones.
std::string Pad(const std::string& text, size_t characters, const FormatPiece& piece) {
    if (piece.width < 0 || characters >= static_cast<size_t>(piece.width))
        return text;
    const std::string fill(static_cast<size_t>(piece.width) - characters, ' ');
    // Only '-' is honoured here; a '0' flag adds no zeros to strings or characters.
    return piece.flags.find('-') != std::string::npos ? text + fill : fill + text;
}

} // namespace

bool SafeFormatter::Accepts(const FormatPiece& conversion, const MsgArg& arg) {
    switch (PrintfFormat::CanonicalLetter(conversion.conversion)) {
    // Float letters also take integers, which RenderFloating converts to double. '%s' takes only
    // strings, so a number is never turned into text by a string conversion.
    case 'd': case 'u': case 'x': case 'o': case 'c':
        return IsInteger(arg);
    case 'f': case 'e': case 'g': case 'a':
        return IsInteger(arg) || std::holds_alternative<double>(arg);
    case 's':
        return std::holds_alternative<std::string>(arg);
    default:
        return false;
    }
}

std::string SafeFormatter::Format(const std::string& format, std::span<const MsgArg> args) {
    const PrintfFormat parsed(format);
    // Marks the arguments a conversion consumed, so the appended list holds only the others.
    std::vector<bool> used(args.size(), false);
    std::string out;
    size_t index = 0;
    for (const FormatPiece& piece : parsed.Pieces()) {
        if (piece.kind != FormatPiece::Kind::Conversion) {
            out += piece.text;
            if (piece.kind == FormatPiece::Kind::Invalid)
                ++index; // keeps the later conversions bound to their own arguments
            continue;
        }
        const size_t position = index++;
        // "%d files" with the string "ten" fails Accepts, so the output is "%d files [ten]".
        if (position < args.size() && Accepts(piece, args[position])) {
            out += RenderConversion(piece, args[position]);
            used[position] = true;
        } else {
            out += piece.text;
        }
    }
    std::string unused;
    for (size_t i = 0; i < args.size(); ++i) {
        if (used[i])
            continue;
        // Two unused arguments, 5 and "x", give " [5, x]".
        unused += unused.empty() ? " [" : ", ";
        unused += RenderPlain(args[i]);
    }
    if (!unused.empty())
        out += unused + "]";
    return out;
}

std::string SafeFormatter::RenderConversion(const FormatPiece& conversion, const MsgArg& arg) {
    switch (PrintfFormat::CanonicalLetter(conversion.conversion)) {
    case 's': return RenderString(conversion, std::get<std::string>(arg));
    case 'c': return RenderCharacter(conversion, arg);
    case 'f': case 'e': case 'g': case 'a': return RenderFloating(conversion, arg);
    // Only d, u, x and o (with i and X) reach this branch, because Accepts has already sent every
    // other letter away.
    default: return RenderInteger(conversion, arg);
    }
}

std::string SafeFormatter::RenderInteger(const FormatPiece& conversion, const MsgArg& arg) {
    const bool isSigned = std::holds_alternative<long long>(arg);
    const long long signedValue = isSigned ? std::get<long long>(arg) : 0;
    // A negative value under u, x or o is shown as its unsigned 64-bit form: -1 with "%x" gives
    // "ffffffffffffffff".
    const unsigned long long unsignedValue =
        isSigned ? static_cast<unsigned long long>(signedValue) : std::get<unsigned long long>(arg);
    if (PrintfFormat::CanonicalLetter(conversion.conversion) == 'd') {
        if (isSigned)
            return CFormat(CSpec(conversion, "ll", 'd'), signedValue);
        // An unsigned value above LLONG_MAX under %d is printed with %llu, so it never appears
        // negative.
        if (unsignedValue > static_cast<unsigned long long>(LLONG_MAX))
            return CFormat(CSpec(conversion, "ll", 'u'), unsignedValue);
        return CFormat(CSpec(conversion, "ll", 'd'), static_cast<long long>(unsignedValue));
    }
    // The letter is passed as written, so 'X' keeps upper-case hex digits.
    return CFormat(CSpec(conversion, "ll", conversion.conversion), unsignedValue);
}

std::string SafeFormatter::RenderFloating(const FormatPiece& conversion, const MsgArg& arg) {
    double value = 0;
    if (const auto* d = std::get_if<double>(&arg))
        value = *d;
    else if (const auto* s = std::get_if<long long>(&arg))
        value = static_cast<double>(*s);
    else
        value = static_cast<double>(std::get<unsigned long long>(arg));
    return CFormat(CSpec(conversion, "", conversion.conversion), value);
}

// Precision counts characters and never cuts a UTF-8 sequence in two.
std::string SafeFormatter::RenderString(const FormatPiece& conversion, const std::string& value) {
    size_t bytes = 0;
    size_t characters = 0;
    // Without a precision the limit is the byte count, which is never below the character count,
    // so the whole string is taken.
    const size_t limit = conversion.precision >= 0 ? static_cast<size_t>(conversion.precision) : value.size();
    while (bytes < value.size() && characters < limit) {
        const size_t next = bytes + Utf8SequenceLength(static_cast<unsigned char>(value[bytes]));
        // A sequence cut off by the end of the string is dropped rather than copied in part; a
        // lone 0xD0 as the last byte is an example.
        if (next > value.size())
            break;
        bytes = next;
        ++characters;
    }
    // "Привет" with "%-8.3s" keeps 3 characters, 6 bytes "При", and appends 5 spaces.
    return Pad(value.substr(0, bytes), characters, conversion);
}

std::string SafeFormatter::RenderCharacter(const FormatPiece& conversion, const MsgArg& arg) {
    const auto* s = std::get_if<long long>(&arg);
    // A negative code point prints as "?" and counts as one character for the width.
    if (s != nullptr && *s < 0)
        return Pad("?", 1, conversion);
    const unsigned long long codePoint = s != nullptr ? static_cast<unsigned long long>(*s)
                                                      : std::get<unsigned long long>(arg);
    // Code point 0 gives an empty text that counts as zero characters wide, so no NUL byte enters
    // the output.
    if (codePoint == 0)
        return Pad("", 0, conversion);
    return Pad(EncodeUtf8(codePoint), 1, conversion);
}

std::string SafeFormatter::RenderPlain(const MsgArg& arg) {
    // Unused arguments have no specification of their own; doubles use "%g", so 0.5 gives "0.5"
    // and 1e20 gives "1e+20".
    if (const auto* s = std::get_if<std::string>(&arg))
        return *s;
    if (const auto* d = std::get_if<double>(&arg))
        return CFormat("%g", *d);
    if (const auto* i = std::get_if<long long>(&arg))
        return std::to_string(*i);
    return std::to_string(std::get<unsigned long long>(arg));
}

} // namespace Mui
