/*
 * Keeps a clock based on a network time server. GetTime() begins an update of up to maxRetry
 * attempts; update() polls until one attempt succeeds or all have failed, and either end is
 * reported through onTimeReceive. Between updates time() carries the last reading forward with the
 * engine's running time. Host names are resolved on a separate thread, whose result pollAttempt()
 * picks up.
 */
#include "online/unbiased_time.h"

#include "online/sntp_packet.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/settings.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>

namespace {
// 70 years with 17 leap days are 25567 days, or 2208988800 seconds.
constexpr std::uint64_t kMillisFrom1900To1970 = 2208988800ull * 1000;
}

// A host name resolved off the main loop; the clock joins the thread before it goes.
struct UnbiasedTime::Resolution {
    std::thread thread;
    std::atomic<bool> done{false};
    std::optional<zb::UdpEndpoint> result;
    std::string error;
    ~Resolution() {
        if (thread.joinable())
            thread.join();
    }
};

UnbiasedTime& UnbiasedTime::Instance() {
    // addComponent() has to run awake() before it returns, because that sets the instance_
    // dereferenced below.
    if (!instance_) {
        zb::Engine* engine = zb::Engine::current();
        auto& o = engine->createObject("UnbiasedTimeManager");
        engine->dontDestroyOnLoad(o);
        o.addComponent<UnbiasedTime>();
    }
    return *instance_;
}

void UnbiasedTime::awake() {
    instance_ = this;
    ntpServer = zb::Settings::shared().get("time.server", "");
    std::string error;
    if (!socket_.open(0, 0, &error))
        zb::log::error("The clock's socket did not open: " + error);
    GetTime();
}

void UnbiasedTime::onDestroy() {
    resolving_.reset(); // joins a resolution still running
    socket_.close();
    if (instance_ == this)
        instance_ = nullptr;
}

double UnbiasedTime::now() const {
    return engine().time().realTime;
}

std::uint64_t UnbiasedTime::nowMillis() const {
    return std::uint64_t(std::max(0.0, now()) * 1000.0);
}

// A reading of 1000000 taken at game time 5000 gives 1002500 at game time 7500.
std::uint64_t UnbiasedTime::time() const {
    return lastNetworkTime + (nowMillis() - lastUpdatedGameTime);
}

std::chrono::sys_time<std::chrono::milliseconds> UnbiasedTime::dateTime() const {
    auto sinceUnixEpoch = std::int64_t(time()) - std::int64_t(kMillisFrom1900To1970);
    return std::chrono::sys_time<std::chrono::milliseconds>(std::chrono::milliseconds(sinceUnixEpoch));
}

// Does nothing during an update or before retryAt_, so callers may ask as often as they like.
void UnbiasedTime::GetTime() {
    if (isUpdating || now() < retryAt_)
        return;
    isUpdating = true;
    trycount = 0;
    startAttempt();
}

void UnbiasedTime::onApplicationFocus(bool focused) {
    if (!focused)
        return;
    if (!isUpdating)
        trycount = 0;
    GetTime();
}

void UnbiasedTime::update() {
    if (isUpdating) {
        pollAttempt();
        return;
    }
    // Having no reading yet counts as due at once; after a failed update the back-off in GetTime()
    // holds the next one off.
    if (nowMillis() - lastUpdatedGameTime > refreshInterval * 1000 || lastNetworkTime == 0)
        GetTime();
}

void UnbiasedTime::startAttempt() {
    attempting_ = true;
    attemptStarted_ = now();
    // Once an address is known, later attempts reuse ipEndPoint; while a resolution is still
    // running they wait for it instead of starting another.
    if (!hasIp && !resolving_) {
        std::string host;
        std::uint16_t port = 123;
        if (ntpServer.empty() || !zb::splitHostPort(ntpServer, 123, host, port))
            return attemptFailed("no time server is set (time.server)");
        // A dotted address needs no resolver; a name is resolved off the main loop.
        if (host.find_first_not_of("0123456789.") == std::string::npos) {
            auto dotted = zb::resolveIpv4(host, port);
            if (!dotted)
                return attemptFailed("the time server address " + host + " is not valid");
            ipEndPoint = *dotted;
            hasIp = true;
        } else {
            resolving_ = std::make_shared<Resolution>();
            // The thread uses a plain pointer, which stays valid because Resolution's destructor
            // joins before its fields go.
            Resolution* r = resolving_.get();
            r->thread = std::thread([r, host, port] {
                r->result = zb::resolveIpv4(host, port, &r->error);
                r->done = true;
            });
            return; // sent once resolved
        }
    }
    if (!hasIp)
        return; // still resolving
    // Replies left over from an earlier attempt are not this attempt's answer.
    while (socket_.receive(0)) {
    }
    auto request = zb::online::sntpRequest();
    if (!socket_.sendTo(ipEndPoint, request))
        attemptFailed("the request could not be sent to " + ipEndPoint.text());
}

void UnbiasedTime::pollAttempt() {
    if (!attempting_)
        return;
    if (resolving_ && resolving_->done) {
        auto r = std::move(resolving_);
        // Joined before result is read. resolving_ is empty by now, so after a failure the next
        // attempt starts a fresh resolution.
        r->thread.join();
        if (!r->result)
            return attemptFailed(r->error);
        ipEndPoint = *r->result;
        hasIp = true;
        double started = attemptStarted_;
        startAttempt();
        attemptStarted_ = started; // the resolution counts against the attempt's limit
        if (!attempting_)
            return;
    }
    while (auto datagram = socket_.receive(0)) {
        if (datagram->from != ipEndPoint)
            continue; // not the server we asked
        // An unusable reply is skipped and the wait goes on until the time limit.
        if (auto reading = zb::online::readSntpReply(datagram->data))
            return succeed(*reading);
    }
    if (now() - attemptStarted_ >= kAttemptSeconds)
        attemptFailed("no answer from " + (hasIp ? ipEndPoint.text() : ntpServer) + " within 5 s");
}

void UnbiasedTime::succeed(std::uint64_t reading) {
    attempting_ = false;
    ++trycount;
    lastNetworkTime = reading;
    // Must change together with lastNetworkTime, as time() adds the game time elapsed since this
    // moment.
    lastUpdatedGameTime = nowMillis();
    isUpdating = false;
    failed = false;
    backOff_ = kFirstBackOffSeconds;
    retryAt_ = 0;
    // Called last, so that listeners see the new time and may start another update.
    onTimeReceive.invoke(true, reading);
}

void UnbiasedTime::attemptFailed(const std::string& why) {
    attempting_ = false;
    ++trycount;
    zb::log::info("Time request attempt failed: " + why);
    // With maxRetry 3, the first two failures start again at once and the third ends the update.
    if (trycount < maxRetry) {
        zb::log::info("Retrying to get server time");
        attempting_ = true;
        startAttempt();
        return;
    }
    zb::log::error("Failed to get server time");
    failed = true;
    isUpdating = false;
    // The wait doubles with each failed update up to kLongestBackOffSeconds; a success resets it.
    retryAt_ = now() + backOff_;
    backOff_ = std::min(kLongestBackOffSeconds, backOff_ * 2);
    onTimeReceive.invoke(false, 0);
}
