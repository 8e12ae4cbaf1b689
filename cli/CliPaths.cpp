#include "cli/CliPaths.h"

#include "cli/CliArguments.h"

std::filesystem::path CliProgramFolder()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

std::filesystem::path CliDataFolder(const TCliArguments& args)
{
    const auto dir = args.Option("--data-dir");
    return dir ? std::filesystem::path(*dir) : CliProgramFolder() / "drv_base";
}
