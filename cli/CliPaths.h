#pragma once

#include <filesystem>

class TCliArguments;

// The folder of the running executable (drv_base/ and help/ sit beside it).
std::filesystem::path CliProgramFolder();
// The memory-map definitions: --data-dir, else drv_base beside the executable.
std::filesystem::path CliDataFolder(const TCliArguments& args);
// The registration-backup folder the window uses by default: "reg" in the user's data
// folder ($XDG_DATA_HOME, else ~/.local/share, then Orvek/KelmoR).
std::filesystem::path CliBackupFolder();
