/*
 * A single process-wide registry is filled by static registrars. It finds the command whose words
 * form the longest prefix of the positional words, and it records the flags each command accepts,
 * keyed by that command's words.
 */
#include "cli/CommandRegistry.h"

TCommandRegistry& TCommandRegistry::Instance()
{
    static TCommandRegistry registry;
    return registry;
}

void TCommandRegistry::Add(TCliCommand command)
{
    commands_.push_back(std::move(command));
}

const TCliCommand* TCommandRegistry::Find(const std::vector<std::string>& words, size_t& consumed) const
{
    const TCliCommand* best = nullptr;
    consumed = 0;
    for (const TCliCommand& command : commands_) {
        const size_t n = command.Words.size();
        // Commands no longer than the current best are skipped, so the longest match wins, and
        // among equal lengths the first one registered wins. For example, "config show a.rcfg"
        // matches {"config", "show"} with consumed = 2.
        if (n > words.size() || n <= consumed)
            continue;
        bool matches = true;
        for (size_t i = 0; i < n && matches; ++i)
            matches = words[i] == command.Words[i];
        if (matches) {
            best = &command;
            consumed = n;
        }
    }
    return best;
}

void TCommandRegistry::AddFlag(const std::vector<std::string>& words, const std::string& flag)
{
    flags_[words].insert(flag);
}

bool TCommandRegistry::AcceptsFlag(const TCliCommand& command, const std::string& flag) const
{
    const auto found = flags_.find(command.Words);
    return found != flags_.end() && found->second.count(flag) != 0;
}
