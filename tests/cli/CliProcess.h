#pragma once
// Running the kelmo tool and a kelmo-sim process from a test.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace CliProcess {
namespace fs = std::filesystem;

struct TRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

// Runs kelmo with the arguments; stdout and stderr are captured.
inline TRun Kelmo(const std::string& arguments)
{
    const fs::path errFile = fs::temp_directory_path() / ("kelmo-radio-err-" + std::to_string(::getpid()));
    const std::string command = std::string(KELMO_BIN_DIR) + "/kelmo " + arguments + " 2>" + errFile.string();
    TRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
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
    fs::remove(errFile);
    return run;
}

// A kelmo-sim process serving one device type; stopped with SIGTERM when destroyed.
class TSimProcess {
public:
    TSimProcess(const std::string& type, const fs::path& socket, std::vector<std::string> extra = {})
    {
        std::vector<std::string> words = {std::string(KELMO_BIN_DIR) + "/kelmo-sim", "--device", type, "--socket",
                                          socket.string()};
        words.insert(words.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The server creates its socket once it listens.
        for (int i = 0; i < 250 && pid_ > 0 && !fs::exists(socket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ready_ = pid_ > 0 && fs::exists(socket);
    }
    ~TSimProcess()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    bool Running() const { return ready_; }

private:
    pid_t pid_ = -1;
    bool ready_ = false;
};
} // namespace CliProcess
