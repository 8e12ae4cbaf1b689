#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Command-line words split into positional words, options with a value ("--port usb",
// "--port=usb", "-o file") and flags ("--help").
class TCliArguments {
public:
    // Options that take a value; anything else starting with '-' is a flag.
    static const std::set<std::string>& ValueOptions();

    // False with `error` set when a value option lacks its value.
    bool Parse(const std::vector<std::string>& words, std::string& error);

    const std::vector<std::string>& Positional() const { return positional_; }
    std::optional<std::string> Option(const std::string& name) const;
    // The first of several spellings that is present ("-o" or "--output").
    std::optional<std::string> Option(std::initializer_list<const char*> names) const;
    bool Flag(const std::string& name) const { return flags_.count(name) != 0; }
    const std::set<std::string>& Flags() const { return flags_; }
    const std::map<std::string, std::string>& Options() const { return options_; }

    // Parses a decimal or 0x-prefixed unsigned number up to `maximum`.
    static bool ParseUnsigned(const std::string& text, unsigned long long maximum, unsigned long long& value);

private:
    std::vector<std::string> positional_;
    std::map<std::string, std::string> options_;
    std::set<std::string> flags_;
};
