// Web requests over the libcurl multi interface: result kinds, what goes on the wire, and callbacks that
// arrive only inside poll() on the polling thread.
#include "platform/net/web_request.h"
#include "scripted_server.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace zb::test {
namespace {

// Polls like the frame loop until `done`, with a bound so a broken test fails instead of hanging.
template <class Pred> int pollUntil(WebClient& web, Pred done, int maxPolls = 5000) {
    // The condition is tested before the first poll, so the result is 0 when it already holds.
    // Otherwise it is the number of polls made, equal to maxPolls if the limit ended the loop
    // first.
    int polls = 0;
    while (!done() && polls < maxPolls) {
        web.poll(2);
        ++polls;
    }
    return polls;
}

// Turns a request with a callback into a plain call by polling until the response is in. The
// callback writes to locals here, which is why the wait comes before the return.
WebResponse fetch(WebClient& web, WebRequest request) {
    WebResponse out;
    bool done = false;
    web.send(std::move(request), [&](const WebResponse& r) {
        out = r;
        done = true;
    });
    pollUntil(web, [&] { return done; });
    // GoogleTest's ASSERT macros need a function returning void, so this one uses EXPECT.
    EXPECT_TRUE(done);
    return out;
}

TEST(WebRequest, ResultKinds) {
    ScriptedServer server;
    server.always("/ok", {200, R"({"version":"1.0","status":"OK"})"});
    server.always("/missing", {404, "no such page", "text/plain"});
    server.always("/broken", {500, "<html>oops</html>", "text/html"});
    server.always("/slow", {200, "late", "text/plain", 500});
    server.always("/big", {200, std::string(5000, 'x'), "text/plain"});

    struct Case {
        const char* name;
        std::string url;
        double timeout;
        std::size_t maxBytes;
        WebResult result;
        long code;
        std::string text;
    };
    // A 404 or 500 is still an answer and keeps its code and text; without an answer the code is
    // 0. The slow page takes 500 ms against a limit of 0.1 s. The big one has 5000 bytes against
    // 1000, and keeps code 200 because the status comes before the body.
    const Case cases[] = {
        {"answer", server.base() + "/ok", 10, 1 << 20, WebResult::Success, 200,
         R"({"version":"1.0","status":"OK"})"},
        {"not found", server.base() + "/missing", 10, 1 << 20, WebResult::ProtocolError, 404, "no such page"},
        {"server error", server.base() + "/broken", 10, 1 << 20, WebResult::ProtocolError, 500,
         "<html>oops</html>"},
        {"refused", "http://127.0.0.1:" + std::to_string(closedPort()) + "/ok", 10, 1 << 20,
         WebResult::ConnectionError, 0, ""},
        {"timed out", server.base() + "/slow", 0.1, 1 << 20, WebResult::ConnectionError, 0, ""},
        {"too large", server.base() + "/big", 10, 1000, WebResult::DataProcessingError, 200, ""},
        {"not an address", "not a url at all", 10, 1 << 20, WebResult::ConnectionError, 0, ""},
        {"other scheme", "file:///etc/passwd", 10, 1 << 20, WebResult::ConnectionError, 0, ""},
    };
    // All cases share one client, so a failed request must leave it usable for the next.
    WebClient web;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = WebRequest::get(c.url);
        request.timeoutSeconds = c.timeout;
        request.maxResponseBytes = c.maxBytes;
        auto r = fetch(web, request);
        EXPECT_EQ(r.result, c.result) << r.error;
        EXPECT_EQ(r.responseCode, c.code);
        // The text is compared only where a full answer arrived.
        if (c.result == WebResult::Success || c.result == WebResult::ProtocolError) {
            EXPECT_EQ(r.text, c.text);
        }
        // An error text is present exactly when the result is not Success, which includes an HTTP
        // error such as 404.
        EXPECT_EQ(r.error.empty(), c.result == WebResult::Success);
    }
}

TEST(WebRequest, PostCarriesHeadersAndUtf8BodyAndNoExpect) {
    ScriptedServer server;
    server.always("/score", {200, "{}"});
    WebClient web;
    std::string body =
        R"({"player":"pé 日本","received":1234})" + std::string(4000, ' '); // large enough for Expect
    // No content type is given here, so the JSON one checked below is supplied by post() itself.
    auto request = WebRequest::post(server.base() + "/score", body).header("x-api-key", "k3y");
    auto r = fetch(web, request);
    EXPECT_EQ(r.result, WebResult::Success);
    auto got = server.received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].body, body);
    EXPECT_EQ(got[0].header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(got[0].header("x-api-key"), "k3y");
    // With an Expect header, libcurl would hold back the body while waiting for an interim answer
    // from the server.
    EXPECT_FALSE(got[0].has("Expect"));
    // The server sends the name as "Content-Type", so looking up a response header must not depend
    // on case.
    EXPECT_EQ(r.header("content-type"), "application/json; charset=utf-8");
}

