/*
 * Resolves three folders: the executable's folder, the definition data folder (from arguments),
 * and the registration backup folder (from environment variables).
 */
#include "cli/CliPaths.h"

#include "cli/CliArguments.h"

#include <cstdlib>

std::filesystem::path CliProgramFolder()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // If /proc/self/exe cannot be read, the current working directory is used as the program
    // folder.
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

std::filesystem::path CliDataFolder(const TCliArguments& args)
{
    const auto dir = args.Option("--data-dir");
    return dir ? std::filesystem::path(*dir) : CliProgramFolder() / "drv_base";
}

std::filesystem::path CliBackupFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path base;
    // A relative XDG_DATA_HOME is ignored. If HOME is also unset, "/tmp" serves as the base.
    if (data != nullptr && *data == '/')
        base = data;
    else
        base = std::filesystem::path(home != nullptr ? home : "/tmp") / ".local" / "share";
    return base / "Orvek" / "KelmoR" / "reg";
}
