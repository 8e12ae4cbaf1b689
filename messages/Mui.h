#pragma once
// Message catalogue, language and help-file lookup of the application shell.
//
// Every text the program shows in a message box, and the decoded event texts,
// come from an XML catalogue per language beside the program (drv_base/).
// All strings are UTF-8.

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <variant>

namespace Mui {

// Thrown when the catalogue cannot be loaded; the text names the file and the cause.
struct MessageCatalogueError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Folder of the running executable, ending in '/'. Until set, the folder of
// the running executable is taken from the system.
void SetProgramFolder(const std::string& folderWithTrailingSlash);
const std::string& ProgramFolder();

// The language registered with the localization layer ("RU", "EN", ...).
void SetCurrentLanguage(const std::string& code);
const std::string& CurrentLanguage();

// Loads <program folder>drv_base/Messages.<language>.xml into the message table.
// Empty language: the current language, or "RU" when that is empty too.
// On failure the table keeps its previous contents.
void LoadMessages(const std::string& language);

// Text of message 1..1000; "" for any other number and for entries not filled.
std::string MessageText(int number);

using MsgArg = std::variant<long long, unsigned long long, double, std::string>;

// printf-style formatting that checks every conversion against the argument in
// its position. A mismatch never reaches the C library: the offending
// placeholders stay as written and the unused arguments are appended.
std::string FormatMessage(int number, std::initializer_list<MsgArg> args);
std::string FormatText(const std::string& format, std::initializer_list<MsgArg> args);

// True when the conversions of the format are all valid and, in order, equal
// the signature: one letter per conversion - d (d, i), u, x (x, X), o, c, s,
// f (f, F), e (e, E), g (g, G), a (a, A). "" means a plain text without conversions.
bool FormatMatches(const std::string& format, const std::string& signature);

// Language code written into a panel after a firmware update: RU 0, EN/DE 1, TR 2, else 0.
int PanelLanguageCode();

// Bare name of the first help/*<language>*.hlp file, or "" when there is none.
std::string FindHelpFile();

} // namespace Mui
