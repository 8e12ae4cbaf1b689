#pragma once
// Every catalogue message the program uses, with the conversions it fills in.
// The catalogue test checks each catalogue against this table, so a text whose
// placeholders do not fit the values the code passes fails the build's tests.

#include <span>

namespace Mui {

struct MessageSignature {
    int number;
    // One letter per value the code formats into the text, in order (see
    // FormatMatches); "" for a text shown as it stands.
    const char* signature;
};

std::span<const MessageSignature> MessageSignatures();

} // namespace Mui
