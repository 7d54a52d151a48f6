/*
 * Runs a child program and hands back what it prints as whole lines. The constructor spawns it
 * with one pipe for both output streams, the caller then calls read repeatedly, and stop, also run
 * by the destructor, ends and reaps it. pid_ and fd_ hold the state: at 0 and -1 there is nothing
 * to end or read, which is also how a failed start looks.
 */
#include "bench/common/process_output.h"

#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

std::vector<std::string> environmentIn(const std::filesystem::path& home,
                                       const std::vector<std::string>& alsoDrop) {
    std::vector<std::string> drop = {"XDG_", "ZEMBRO_"};
    drop.insert(drop.end(), alsoDrop.begin(), alsoDrop.end());
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        bool kept = true;
        // rfind at position 0 tests just the start of the entry. An empty prefix matches
        // everything, so it would drop the whole inherited environment.
        for (const auto& prefix : drop)
            kept = kept && entry.rfind(prefix, 0) != 0;
        if (kept)
            env.push_back(entry);
    }
    for (const char* dir : {"CONFIG", "DATA", "STATE", "CACHE"})
        env.push_back(std::string("XDG_") + dir + "_HOME=" + (home / dir).string());
    env.push_back("SDL_AUDIODRIVER=dummy");
    return env;
}

ProcessOutput::ProcessOutput(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    int out[2];
    if (args.empty() || ::pipe(out) != 0)
        return;
    // posix_spawn takes writable char pointers; they point into these copies, which must stay
    // unchanged until it returns.
    std::vector<std::string> argStore = args, envStore = env;
    std::vector<char*> argv, envp;
    for (auto& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    startedAt_ = std::chrono::steady_clock::now();
    int rc = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        ::close(out[0]);
        return;
    }
    pid_ = pid;
    fd_ = out[0];
}

ProcessOutput::~ProcessOutput() {
    stop();
}

ProcessOutput::Read ProcessOutput::read(int timeoutMs, std::vector<std::string>& lines) {
    if (fd_ < 0)
        return Read::Closed;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0)
        return Read::Quiet;
    char buffer[4096];
    ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n <= 0)
        return Read::Closed;
    pending_.append(buffer, std::size_t(n));
    // A chunk can end mid-line: "ab\ncd" yields ab and keeps cd, and a later "e\n" completes cde.
    for (auto end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n')) {
        lines.push_back(pending_.substr(0, end));
        pending_.erase(0, end + 1);
    }
    return Read::Lines;
}

void ProcessOutput::stop() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        // Once the child is reaped its pid may go to another process, so a second stop must not
        // signal it.
        pid_ = 0;
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}
