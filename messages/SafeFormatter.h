#pragma once
// Renders a printf-style format with typed arguments. Each conversion is checked
// against the type of the argument in its position before anything is rendered;
// the C library only ever sees one conversion built here with a matching value.

#include "messages/Mui.h"
#include "messages/PrintfFormat.h"

#include <span>
#include <string>

namespace Mui {

class SafeFormatter {
public:
    // Placeholders that are invalid or do not fit their argument stay as written;
    // arguments left unused are appended as " [a, b]" so nothing is lost silently.
    static std::string Format(const std::string& format, std::span<const MsgArg> args);

    static bool Accepts(const FormatPiece& conversion, const MsgArg& arg);
    static std::string RenderConversion(const FormatPiece& conversion, const MsgArg& arg);
    static std::string RenderPlain(const MsgArg& arg);

private:
    static std::string RenderInteger(const FormatPiece& conversion, const MsgArg& arg);
    static std::string RenderFloating(const FormatPiece& conversion, const MsgArg& arg);
    static std::string RenderString(const FormatPiece& conversion, const std::string& value);
    static std::string RenderCharacter(const FormatPiece& conversion, const MsgArg& arg);
};

} // namespace Mui
