/*
 * Runs HTTP requests side by side on one thread with libcurl's multi interface. A sent request
 * becomes a Transfer that moves between lists: waiting while its start delay runs, active while
 * libcurl has it, then finished. Data moves only while the caller is inside poll() or
 * waitForResults(), and callbacks run only from poll(), so a caller has to keep polling. Each
 * Transfer is owned by the list it is in, and taking it out of the active list has to go together
 * with removing its handle from libcurl.
 */
#include "platform/net/web_request.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <curl/curl.h>
#include <mutex>
#include <thread>

namespace zb {

WebRequest WebRequest::get(std::string url) {
    WebRequest r;
    r.url = std::move(url);
    return r;
}

WebRequest WebRequest::post(std::string url, std::string body, std::string contentType) {
    WebRequest r;
    r.method = "POST";
    r.url = std::move(url);
    r.body = std::move(body);
    r.headers.emplace_back("Content-Type", std::move(contentType));
    return r;
}

WebRequest& WebRequest::header(std::string name, std::string value) {
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

std::string WebResponse::header(const std::string& lowerCaseName) const {
    auto it = headers.find(lowerCaseName);
    return it == headers.end() ? std::string() : it->second;
}

namespace {

// One request with all that libcurl needs while it runs. libcurl keeps pointers to this object,
// its error buffer and its body, so it must stay at one address; the lists therefore hold it by
// unique_ptr and move just the pointer.
struct Transfer {
    WebRequestId id = 0;
    WebRequest request;
    WebClient::Callback callback;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::chrono::steady_clock::time_point startAt;
    WebResponse response;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // The handle goes first because it still refers to the header list. It must already be out of
    // the multi handle by now.
    ~Transfer() {
        if (easy)
            curl_easy_cleanup(easy);
        curl_slist_free_all(headerList);
    }
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::size_t n = size * count;
    // Checked before appending, so the text never grows past the limit: with a limit of 100 and 90
    // bytes held, a block of 20 is refused whole. The flag lets complete() tell this stop from a
    // network failure.
    if (t->response.text.size() + n > t->request.maxResponseBytes) {
        t->tooLarge = true;
        return 0; // makes libcurl stop with CURLE_WRITE_ERROR
    }
    t->response.text.append(data, n);
    return n;
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::size_t n = size * count;
    std::string line(data, n);
    if (line.rfind("HTTP/", 0) == 0) {
        t->response.headers.clear(); // a new answer (after a redirect or a 100 Continue)
        return n;
    }
    auto colon = line.find(':');
    // The blank line that ends the headers has no colon and is passed over. The full count is
    // returned even so, because any other number makes libcurl abort the transfer.
    if (colon == std::string::npos)
        return n;
    std::string name = line.substr(0, colon);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    auto value = line.substr(colon + 1);
    auto first = value.find_first_not_of(" \t");
    auto last = value.find_last_not_of(" \t\r\n");
    // "Content-Type: text/plain" with its line end is stored as "content-type" and "text/plain".
    // When a name comes twice in one answer, the later value replaces the earlier one.
    t->response.headers[name] =
        first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
    return n;
}

bool isPost(const WebRequest& r) {
    return r.method == "POST" || r.method == "post";
}

} // namespace

// The lists a Transfer passes through, and the multi handle that drives the active ones. The lists
// are disjoint, and an id is looked for in each of them when it is cancelled.
struct WebClient::Impl {
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> waiting; // sent with a start delay that has not passed
    std::vector<std::unique_ptr<Transfer>> active;
    std::vector<std::unique_ptr<Transfer>> finished;              // ready to call back
    std::vector<std::unique_ptr<Transfer>>* delivering = nullptr; // being called back by poll()
    WebRequestId nextId = 1;

    // Sets up the handle and gives it to libcurl without moving any data yet. A failure is
    // reported by leaving a text in response.error, which start() tests right afterwards.
    void begin(Transfer& t) {
        t.easy = curl_easy_init();
        if (!t.easy) {
            t.response.error = "cannot start a transfer";
            return;
        }
        CURL* e = t.easy;
        curl_easy_setopt(e, CURLOPT_URL, t.request.url.c_str());
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        // The floor of one millisecond matters because libcurl takes a timeout of 0 as none at
        // all: 0.0002 seconds becomes 1, and 2.5 becomes 2500. Connecting gets the same time, but
        // at most 10 seconds of it.
        long timeoutMs = long(std::max(0.001, t.request.timeoutSeconds) * 1000);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::min(timeoutMs, 10000L));
        if (isPost(t.request)) {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            // libcurl does not copy the body, so request.body must stay unchanged until the
            // transfer ends. The explicit size lets it contain zero bytes.
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.request.body.data());
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(t.request.body.size()));
        } else {
            // Redirects are followed here but not for a POST: a POST answered with 302 ends there,
            // and complete() counts it as a success with code 302.
            curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, t.request.method.c_str());
            curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
            curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        }
        // No "Expect: 100-continue" round trip before larger bodies.
        t.headerList = curl_slist_append(t.headerList, "Expect:");
        for (const auto& [name, value] : t.request.headers)
            t.headerList = curl_slist_append(t.headerList, (name + ": " + value).c_str());
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);
        // Lets collect() find the Transfer again from the bare handle in libcurl's message.
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        if (curl_multi_add_handle(multi, e) != CURLM_OK)
            t.response.error = "cannot queue the transfer";
    }

    // Sorts the ending into one result. The size limit is tested first, since stopping in onBody
    // also shows up as a libcurl error. An answer of 400 or more is a protocol error, though its
    // text and headers are kept for the callback.
    void complete(Transfer& t, CURLcode code) {
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &t.response.responseCode);
        if (t.tooLarge) {
            t.response.result = WebResult::DataProcessingError;
            t.response.error =
                "the answer is larger than " + std::to_string(t.request.maxResponseBytes) + " bytes";
        } else if (code != CURLE_OK) {
            t.response.result = WebResult::ConnectionError;
            t.response.error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
            t.response.unanswered = code == CURLE_GOT_NOTHING;
        } else if (t.response.responseCode >= 400) {
            t.response.result = WebResult::ProtocolError;
            t.response.error = "HTTP " + std::to_string(t.response.responseCode);
        } else {
            t.response.result = WebResult::Success;
        }
    }

    // Puts the Transfer in the active list, or straight into finished when it could not begin. No
    // callback runs from here, so send() never calls back into its caller.
    void start(std::unique_ptr<Transfer> t) {
        begin(*t);
        if (!t->response.error.empty()) {
            t->response.result = WebResult::ConnectionError;
            finished.push_back(std::move(t)); // reported in the next poll, like any other ending
        } else {
            active.push_back(std::move(t));
        }
    }

    // Starts the delayed transfers that are due; returns when the next one is.
    std::chrono::steady_clock::time_point startDue() {
        auto now = std::chrono::steady_clock::now();
        auto next = std::chrono::steady_clock::time_point::max();
        for (auto it = waiting.begin(); it != waiting.end();) {
            if ((*it)->startAt <= now) {
                auto t = std::move(*it);
                it = waiting.erase(it);
                // Already erased from the waiting list, and start() adds only to the other two, so
                // the iterator stays valid.
                start(std::move(t));
            } else {
                next = std::min(next, (*it)->startAt);
                ++it;
            }
        }
        return next;
    }

    // Moves each transfer that libcurl reports as done from active to finished, with its result
    // filled in.
    void collect() {
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE)
                continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            // Read before the handle is removed, because removing it makes the message invalid.
            CURLcode code = msg->data.result;
            curl_multi_remove_handle(multi, msg->easy_handle);
            auto it = std::find_if(active.begin(), active.end(), [&](auto& p) { return p.get() == t; });
            if (it == active.end())
                continue;
            complete(**it, code);
            finished.push_back(std::move(*it));
            active.erase(it);
        }
    }
};

