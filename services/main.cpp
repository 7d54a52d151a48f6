// zembro-server: the local PlayFab-compatible back-end the game talks to when no hosted one is set.
#include "services/endpoints/outside_services.h"
#include "services/gateway/payment_gateway.h"
#include "services/playfab/command_line.h"
#include "services/playfab/password_reset.h"
#include "services/playfab/playfab_service.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <pthread.h>
#include <thread>

namespace {
// --set-password NAME: reads the new password from the first line of standard input, stores it and ends.
int setPassword(const zb::services::ServerSettings& settings, const std::string& name) {
    std::string password, error;
    std::getline(std::cin, password);
    try {
        zb::services::Database db(settings.databasePath, settings.durability);
        if (zb::services::setPassword(db, settings.pbkdf2Iterations, name, password, error)) {
            std::printf("password of %s changed; its sessions are signed out\n", name.c_str());
            return 0;
        }
    } catch (const std::exception& e) {
        error = e.what();
    }
    std::fprintf(stderr, "zembro-server: %s\n", error.c_str());
    return 1;
}
} // namespace

int main(int argc, char** argv) {
    std::string error;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string resetName;
    if (auto it = std::find(args.begin(), args.end(), "--set-password");
        it != args.end() && it + 1 != args.end()) {
        resetName = *(it + 1);
        args.erase(it, it + 2);
    }
    auto outsideSettings = zb::services::takeOutsideOptions(args, error);
    auto settings = outsideSettings ? zb::services::parseCommandLine(args, error) : std::nullopt;
    if (!settings) {
        if (!error.empty())
            std::fprintf(stderr, "zembro-server: %s\n", error.c_str());
        std::fputs((zb::services::usage() + zb::services::outsideUsage()).c_str(), stderr);
        return 2;
    }
    if (!resetName.empty())
        return setPassword(*settings, resetName);

    // Signals are taken by one waiting thread, so every worker thread is started with them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    auto service = zb::services::PlayFabService::open(*settings, error);
    if (!service) {
        std::fprintf(stderr, "zembro-server: %s\n", error.c_str());
        return 1;
    }
    // Every local service shares this server's HTTP front: register its routes here, before start(), with
    // service->routes().add(method, path, handler) or addPrefix(...) (see services/http/routes.h).
    // The carrier-billing gateway (under /gateway/) shares the back-end's database to redeem its tokens.
    zb::services::PaymentGateway gateway(service->database(), [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    });
    gateway.addRoutes(service->routes());
    zb::services::OutsideServices outside(*outsideSettings);
    if (outsideSettings->enabled) {
        outside.addRoutes(service->routes());
        if (!outside.startTimeServer(error)) {
            std::fprintf(stderr, "zembro-server: %s\n", error.c_str());
            return 1;
        }
    }
    int port = service->start();
    if (port < 0) {
        std::fprintf(stderr, "zembro-server: cannot listen on 127.0.0.1:%d\n", settings->port);
        return 1;
    }
    gateway.setPort(port);
    if (outsideSettings->enabled)
        std::printf("port sntp %d\n", outside.timeServerPort());
    std::printf("listening %d\n", port);
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stopSignals, &signal);
    service->stop();
    outside.stop();
    return 0;
}
