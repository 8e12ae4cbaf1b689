/*
 * Checks Mui's safe formatter on printf-style formats with typed values. Matching conversions
 * render as C would, with widths and precisions counted in characters of UTF-8 text. A mismatched
 * or refused placeholder stays as written, and its value, like any surplus value, is appended in a
 * bracketed list at the end. FormatMatches is checked against signatures of one letter per
 * conversion.
 */
#include "messages/Mui.h"
#include "messages/SafeFormatter.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using Mui::MsgArg;
using namespace std::string_literals;

struct FormatCase {
    const char* format;
    std::vector<MsgArg> args;
    std::string expected;
};

// The table holds vectors; FormatText forwards its list to the same renderer.
std::string Format(const FormatCase& c) { return Mui::SafeFormatter::Format(c.format, c.args); }

} // namespace

TEST(SafeFormat, RendersMatchingArgumentsLikeC) {
    // Width and precision count characters: "Зона" is four characters, so %6s adds two spaces. A
    // value keeps its own signedness under %d, and %c writes code point 0x416 in UTF-8.
    const FormatCase cases[] = {
        {"%s %s", {"QVM-M-e"s, "ev1.2.3"s}, "QVM-M-e ev1.2.3"},
        {"Зона %d из %u", {5LL, 196ULL}, "Зона 5 из 196"},
        {"%i|%5d|%-5d|%05d|%+d", {-7LL, 42LL, 42LL, 42LL, 42LL}, "-7|   42|42   |00042|+42"},
        {"%x %X %#o", {255LL, 255ULL, 8LL}, "ff FF 010"},
        {"%.2f V", {12.345}, "12.35 V"},
        {"%.1f", {3LL}, "3.0"},
        {"%g %e", {0.5, 1500.0}, "0.5 1.500000e+03"},
        {"100%% done", {}, "100% done"},
        {"%ld %lld %hu %lu", {1LL, 2LL, 3ULL, 4ULL}, "1 2 3 4"},
        {"%c%c", {65LL, 0x416ULL}, "AЖ"},
        {"[%6s|%-6s]", {"Зона"s, "ab"s}, "[  Зона|ab    ]"},
        {"%.3s", {"Раздел"s}, "Раз"},
        {"%d", {18446744073709551615ULL}, "18446744073709551615"},
        {"%d", {static_cast<long long>(LLONG_MIN)}, "-9223372036854775808"},
        {"", {}, ""},
    };
    // Streaming the format names the failing row.
    for (const FormatCase& c : cases)
        EXPECT_EQ(Format(c), c.expected) << c.format;
    EXPECT_EQ(Mui::FormatText("Зона %d: %s", {3LL, "Вход"s}), "Зона 3: Вход");
}

TEST(SafeFormat, MismatchesNeverReachTheCLibrary) {
    // An integer may feed %f, but a double does not feed %d. Appended doubles print in short form,
    // as 12.5 and 1 show.
    const FormatCase cases[] = {
        // a string conversion given an integer
        {"Устройство %s", {5LL}, "Устройство %s [5]"},
        // an integer conversion given a string
        {"Зона %d", {"пять"s}, "Зона %d [пять]"},
        // a double cannot be printed as an integer
        {"%d V", {12.5}, "%d V [12.5]"},
        // too few arguments: the remaining placeholders stay
        {"%s %s", {"QVM"s}, "QVM %s"},
        {"%d %s %d", {}, "%d %s %d"},
        // too many: the extra ones are appended
        {"%d", {1LL, 2LL, "x"s}, "1 [2, x]"},
        {"plain", {7LL}, "plain [7]"},
        // never accepted conversions
        {"%n", {1LL}, "%n [1]"},
        {"%p", {1LL}, "%p [1]"},
        {"%*d", {5LL, 1LL}, "%*d [5, 1]"},
        {"%.*s", {3LL, "abc"s}, "%.*s [3, abc]"},
        {"%1$s", {"a"s}, "%1$s [a]"},
        {"%99999999999999999999d", {1LL}, "%99999999999999999999d [1]"},
        {"%.5000f", {1.0}, "%.5000f [1]"},
        {"%y", {}, "%y"},
        {"50%", {}, "50%"},
        // a bad placeholder keeps its slot, so later ones stay with their own values
        {"%n %d", {1LL, 2LL}, "%n 2 [1]"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(Format(c), c.expected) << c.format;
}

TEST(SafeFormat, WidestAllowedFieldStaysBounded) {
    // Width 1024 is the largest accepted; 1025 is refused like any bad placeholder.
    const std::string text = Mui::FormatText("%1024d", {1LL});
    EXPECT_EQ(text.size(), 1024u);
    EXPECT_EQ(Mui::FormatText("%1025d", {1LL}), "%1025d [1]");
    // 1e308 under %.1024f prints 309 integer digits, a point and 1024 decimals, 1334 characters in
    // all.
    EXPECT_LT(Mui::FormatText("%.1024f", {1e308}).size(), 2000u);
}

TEST(SafeFormat, FormatMatchesSignature) {
    struct Case {
        const char* format;
        const char* signature;
        bool matches;
    };
    // Letters follow the conversions in order: d for %d and %i, u only for %u, and x, f, e and g
    // for either case of their conversion. %% needs no letter. A lone %, a refused conversion, a
    // width of 2000 or an unknown letter makes the match fail.
    const Case cases[] = {
        {"%s %s", "ss", true},
        {"Зона %d (%s)", "ds", true},
        {"%i %X %5.2F %E %G", "dxfeg", true},
        {"%u", "u", true},
        {"%u", "d", false},
        {"%d", "u", false},
        {"%s %d", "ds", false},
        {"%s", "ss", false},
        {"%s %s", "s", false},
        {"plain text, 100%% sure", "", true},
        {"plain 100% text", "", false},
        {"%d%%", "d", true},
        {"%n", "", false},
        {"%*d", "d", false},
        {"%2000d", "d", false},
        {"%d", "q", false},
        {"", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Mui::FormatMatches(c.format, c.signature), c.matches) << c.format << " vs " << c.signature;
}