WebClient::WebClient() : impl_(std::make_unique<Impl>()) {
    static std::once_flag once;
    // libcurl's global setup has to come before any handle and is done once for all clients.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    impl_->multi = curl_multi_init();
}

WebClient::~WebClient() {
    // Handles have to leave the multi handle before they are cleaned up, and the multi handle goes
    // last. Requests still pending are dropped without their callbacks being run.
    for (auto& t : impl_->active)
        if (t->easy)
            curl_multi_remove_handle(impl_->multi, t->easy);
    impl_->waiting.clear();
    impl_->active.clear();
    impl_->finished.clear();
    curl_multi_cleanup(impl_->multi);
}

WebClient& WebClient::shared() {
    static WebClient client;
    return client;
}

// Takes over the request and returns its id. A request without a delay is given to libcurl at
// once, but its first bytes move in the next poll() or waitForResults().
WebRequestId WebClient::send(WebRequest request, Callback callback) {
    auto t = std::make_unique<Transfer>();
    t->id = impl_->nextId++;
    t->request = std::move(request);
    t->callback = std::move(callback);
    WebRequestId id = t->id;
    if (t->request.startDelaySeconds > 0) {
        t->startAt = std::chrono::steady_clock::now() +
                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                         std::chrono::duration<double>(t->request.startDelaySeconds));
        impl_->waiting.push_back(std::move(t));
    } else {
        impl_->start(std::move(t));
    }
    return id;
}

