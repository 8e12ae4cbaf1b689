#pragma once
// Parser of printf-style formats as used by the message catalogue. It never
// passes a format to the C library; it splits it into literal text and checked
// conversion specifications so each can be rendered on its own.

#include <string>
#include <vector>

namespace Mui {

struct FormatPiece {
    enum class Kind { Literal, Conversion, Invalid };
    Kind kind = Kind::Literal;
    std::string text;      // Literal: the text to emit ("%%" already reduced); otherwise as written
    std::string flags;     // of "-+ #0"
    int width = -1;        // -1: none
    int precision = -1;    // -1: none
    char conversion = 0;   // as written: d i u x X o c s f F e E g G a A
};

class PrintfFormat {
public:
    // Widths and precisions above this are refused: a catalogue text must not be
    // able to make one message many megabytes long.
    static constexpr int MaxFieldSize = 1024;

    explicit PrintfFormat(const std::string& format);

    const std::vector<FormatPiece>& Pieces() const { return pieces_; }
    bool IsValid() const { return valid_; }
    // Canonical letters of the conversions in order (see CanonicalLetter).
    std::string Signature() const;
    // d for d/i, x for x/X, f/e/g/a for both cases, others unchanged; 0 for an unknown letter.
    static char CanonicalLetter(char conversion);

private:
    void ParseConversion(const std::string& format, size_t& pos);
    void AppendLiteral(const std::string& text);
    void AppendInvalid(const std::string& format, size_t start, size_t end);

    std::vector<FormatPiece> pieces_;
    bool valid_ = true;
};

} // namespace Mui
