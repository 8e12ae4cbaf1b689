#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

// A kelmo-sim process serving one device type on a socket; stopped with SIGTERM when
// destroyed. It counts as running once it has said it serves, which it says only after
// its socket listens; a simulator that exits or stays silent for 10 s is not running.
class TSimProcess {
public:
    TSimProcess(const std::string& type, const std::filesystem::path& socket, std::vector<std::string> extra = {})
    {
        std::vector<std::string> words = {std::string(KELMO_BIN_DIR) + "/kelmo-sim", "--device", type, "--socket",
                                          socket.string()};
        words.insert(words.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        int pipeFds[2] = {-1, -1};
        if (::pipe2(pipeFds, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[1]);
        output_ = pipeFds[0];
        running_ = pid_ > 0 && WaitForOutput("kelmo-sim: serving", std::chrono::seconds(10));
    }
    ~TSimProcess() { Stop(); }
    TSimProcess(const TSimProcess&) = delete;
    TSimProcess& operator=(const TSimProcess&) = delete;

    bool Running() const { return running_; }
    pid_t Pid() const { return pid_; }
    // What the simulator printed so far (its start line; with --history its frames once stopped).
    const std::string& Output() const { return text_; }

    // Stops the simulator and collects the rest of what it printed; its exit status.
    int Stop()
    {
        if (pid_ <= 0)
            return exitStatus_;
        ::kill(pid_, SIGTERM);
        while (ReadSome(-1)) {
        }
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        running_ = false;
        ::close(output_);
        output_ = -1;
        exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return exitStatus_;
    }

private:
    bool WaitForOutput(const std::string& text, std::chrono::milliseconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (text_.find(text) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                    std::chrono::steady_clock::now());
            if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count())))
                return false;
        }
        return true;
    }
    // False at the end of the output or when nothing came in time.
    bool ReadSome(int timeoutMs)
    {
        pollfd waiting{output_, POLLIN, 0};
        if (output_ < 0 || ::poll(&waiting, 1, timeoutMs) <= 0)
            return false;
        char buffer[4096];
        const ssize_t got = ::read(output_, buffer, sizeof buffer);
        if (got <= 0)
            return false;
        text_.append(buffer, static_cast<size_t>(got));
        return true;
    }

    pid_t pid_ = -1;
    int output_ = -1;
    bool running_ = false;
    int exitStatus_ = -1;
    std::string text_;
};
