/*
 * Splits command-line words into positional words, options with a value, and flags, and converts
 * option text into bounded unsigned numbers. Parse walks the words once. The fixed set from
 * ValueOptions decides whether a dash word takes the next word as its value, while a
 * "--name=value" word is stored directly without consulting that set. Option looks up stored
 * values, and its list overload tries several spellings in order and returns the first one
 * present.
 */
#include "cli/CliArguments.h"

#include <cerrno>
#include <cstdlib>

const std::set<std::string>& TCliArguments::ValueOptions()
{
    static const std::set<std::string> options = {"--port", "--link", "--start", "--size", "-o", "--output",
                                                  "-i", "--input", "--usb-id", "--sub-mode", "--sim-memory",
                                                  "--block", "--to", "--data-dir", "--format", "--html",
                                                  "--xlsx", "--dir", "--receiver", "--repeater",
                                                  "--tick-ms", "--object", "--address", "--mode", "--backup-dir"};
    return options;
}

bool TCliArguments::Parse(const std::vector<std::string>& words, std::string& error)
{
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // An empty word or a lone "-" is shorter than two characters, so it is kept as a
        // positional word rather than read as a flag.
        if (word.size() < 2 || word[0] != '-') {
            positional_.push_back(word);
            continue;
        }
        const size_t equals = word.find('=');
        // Only double-dash words are split at '='. For example, "--port=usb" stores
        // options_["--port"] = "usb". A word like "-o=file" is not in the value set, so it becomes
        // a flag. When an option repeats, the later value overwrites the earlier one.
        if (equals != std::string::npos && word.rfind("--", 0) == 0) {
            options_[word.substr(0, equals)] = word.substr(equals + 1);
            continue;
        }
        if (ValueOptions().count(word) == 0) {
            flags_.insert(word);
            continue;
        }
        if (i + 1 >= words.size()) {
            error = "option " + word + " needs a value";
            return false;
        }
        // The next word is taken as the value even if it starts with '-'. For example, ["--port",
        // "usb"] stores "usb" and skips past it.
        options_[word] = words[++i];
    }
    return true;
}

std::optional<std::string> TCliArguments::Option(const std::string& name) const
{
    const auto found = options_.find(name);
    if (found == options_.end())
        return std::nullopt;
    return found->second;
}

std::optional<std::string> TCliArguments::Option(std::initializer_list<const char*> names) const
{
    for (const char* name : names)
        if (auto value = Option(std::string(name)))
            return value;
    return std::nullopt;
}

bool TCliArguments::ParseUnsigned(const std::string& text, unsigned long long maximum, unsigned long long& value)
{
    // Leading signs are rejected here because strtoull would otherwise accept "-1" and wrap it to
    // a huge value.
    if (text.empty() || text[0] == '-' || text[0] == '+')
        return false;
    errno = 0;
    char* end = nullptr;
    // Base 0 accepts "0x" hexadecimal and, for numbers with a leading 0, octal.
    const unsigned long long parsed = std::strtoull(text.c_str(), &end, 0);
    // errno catches overflow, and *end rejects trailing characters. For example, "12k" stops at
    // 'k' and fails, and "0x10" with a maximum of 2 parses to 16 and fails.
    if (errno != 0 || *end != '\0' || parsed > maximum)
        return false;
    value = parsed;
    return true;
}
