#include "messages/Mui.h"

#include "messages/MessageCatalogue.h"
#include "messages/SafeFormatter.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace Mui {

namespace {

// The table lives for the whole run and is shared by every window; only
// LoadMessages writes it, all on the user-interface thread.
MessageCatalogue& Catalogue() {
    static MessageCatalogue catalogue;
    return catalogue;
}

std::string& ProgramFolderStorage() {
    static std::string folder;
    return folder;
}

std::string& CurrentLanguageStorage() {
    static std::string language;
    return language;
}

std::string ExecutableFolder() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return "./";
    return executable.parent_path().string() + "/";
}

// The code becomes part of a file name; anything beyond a plain language tag
// ("RU", "EN", "pt-BR") could reach another folder.
bool IsPlainLanguageCode(const std::string& code) {
    if (code.empty() || code.size() > 16)
        return false;
    return std::all_of(code.begin(), code.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_';
    });
}

std::string CatalogueRelativePath(const std::string& language) {
    std::string relative = "drv_base/Messages.xml";
    // Inserted into the file name only, so a ".xml" inside the program folder's
    // own path cannot shift the language code into a folder name.
    relative.insert(relative.find(".xml"), "." + language);
    return relative;
}

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string AsciiUpper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return AsciiUpper(c); });
    return text;
}

// Matches "*<language>*.hlp" without regard to case, as the file search of the
// original platform did; the language is taken literally, never as a pattern.
bool IsHelpFileFor(const std::string& fileName, const std::string& language) {
    static const std::string extension = ".HLP";
    const std::string name = AsciiUpper(fileName);
    if (name.size() < extension.size() + language.size() ||
        name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
        return false;
    const std::string stem = name.substr(0, name.size() - extension.size());
    return stem.find(AsciiUpper(language)) != std::string::npos;
}

} // namespace

void SetProgramFolder(const std::string& folderWithTrailingSlash) {
    std::string folder = folderWithTrailingSlash;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    ProgramFolderStorage() = folder;
}

const std::string& ProgramFolder() {
    std::string& folder = ProgramFolderStorage();
    if (folder.empty())
        folder = ExecutableFolder();
    return folder;
}

void SetCurrentLanguage(const std::string& code) { CurrentLanguageStorage() = code; }

const std::string& CurrentLanguage() { return CurrentLanguageStorage(); }

void LoadMessages(const std::string& language) {
    std::string code = language.empty() ? CurrentLanguage() : language;
    if (code.empty())
        code = "RU";
    if (!IsPlainLanguageCode(code))
        throw MessageCatalogueError("Message catalogue: the language code \"" + code +
                                    "\" is not a plain language code");
    Catalogue().Load(ProgramFolder() + CatalogueRelativePath(code));
}

std::string MessageText(int number) { return Catalogue().Text(number); }

std::string FormatMessage(int number, std::initializer_list<MsgArg> args) {
    return FormatText(MessageText(number), args);
}

std::string FormatText(const std::string& format, std::initializer_list<MsgArg> args) {
    return SafeFormatter::Format(format, std::span<const MsgArg>(args.begin(), args.size()));
}

bool FormatMatches(const std::string& format, const std::string& signature) {
    const PrintfFormat parsed(format);
    if (!parsed.IsValid())
        return false;
    std::string canonical;
    for (char letter : signature) {
        const char c = PrintfFormat::CanonicalLetter(letter);
        if (c == 0)
            return false;
        canonical += c;
    }
    return parsed.Signature() == canonical;
}

int PanelLanguageCode() {
    const std::string& language = CurrentLanguage();
    if (language == "EN" || language == "DE")
        return 1;
    if (language == "TR")
        return 2;
    return 0;
}

std::string FindHelpFile() {
    const std::string language = CurrentLanguage().empty() ? "ru" : CurrentLanguage();
    std::error_code error;
    std::vector<std::string> matches;
    for (std::filesystem::directory_iterator it(ProgramFolder() + "help", error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (it->is_regular_file(error) && IsHelpFileFor(name, language))
            matches.push_back(name);
    }
    if (matches.empty())
        return {};
    // The directory order of the file system is arbitrary; the smallest name
    // keeps the choice the same on every run.
    return *std::min_element(matches.begin(), matches.end());
}

} // namespace Mui
