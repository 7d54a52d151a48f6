/*
 * Runs the server program as a child process and learns its port from what it prints. Starting
 * forks and execs the program with its standard output on a pipe, then reads lines until the
 * listening one, the end of output or the deadline. The child's pid is the shared state: reap()
 * clears it once the process is gone, and running(), stop() and kill() all go through reap().
 */
#include "platform/net/local_server.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace zb {

// Looks relative to the running program's own file, not the working directory; the first
// executable candidate wins, and an empty result means none was found.
std::string LocalServer::findExecutable() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    auto dir = self.parent_path();
    for (const auto& candidate :
         {dir / "zembro-server", dir / "services" / "zembro-server",
          dir / ".." / "services" / "zembro-server", dir / ".." / ".." / "services" / "zembro-server"})
        if (::access(candidate.c_str(), X_OK) == 0)
            return std::filesystem::weakly_canonical(candidate, ec).string();
    return {};
}

bool LocalServer::start(const LocalServerOptions& options, std::string& error) {
    // One child at a time: an earlier one is ended first, since its pid would be overwritten
    // below.
    stop();
    exitedCleanly_ = false;
    announced_.clear();
    std::string exe = options.executable.empty() ? findExecutable() : options.executable;
    if (exe.empty() || ::access(exe.c_str(), X_OK) != 0) {
        error = "the local server program was not found";
        return false;
    }
    std::vector<std::string> args = {
        exe,          "--port",       std::to_string(options.port), "--db", options.databasePath,
        "--title-id", options.titleId};
    if (options.pbkdf2Iterations > 0) {
        args.push_back("--pbkdf2-iterations");
        args.push_back(std::to_string(options.pbkdf2Iterations));
    }
    args.insert(args.end(), options.extraArguments.begin(), options.extraArguments.end());
    // These pointers lead into the strings of args, so args must not change from here until the
    // exec.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // The environment is built before fork: only async-signal-safe calls may follow it.
    std::vector<std::string> envText;
    for (char** e = environ; e && *e; ++e)
        envText.emplace_back(*e);
    for (const auto& [name, value] : options.environment)
        envText.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& e : envText)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    int out[2];
    // Close-on-exec drops both pipe ends in the server; the copy that dup2 puts on standard output
    // lacks the flag and survives.
    if (::pipe2(out, O_CLOEXEC) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    pid_t parent = ::getpid();
    pid_t pid = ::fork();
    if (pid < 0) {
        error = std::string("fork: ") + std::strerror(errno);
        ::close(out[0]);
        ::close(out[1]);
        return false;
    }
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec. The server ends with us if we die.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The death signal covers a parent that dies after the prctl call; a changed parent pid
        // shows that it died before.
        if (::getppid() != parent)
            ::_exit(127);
        ::dup2(out[1], STDOUT_FILENO);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(out[1]);
    pid_ = pid;

    // Read "listening <port>\n" from its standard output.
    std::string line;
    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(options.startTimeoutSeconds);
    bool done = false;
    bool closedOutput = false;
    while (!done) {
        // Recomputed each round, so interrupted polls and partial output don't extend the total
        // wait.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{out[0], POLLIN, 0};
        int ready = ::poll(&p, 1, int(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char buffer[128];
        ssize_t n = ::read(out[0], buffer, sizeof buffer);
        // Zero is the end of output, which can show up here because the parent closed its own
        // write end after the fork.
        if (n <= 0) {
            closedOutput = n == 0;
            break;
        }
        // A read may stop mid-line, so the tail waits for its newline. If "port a 7001\nlistening
        // 80" arrives first, the port is stored and "listening 80" stays; a following "80\n"
        // completes it to 8080 rather than passing for port 80.
        line.append(buffer, std::size_t(n));
        // Announcements come first, one a line; the "listening" line ends the start.
        for (auto end = line.find('\n'); end != std::string::npos && !done; end = line.find('\n')) {
            std::string one = line.substr(0, end);
            char name[64] = {};
            int number = 0;
            // The line is left in the buffer, because the port is parsed from it after the loop.
            if (one.rfind("listening", 0) == 0) {
                done = true;
                break;
            }
            if (std::sscanf(one.c_str(), "port %63s %d", name, &number) == 2)
                announced_[name] = number;
            line.erase(0, end + 1);
        }
    }
    ::close(out[0]);
    int port = 0;
    if (done && std::sscanf(line.c_str(), "listening %d", &port) == 1 && port > 0) {
        port_ = port;
        return true;
    }
    // The output closes a moment before the process can be reaped: give an ending server that moment, so
    // it is reported as ended rather than as slow.
    bool ended = !running();
    // At most 200 waits of 5 ms, about a second, and none when the start merely timed out.
    for (int i = 0; closedOutput && !ended && i < 200; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ended = !running();
    }
    // Decided before kill(), which would make a slow server look ended too.
    error = ended ? "the local server ended at start-up" : "the local server did not start in time";
    kill();
    return false;
}

// Names the server didn't announce give 0. The entries outlast the process and are cleared at the
// next start.
int LocalServer::announcedPort(const std::string& name) const {
    auto it = announced_.find(name);
    return it == announced_.end() ? 0 : it->second;
}

// True when no child is left to wait for. Clearing the pid matters: once collected, the system may
// give that number to another process, which a later signal would hit. ECHILD means the status
// can't be had, so the exit counts as ended but not clean.
bool LocalServer::reap(bool wait) {
    if (pid_ <= 0)
        return true;
    int status = 0;
    pid_t r = ::waitpid(pid_, &status, wait ? 0 : WNOHANG);
    if (r == pid_ || (r < 0 && errno == ECHILD)) {
        exitedCleanly_ = r == pid_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        pid_ = -1;
        port_ = 0;
        return true;
    }
    return false;
}

// More than a query: it collects a child that has ended, which also resets the port and records
// whether the exit was clean.
bool LocalServer::running() {
    return !reap(false);
}

// Asks with SIGTERM and checks every 5 ms, returning as soon as the child is collected; when the
// grace runs out, or is zero, it is killed.
void LocalServer::stop(double graceSeconds) {
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGTERM);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(graceSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (reap(false))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill();
}

void LocalServer::kill() {
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    // Blocking is fine here, as SIGKILL can't be caught or ignored; it also keeps a zombie from
    // being left behind.
    reap(true);
}

} // namespace zb
