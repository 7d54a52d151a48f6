/*
 * Runs an HTTP server on a free loopback port inside the test process. Library worker threads
 * record each request, then look up its path in a table of answers that tests fill from their own
 * thread. One mutex guards both table and record. Construction returns only once the server is
 * running, and destruction stops it before joining its thread.
 */
#include "scripted_server.h"

#include <arpa/inet.h>
#include <chrono>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace zb::test {

std::string Received::header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

// The library listens with a backlog of 5; a burst of connections would wait for SYN retries.
class WideServer : public httplib::Server {
public:
    // Calling listen again on a listening socket replaces its backlog, so this must come after the
    // bind.
    void widenBacklog() { ::listen(svr_sock_, 256); }
};

struct ScriptedServer::Impl {
    WideServer server;
    std::thread thread;
    std::mutex mutex;
    std::map<std::string, std::function<Scripted(const Received&)>> answers;
    std::vector<Received> received;
};

ScriptedServer::ScriptedServer() : impl_(std::make_unique<Impl>()) {
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        Received r{req.method, req.path, {}, req.body};
        for (const auto& [k, v] : req.headers)
            r.headers.emplace(k, v);
        // The answer is copied under the lock but called after its release, so a script may itself
        // use on() or received(), and a slow one does not hold up other requests.
        std::function<Scripted(const Received&)> answer;
        {
            std::lock_guard lock(impl_->mutex);
            impl_->received.push_back(r);
            auto it = impl_->answers.find(req.path);
            if (it != impl_->answers.end())
                answer = it->second;
        }
        Scripted s = answer ? answer(r) : Scripted{404, "not scripted", "text/plain"};
        if (s.delayMillis)
            std::this_thread::sleep_for(std::chrono::milliseconds(s.delayMillis));
        res.status = s.status;
        if (!s.location.empty())
            res.set_header("Location", s.location);
        res.set_content(s.body, s.contentType.c_str());
    };
    impl_->server.set_tcp_nodelay(true);
    // Each kept-alive connection holds a worker; tests open many at once.
    impl_->server.new_task_queue = [] { return new httplib::ThreadPool(64); };
    impl_->server.Get(".*", handler);
    impl_->server.Post(".*", handler);
    impl_->server.Put(".*", handler);
    // Binding before the thread starts means port_ is known and fixed by the time any test reads
    // it.
    port_ = impl_->server.bind_to_any_port("127.0.0.1");
    impl_->server.widenBacklog();
    impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
    // Without this wait, a very short test could call stop() before the server loop had begun.
    while (!impl_->server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

ScriptedServer::~ScriptedServer() {
    impl_->server.stop();
    impl_->thread.join();
}

void ScriptedServer::on(const std::string& path, std::function<Scripted(const Received&)> answer) {
    std::lock_guard lock(impl_->mutex);
    impl_->answers[path] = std::move(answer);
}

void ScriptedServer::always(const std::string& path, Scripted answer) {
    on(path, [answer](const Received&) { return answer; });
}

std::vector<Received> ScriptedServer::received() {
    // The copy is made under the lock, as requests may still be arriving.
    std::lock_guard lock(impl_->mutex);
    return impl_->received;
}

int closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t size = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size);
    ::close(fd); // bound and released: nothing listens there now
    return ntohs(addr.sin_port);
}

} // namespace zb::test
