#pragma once
// Runs the local back-end (zembro-server) as a child process on 127.0.0.1 and stops it again. The child
// gets SIGTERM when the thread that started it ends, so start it from the main thread.
#include <map>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace zb {

struct LocalServerOptions {
    std::string executable; // path of zembro-server; empty: LocalServer::findExecutable()
    std::string databasePath;
    std::string titleId;
    int port = 0;             // 0: any free port
    int pbkdf2Iterations = 0; // 0: the server's own default
    std::vector<std::string> extraArguments;
    double startTimeoutSeconds = 15;
    // Added to the child's environment (secrets go here, not on its command line).
    std::vector<std::pair<std::string, std::string>> environment;
};

class LocalServer {
public:
    LocalServer() = default;
    ~LocalServer() { stop(); }
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // Starts the server and waits for its "listening <port>" line (lines "port <name> <number>" before it
    // announce further ports). False, with the reason, if it does
    // not come up in time.
    [[nodiscard]] bool start(const LocalServerOptions& options, std::string& error);
    // Asks it to stop (SIGTERM) and waits; kills it if it has not ended after `graceSeconds`.
    void stop(double graceSeconds = 3);
    // Ends it at once with SIGKILL, as a crash would.
    void kill();
    bool running();
    // After stop(): whether the server ended by itself with status 0 (a sanitizer finding ends it with
    // another status).
    bool exitedCleanly() const { return exitedCleanly_; }

    int port() const { return port_; }
    // A further port the server announced before listening ("port <name> <number>"), or 0.
    int announcedPort(const std::string& name) const;
    std::string baseAddress() const { return "http://127.0.0.1:" + std::to_string(port_); }
    pid_t pid() const { return pid_; }

    // zembro-server next to the running program, or in the build tree's services folder.
    static std::string findExecutable();

private:
    bool reap(bool wait);
    pid_t pid_ = -1;
    int port_ = 0;
    std::map<std::string, int> announced_;
    bool exitedCleanly_ = false;
};

} // namespace zb