// Drops a request wherever it is, so that its callback will not run. Returns false for an unknown
// id, and for one whose callback has already run or is running now.
bool WebClient::cancel(WebRequestId id) {
    auto match = [id](const std::unique_ptr<Transfer>& t) { return t->id == id; };
    auto w = std::find_if(impl_->waiting.begin(), impl_->waiting.end(), match);
    if (w != impl_->waiting.end()) {
        impl_->waiting.erase(w);
        return true;
    }
    auto it = std::find_if(impl_->active.begin(), impl_->active.end(), match);
    if (it != impl_->active.end()) {
        curl_multi_remove_handle(impl_->multi, (*it)->easy);
        impl_->active.erase(it);
        return true;
    }
    auto f = std::find_if(impl_->finished.begin(), impl_->finished.end(), match);
    if (f != impl_->finished.end()) {
        impl_->finished.erase(f);
        return true;
    }
    if (impl_->delivering)
        for (auto& t : *impl_->delivering)
            if (t->id == id && t->callback) {
                // Only the callback is cleared: poll() is looping over this list, and erasing from
                // it would break the loop.
                t->callback = nullptr;
                return true;
            }
    return false;
}

void WebClient::poll(int waitMillis) {
    int running = 0;
    if (!impl_->waiting.empty()) {
        auto next = impl_->startDue();
        // With nothing else to wait for, a headless caller's wait ends when the next delayed one is due.
        if (waitMillis > 0 && impl_->active.empty() && impl_->finished.empty() && !impl_->waiting.empty()) {
            // Until the start itself, not a whole millisecond before it: a wait cut short to nothing would
            // have a caller that polls in a loop spin through its polls before the start is due.
            auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMillis);
            std::this_thread::sleep_until(std::min(next, until));
            // Starts the one just waited for, so that this same poll can already work on it.
            impl_->startDue();
        }
    }
    if (!impl_->active.empty()) {
        curl_multi_perform(impl_->multi, &running);
        impl_->collect();
        // Waits only if the first round finished nothing. The wait ends early on network activity
        // and is followed by a single round, so a poll may well return with no result.
        if (waitMillis > 0 && impl_->finished.empty() && !impl_->active.empty()) {
            curl_multi_poll(impl_->multi, nullptr, 0, waitMillis, nullptr);
            curl_multi_perform(impl_->multi, &running);
            impl_->collect();
        }
    }
    // Callbacks may send new requests or cancel others, so take the finished list first.
    auto done = std::move(impl_->finished);
    // A moved-from vector has no promised content, so it is emptied explicitly before callbacks
    // can cause additions to it.
    impl_->finished.clear();
    impl_->delivering = &done;
    for (auto& t : done)
        if (auto callback = std::move(t->callback)) {
            t->callback = nullptr;
            callback(t->response);
        }
    impl_->delivering = nullptr;
}

// Drives transfers until one has finished, the time is up or nothing is left to wait for. It runs
// no callbacks: true means that the next poll() has something to deliver.
bool WebClient::waitForResults(double seconds) {
    using namespace std::chrono;
    const auto end = steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(seconds));
    while (impl_->finished.empty()) {
        auto nextStart = impl_->waiting.empty() ? steady_clock::time_point::max() : impl_->startDue();
        if (!impl_->finished.empty())
            break; // a delayed start that could not even begin
        auto now = steady_clock::now();
        if (now >= end)
            break;
        if (impl_->active.empty()) {
            if (impl_->waiting.empty())
                break;
            // With no transfer running, there is nothing for libcurl to watch, so the thread
            // sleeps until the next start or the end.
            std::this_thread::sleep_until(std::min(nextStart, end));
            continue;
        }
        int running = 0;
        curl_multi_perform(impl_->multi, &running);
        impl_->collect();
        if (!impl_->finished.empty())
            break;
        auto until = std::min(end, nextStart);
        // Rounded down to whole milliseconds, so 0.4 ms left gives 0. If that was the end, the
        // wait is over; if it was a delayed start, the loop goes round until startDue() takes it.
        int millis = int(duration_cast<milliseconds>(until - steady_clock::now()).count());
        if (millis <= 0) {
            if (until == end)
                break;
            continue;
        }
        curl_multi_poll(impl_->multi, nullptr, 0, millis, nullptr);
    }
    return !impl_->finished.empty();
}

// Counts finished requests too, until poll() takes them for delivery; those being called back are
// no longer included.
std::size_t WebClient::pending() const {
    return impl_->waiting.size() + impl_->active.size() + impl_->finished.size();
}

} // namespace zb
