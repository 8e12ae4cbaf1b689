#pragma once

#include <filesystem>

class TCliArguments;

// The folder of the running executable (drv_base/ and help/ sit beside it).
std::filesystem::path CliProgramFolder();
// The memory-map definitions: --data-dir, else drv_base beside the executable.
std::filesystem::path CliDataFolder(const TCliArguments& args);
