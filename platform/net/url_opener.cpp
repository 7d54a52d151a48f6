#include "platform/net/url_opener.h"

#include "platform/core/log.h"
#include "platform/core/settings.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace zb {
namespace {

bool plainWebAddress(const std::string& url) {
    bool scheme = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7f) // no blanks or control characters
            return false;
    return scheme;
}

// Openers started earlier that may have ended: reaped without waiting, so none stays a zombie for long.
std::vector<pid_t>& openers() {
    static std::vector<pid_t> pids;
    return pids;
}

void reapEndedOpeners() {
    std::erase_if(openers(), [](pid_t pid) {
        int status = 0;
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

} // namespace

bool openUrl(const std::string& url, std::string* error) {
    if (!plainWebAddress(url)) {
        if (error)
            *error = "not an http or https address";
        log::error("Not opening '" + url + "': not an http or https address");
        return false;
    }
    std::string program = Settings::shared().get("url_opener", "xdg-open");
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        if (error)
            *error = program + ": " + std::strerror(rc);
        log::error("Cannot start " + program + ": " + std::strerror(rc));
        return false;
    }
    reapEndedOpeners();
    openers().push_back(pid); // it hands the address to the browser and ends
    log::info("Opened " + url);
    return true;
}

} // namespace zb
