#pragma once
#include "cli/CliArguments.h"

#include <functional>
#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <vector>

// What a command gets to work with.
struct TCliContext {
    const TCliArguments& Args;
    std::ostream& Out;
    std::ostream& Err;
};

// Exit codes of the kelmo tool.
namespace CliExit {
constexpr int kOk = 0;
constexpr int kDeviceError = 1;
constexpr int kUsage = 2;
// Stopped by SIGINT or SIGTERM (128 + SIGINT, as shells report Ctrl-C).
constexpr int kInterrupted = 130;
} // namespace CliExit

// One subcommand: the words that name it ("memory", "read"), its synopsis and its work.
struct TCliCommand {
    std::vector<std::string> Words;
    std::string Synopsis;
    std::string Summary;
    std::function<int(TCliContext&)> Run;
    // Positional words the command takes after its name ("config show FILE": 1).
    size_t MaxOperands = 0;
};

// The table of subcommands. Each command file registers its commands with a static
// TCliCommandRegistrar, so new command groups need no change here.
class TCommandRegistry {
public:
    static TCommandRegistry& Instance();
    void Add(TCliCommand command);
    // The command whose words start the positional words (longest match); `consumed` is
    // the number of words that named it.
    const TCliCommand* Find(const std::vector<std::string>& words, size_t& consumed) const;
    const std::vector<TCliCommand>& Commands() const { return commands_; }
    // Flags ("--config-mode") a command takes; any other flag is a usage error.
    void AddFlag(const std::vector<std::string>& words, const std::string& flag);
    bool AcceptsFlag(const TCliCommand& command, const std::string& flag) const;

private:
    std::vector<TCliCommand> commands_;
    std::map<std::vector<std::string>, std::set<std::string>> flags_;
};

struct TCliCommandRegistrar {
    explicit TCliCommandRegistrar(TCliCommand command, std::vector<std::string> flags = {})
    {
        for (const std::string& flag : flags)
            TCommandRegistry::Instance().AddFlag(command.Words, flag);
        TCommandRegistry::Instance().Add(std::move(command));
    }
};
