#pragma once
// Running the kelmo tools from a test as an installer's shell would: the exit status,
// what went to stdout and what went to stderr.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace KelmoProcess {

struct TRun {
    int Status = -1; // -1 when the command did not end by itself (killed by a signal)
    std::string Out;
    std::string Err;
};

// Runs a shell command line. stdout comes through a pipe; stderr goes to errFile and is
// read back once the command has ended, so neither stream can stall the other.
inline TRun Shell(const std::string& commandLine, const std::filesystem::path& errFile)
{
    TRun run;
    FILE* pipe = ::popen((commandLine + " 2>'" + errFile.string() + "'").c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.Out.append(buffer, got);
    const int status = ::pclose(pipe);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile);
    run.Err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

// The command line that starts one of the built tools ("kelmo", "kelmo-sim") with the
// arguments, which are shell words.
inline std::string Tool(const std::string& name, const std::string& arguments)
{
    return std::string(KELMO_BIN_DIR) + "/" + name + " " + arguments;
}

// Runs kelmo with the arguments; its stderr passes through a file of this process that
// is gone afterwards.
inline TRun Kelmo(const std::string& arguments)
{
    const std::filesystem::path errFile =
        std::filesystem::temp_directory_path() / ("kelmo-test-err-" + std::to_string(::getpid()));
    TRun run = Shell(Tool("kelmo", arguments), errFile);
    std::filesystem::remove(errFile);
    return run;
}

// Runs kelmo with the arguments, its stderr kept in errFile.
inline TRun Kelmo(const std::string& arguments, const std::filesystem::path& errFile)
{
    return Shell(Tool("kelmo", arguments), errFile);
}

} // namespace KelmoProcess
