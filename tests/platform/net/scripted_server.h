#pragma once
// A test HTTP server on 127.0.0.1 whose answers the test scripts, and which records what it was sent.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zb::test {

struct Received {
    std::string method;
    std::string path;
    std::multimap<std::string, std::string> headers;
    std::string body;
    bool has(const std::string& header) const { return headers.count(header) > 0; }
    std::string header(const std::string& name) const;
};

struct Scripted {
    int status = 200;
    std::string body;
    std::string contentType = "application/json; charset=utf-8";
    int delayMillis = 0;
    std::string location; // a redirect target
};

class ScriptedServer {
public:
    ScriptedServer();
    ~ScriptedServer();
    // Answers every request on `path` (any method) with what `answer` returns.
    void on(const std::string& path, std::function<Scripted(const Received&)> answer);
    void always(const std::string& path, Scripted answer);
    std::vector<Received> received();
    int port() const { return port_; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

// A port on 127.0.0.1 that nothing listens on.
int closedPort();

} // namespace zb::test
