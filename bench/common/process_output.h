#pragma once
// A program started with its output and errors in one pipe, read a line at a time as it prints: what a
// benchmark that times the real game by its log lines needs.
#include <chrono>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

// This process's environment without XDG_ and ZEMBRO_ entries nor those starting with one of `alsoDrop`,
// then the XDG folders inside `home` and the dummy sound driver: a run that shares nothing with the user's.
std::vector<std::string> environmentIn(const std::filesystem::path& home,
                                       const std::vector<std::string>& alsoDrop = {});

class ProcessOutput {
public:
    // Starts `args[0]` with `args` and `env` (NAME=value entries).
    ProcessOutput(const std::vector<std::string>& args, const std::vector<std::string>& env);
    ~ProcessOutput();
    ProcessOutput(const ProcessOutput&) = delete;
    ProcessOutput& operator=(const ProcessOutput&) = delete;

    [[nodiscard]] bool started() const { return pid_ > 0; }
    [[nodiscard]] pid_t pid() const { return pid_; }
    // The moment just before the program was started.
    [[nodiscard]] std::chrono::steady_clock::time_point startedAt() const { return startedAt_; }

    enum class Read { Lines, Quiet, Closed };
    // Waits up to `timeoutMs` for output and appends the whole lines it brings to `lines`: Quiet when
    // nothing came, Closed once the output has ended.
    [[nodiscard]] Read read(int timeoutMs, std::vector<std::string>& lines);
    // Asks the program to end (SIGTERM) and waits for it; again, it does nothing.
    void stop();

private:
    pid_t pid_ = 0;
    int fd_ = -1;
    std::string pending_;
    std::chrono::steady_clock::time_point startedAt_;
};