TEST(WebRequest, GetFollowsRedirects) {
    ScriptedServer server;
    // The redirect target is a bare path, to be resolved against the address of the first request.
    // Only the final answer reaches the callback.
    server.always("/old", {302, "", "text/plain", 0, "/new"});
    server.always("/new", {200, "moved here", "text/plain"});
    WebClient web;
    auto r = fetch(web, WebRequest::get(server.base() + "/old"));
    EXPECT_EQ(r.result, WebResult::Success);
    EXPECT_EQ(r.text, "moved here");
}

TEST(WebRequest, CallbacksRunOnlyInsidePollOnThePollingThread) {
    ScriptedServer server;
    server.always("/a", {200, "a", "text/plain", 50});
    WebClient web;
    const auto mainThread = std::this_thread::get_id();
    int calls = 0;
    // Stays true while the loop below sends, so a callback run from inside send() would fail its
    // first check.
    bool inSend = true;
    for (int i = 0; i < 20; ++i)
        web.send(WebRequest::get(server.base() + "/a"), [&](const WebResponse& r) {
            EXPECT_FALSE(inSend);
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            EXPECT_EQ(r.result, WebResult::Success);
            ++calls;
        });
    inSend = false;
    // Requests that fail at once are also reported by a poll, not by send().
    bool failed = false;
    web.send(WebRequest::get("bad url"), [&](const WebResponse&) { failed = true; });
    EXPECT_FALSE(failed);
    EXPECT_EQ(calls, 0);
    // Waits for the 20 answers and the one failure together, as their order is not fixed.
    int polls = pollUntil(web, [&] { return calls == 20 && failed; });
    EXPECT_EQ(calls, 20);
    EXPECT_GT(polls, 1); // the frames kept running while the requests were in flight
    EXPECT_EQ(web.pending(), 0u);
}

// Between frames a loop lets transfers move on: the wait ends as soon as an answer is in, and its callback
// still runs only in the next poll.
TEST(WebRequest, WaitingForResultsEndsWithTheFirstAnswerAndCallsBackOnlyInPoll) {
    ScriptedServer server;
    server.always("/a", {200, "a", "text/plain", 30});
    WebClient web;
    EXPECT_FALSE(web.waitForResults(1.0)) << "nothing in flight: no wait";
    int calls = 0;
    web.send(WebRequest::get(server.base() + "/a"), [&](const WebResponse& r) {
        EXPECT_EQ(r.result, WebResult::Success);
        ++calls;
    });
    // The wait of 1 ms runs out long before the answer, and false tells the caller that nothing is
    // ready.
    EXPECT_FALSE(web.waitForResults(0.001)) << "the answer takes 30 ms";
    // The limit is 10 s and the answer takes 30 ms, so staying under 5 s shows that the answer
    // ended the wait and not the limit.
    auto before = std::chrono::steady_clock::now();
    EXPECT_TRUE(web.waitForResults(10.0));
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5)) << "ended with the answer";
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(web.waitForResults(1.0)) << "an answer not yet delivered ends a wait at once";
    // The result is already in, so a poll without any waiting is enough to deliver it.
    web.poll(0);
    EXPECT_EQ(calls, 1);
    // A delayed request is started once due, within the same wait.
    auto later = WebRequest::get(server.base() + "/a");
    // The request begins 50 ms from now and its answer takes another 30 ms, both well within the
    // single wait below.
    later.startDelaySeconds = 0.05;
    web.send(later, [&](const WebResponse&) { ++calls; });
    EXPECT_TRUE(web.waitForResults(10.0));
    web.poll(0);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(web.pending(), 0u);
}

TEST(WebRequest, CancelledRequestsNeverCallBack) {
    ScriptedServer server;
    server.always("/a", {200, "a", "text/plain", 30});
    WebClient web;
    int calls = 0;
    auto first = web.send(WebRequest::get(server.base() + "/a"), [&](const WebResponse&) { ++calls; });
    // Declared ahead of the callback that refers to it, because the id is known only once the next
    // request has been sent.
    WebRequestId second = 0;
    web.send(WebRequest::get(server.base() + "/a"), [&](const WebResponse&) {
        ++calls;
        web.cancel(second); // a callback may cancel another request finishing in the same poll
    });
    second = web.send(WebRequest::get(server.base() + "/a"), [&](const WebResponse&) { ++calls; });
    // Cancelling succeeds once; the second attempt finds no such request and returns false.
    EXPECT_TRUE(web.cancel(first));
    EXPECT_FALSE(web.cancel(first));
    pollUntil(web, [&] { return web.pending() == 0; });
    // The first request never calls back and the middle one does. The last may finish before the
    // middle one cancels it, so either one or two calls are right.
    EXPECT_LE(calls, 2);
    EXPECT_GE(calls, 1);
    {
        WebClient dropped;
        dropped.send(WebRequest::get(server.base() + "/a"), [&](const WebResponse&) { ADD_FAILURE(); });
    } // destroyed with the request in flight: no callback, no leak
}

} // namespace
} // namespace zb::test
