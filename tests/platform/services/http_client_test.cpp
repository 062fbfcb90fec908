#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "local_http_server.hpp"
#include "platform/services/curl_http_client.hpp"
#include "platform/services/doubles/fake_http_client.hpp"
#include "support/test_support.hpp"

namespace platform {
namespace {

using namespace std::chrono_literals;
using test_support::LocalHttpServer;
using test_support::LogCapture;
using test_support::RefusingPort;
using test_support::TempFolder;
using test_support::WriteFile;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Pumps like a frame loop until the request is done; bounded so a fault cannot hang the suite.
bool PumpUntilDone(HttpClient& client, const WebRequest& request) {
    for (int frame = 0; frame < 3000 && !request.IsDone(); ++frame) {
        client.Pump();
        if (!request.IsDone()) std::this_thread::sleep_for(3ms);
    }
    return request.IsDone();
}

class HttpCurl : public ::testing::Test {
  protected:
    using Reply = LocalHttpServer::Reply;
    static Reply Text(std::string body, int status = 200) {
        Reply reply;
        reply.status = status;
        reply.body = std::move(body);
        return reply;
    }
    static Reply Redirect(std::string location) {
        Reply reply = Text("", 302);
        reply.headers.push_back("Location: " + location);
        return reply;
    }

    void SetUp() override {
        ASSERT_TRUE(server.Running());
        server.Route("/hello", Text("hello there"));
        server.Route("/exact", Text(std::string(1000, 'e')));
        server.Route("/big-announced", Text(std::string(200000, 'b')));
        Reply unannounced = Text(std::string(200000, 'u'));
        unannounced.announceLength = false;
        server.Route("/big-unannounced", unannounced);
        Reply endless;
        endless.endless = true;
        server.Route("/endless", endless);
        Reply slow = Text("late");
        slow.holdUntilStopped = true;
        server.Route("/slow", slow);
        server.Route("/to-hello", Redirect("/hello"));
        server.Route("/to-file", Redirect("file://" + (folder / "secret.txt").string()));
        WriteFile(folder / "secret.txt", "SECRET-FILE");
    }

    static HttpOptions Options(std::chrono::milliseconds timeout, std::size_t maxReplyBytes = 64 * 1024) {
        HttpOptions options;
        options.connectTimeout = timeout;
        options.totalTimeout = timeout;
        options.maxReplyBytes = maxReplyBytes;
        return options;
    }

    TempFolder folder;
    LogCapture log;
    LocalHttpServer server;
    CurlHttpClient client;
};

TEST_F(HttpCurl, GetsTheReplyTextAndStatusThroughPump) {
    auto hello = client.Get(server.Url("/hello"));
    EXPECT_FALSE(hello->IsDone());  // nothing completes inside Get
    EXPECT_EQ(client.ActiveCount(), 1u);

    ASSERT_TRUE(PumpUntilDone(client, *hello));
    EXPECT_TRUE(hello->Succeeded()) << hello->Error();
    EXPECT_EQ(hello->StatusCode(), 200);
    EXPECT_EQ(hello->Text(), "hello there");
    EXPECT_EQ(hello->Error(), "");
    EXPECT_EQ(hello->Url(), server.Url("/hello"));
    EXPECT_EQ(client.ActiveCount(), 0u);
    EXPECT_THAT(log.Lines(), IsEmpty());
}

// A captive portal redirects to its own host; neither that nor a redirect on the same host is
// taken for the answer, and the place redirected to is never asked.
TEST_F(HttpCurl, ARedirectIsNotFollowedAndIsNoAnswer) {
    server.Route("/portal", Text("<html>Sign in to the hotel network</html>"));
    server.Route("/to-portal", Redirect("http://localhost:" + std::to_string(server.Port()) + "/portal"));
    for (const std::string path : {"/to-hello", "/to-portal"}) {
        const std::size_t before = server.Connections();
        auto request = client.Get(server.Url(path));
        ASSERT_TRUE(PumpUntilDone(client, *request)) << path;
        EXPECT_FALSE(request->Succeeded()) << path;
        EXPECT_EQ(request->StatusCode(), 302) << path;
        EXPECT_EQ(request->Error(), "HTTP 302") << path;
        EXPECT_EQ(server.Connections(), before + 1) << path;
    }
}

TEST_F(HttpCurl, AStatusOutside2xxIsDoneButNotSucceeded) {
    server.Route("/unavailable", Text("try later", 503));
    for (const auto& [path, status] : {std::pair{"/missing", 404}, std::pair{"/unavailable", 503}}) {
        auto request = client.Get(server.Url(path));
        ASSERT_TRUE(PumpUntilDone(client, *request)) << path;
        EXPECT_FALSE(request->Succeeded()) << path;
        EXPECT_EQ(request->StatusCode(), status) << path;
        EXPECT_EQ(request->Error(), "HTTP " + std::to_string(status)) << path;
    }
}

// libcurl takes the credentials from each of these spellings, so none may reach the log.
TEST_F(HttpCurl, ARefusedConnectionFailsWithOneLogLineFreeOfSecrets) {
    RefusingPort nobody;
    const std::string place =
        "player:PASSWORD@127.0.0.1:" + std::to_string(nobody.Port()) + "/hello?token=TOKEN";
    for (const std::string& url : {"http://" + place, "http:/" + place, "http:///" + place, place}) {
        log.Clear();
        auto request = client.Get(url);
        ASSERT_TRUE(PumpUntilDone(client, *request)) << url;
        EXPECT_FALSE(request->Succeeded()) << url;
        EXPECT_EQ(request->StatusCode(), 0) << url;
        EXPECT_THAT(request->Error(), Not(IsEmpty())) << url;
        const auto lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u) << url;
        EXPECT_THAT(lines[0], HasSubstr("127.0.0.1"));  // says which request, but not its secrets
        EXPECT_THAT(lines[0], Not(HasSubstr("PASSWORD")));
        EXPECT_THAT(lines[0], Not(HasSubstr("TOKEN")));
    }
}

TEST_F(HttpCurl, AServerSlowerThanTheTotalTimeoutFailsWithTimeout) {
    auto request = client.Get(server.Url("/slow"), Options(200ms));
    ASSERT_TRUE(PumpUntilDone(client, *request));
    EXPECT_FALSE(request->Succeeded());
    EXPECT_EQ(request->Error(), "timeout");
}

// Whether or not the server announces the length, the transfer stops at the limit: an endless reply
// ends with the size error (not the timeout), having kept nothing.
TEST_F(HttpCurl, AReplyLargerThanTheLimitFailsAndHoldsNoMoreThanIt) {
    const HttpOptions options = Options(8000ms, 1000);
    for (const char* path : {"/big-announced", "/big-unannounced", "/endless"}) {
        auto request = client.Get(server.Url(path), options);
        ASSERT_TRUE(PumpUntilDone(client, *request)) << path;
        EXPECT_FALSE(request->Succeeded()) << path;
        EXPECT_EQ(request->Error(), "reply too large") << path;
        EXPECT_LE(request->Text().size(), options.maxReplyBytes) << path;
    }
    EXPECT_LT(server.StreamedBytes(), 64u * 1024 * 1024);

    auto exact = client.Get(server.Url("/exact"), options);
    ASSERT_TRUE(PumpUntilDone(client, *exact));
    EXPECT_TRUE(exact->Succeeded()) << exact->Error();
    EXPECT_EQ(exact->Text().size(), 1000u);
}

// A server that keeps a reply going a byte at a time stays under any size limit: only the total
// timeout ends it, and then the client hangs up rather than keep the connection.
TEST_F(HttpCurl, AReplyThatTricklesForeverEndsByTheTimeoutAndIsHungUpOn) {
    Reply trickle = Text("20261223/08:00");
    trickle.trickle = 20ms;
    server.Route("/trickle", trickle);
    auto request = client.Get(server.Url("/trickle"), Options(300ms, 1000));
    ASSERT_TRUE(PumpUntilDone(client, *request));
    EXPECT_FALSE(request->Succeeded());
    EXPECT_EQ(request->Error(), "timeout");
    EXPECT_EQ(request->Text(), "");  // nothing of the part that came
    for (int i = 0; i < 1000 && server.HungUpStreams() == 0; ++i) std::this_thread::sleep_for(2ms);
    EXPECT_EQ(server.HungUpStreams(), 1u);
}

// The client takes no more than the limit from the socket and then lets go, so an endless or huge
// reply costs it nothing beyond the limit: the server is stopped by the client, far short of its
// own bound, and only what the sockets' buffers took in was ever sent.
TEST_F(HttpCurl, AnEndlessReplyIsHungUpOnAtTheLimitNotReadToItsEnd) {
    Reply endless = Text("20261223/");
    endless.endless = true;
    server.Route("/endless-day", endless);
    auto request = client.Get(server.Url("/endless-day"), Options(8000ms, 64 * 1024));
    ASSERT_TRUE(PumpUntilDone(client, *request));
    EXPECT_EQ(request->Error(), "reply too large");
    EXPECT_EQ(request->Text(), "");
    for (int i = 0; i < 1000 && server.HungUpStreams() == 0; ++i) std::this_thread::sleep_for(2ms);
    EXPECT_EQ(server.HungUpStreams(), 1u);
    EXPECT_LT(server.StreamedBytes(), 16u << 20);
}

// What a broken or hostile server sends instead of a reply fails the request; a body of any bytes
// with a 2xx is handed over whole (zero bytes and invalid UTF-8 included): judging it is the
// caller's part.
TEST_F(HttpCurl, GarbageInsteadOfAReplyFailsAndAnyBodyIsHandedOverByteForByte) {
    std::string allBytes;
    for (int i = 0; i < 1024; ++i) allBytes.push_back(static_cast<char>(i % 256));
    Reply raw = Text(allBytes);
    raw.raw = true;
    server.Route("/raw", raw);
    Reply hugeHeader = Text("20261223/08:00");
    hugeHeader.headers.push_back("X-Filler: " + std::string(1u << 20, 'h'));
    server.Route("/huge-header", hugeHeader);
    Reply endlessHeader = Text("h");
    endlessHeader.endlessHead = true;  // one header line that never ends
    server.Route("/endless-header", endlessHeader);
    Reply endlessHeaders = Text("X-Filler: h\r\n");
    endlessHeaders.endlessHead = true;  // header lines that never end
    server.Route("/endless-headers", endlessHeaders);
    for (const char* path : {"/raw", "/huge-header", "/endless-header", "/endless-headers"}) {
        auto request = client.Get(server.Url(path), Options(3000ms, 64 * 1024));
        ASSERT_TRUE(PumpUntilDone(client, *request)) << path;
        EXPECT_FALSE(request->Succeeded()) << path;
        EXPECT_THAT(request->Error(), Not(IsEmpty())) << path;
        EXPECT_EQ(request->Text(), "") << path;
        // Header lines without end are cut at the client's own bound, far below libcurl's.
        if (std::string_view(path) == "/endless-headers") {
            EXPECT_EQ(request->Error(), "reply too large");
        }
    }
    // A plausible head, cookies and all, is well inside that bound.
    Reply bigHead = Text("hello");
    for (int i = 0; i < 16; ++i)
        bigHead.headers.push_back("Set-Cookie: c" + std::to_string(i) + "=" + std::string(1000, 'c'));
    server.Route("/big-head", bigHead);
    auto cookies = client.Get(server.Url("/big-head"), Options(3000ms, 1024));
    ASSERT_TRUE(PumpUntilDone(client, *cookies));
    EXPECT_TRUE(cookies->Succeeded()) << cookies->Error();
    EXPECT_EQ(cookies->Text(), "hello");

    const std::string invalidUtf8 = "\xc3\x28\xa0\xa1\xff\xfe/08:00";
    for (const std::string& body : {allBytes, invalidUtf8, std::string(1000, 'a')}) {
        server.Route("/body", Text(body));
        auto request = client.Get(server.Url("/body"), Options(3000ms, 1024));
        ASSERT_TRUE(PumpUntilDone(client, *request));
        EXPECT_TRUE(request->Succeeded()) << request->Error();
        EXPECT_EQ(request->Text(), body);
    }
}

TEST_F(HttpCurl, FetchesOnlyHttpAndHttpsEvenThroughRedirects) {
    const std::string file = "file://" + (folder / "secret.txt").string();
    for (const std::string& url :
         {file, server.Url("/to-file"), std::string("ftp://127.0.0.1:1/x"), std::string("gopher://x")}) {
        auto request = client.Get(url);
        ASSERT_TRUE(PumpUntilDone(client, *request)) << url;
        EXPECT_FALSE(request->Succeeded()) << url;
        EXPECT_THAT(request->Text(), Not(HasSubstr("SECRET"))) << url;
    }
}

TEST_F(HttpCurl, DroppedRequestsAreStoppedAndDestroyingTheClientCancelsTheRest) {
    client.Get(server.Url("/slow"));  // dropped at once
    client.Pump();
    EXPECT_EQ(client.ActiveCount(), 0u);

    std::shared_ptr<WebRequest> waiting;
    {
        CurlHttpClient shortLived;
        waiting = shortLived.Get(server.Url("/slow"));
        shortLived.Pump();
    }
    EXPECT_TRUE(waiting->IsDone());
    EXPECT_FALSE(waiting->Succeeded());
    EXPECT_EQ(waiting->Error(), "cancelled");
}

TEST(HttpFake, AnswersAsScriptedAfterTheGivenPumps) {
    LogCapture log;
    FakeHttpClient client;
    client.SetReply("https://news", FakeReply::Text("today", 200).AfterPumps(2));
    client.SetReply("https://gone", FakeReply::Text("nope", 410));
    client.SetReply("https://down", FakeReply::Failure("timeout"));
    client.SetReply("https://stuck", FakeReply::Text("never").Never());
    client.SetReply("https://huge", FakeReply::Text(std::string(100, 'h')));

    auto news = client.Get("https://news");
    auto gone = client.Get("https://gone");
    auto down = client.Get("https://down");
    auto stuck = client.Get("https://stuck");
    HttpOptions small;
    small.maxReplyBytes = 99;
    auto huge = client.Get("https://huge", small);
    auto unknown = client.Get("https://unknown");
    EXPECT_FALSE(news->IsDone());
    EXPECT_EQ(client.ActiveCount(), 6u);

    client.Pump();
    EXPECT_FALSE(news->IsDone());
    EXPECT_TRUE(gone->IsDone());
    EXPECT_FALSE(gone->Succeeded());
    EXPECT_EQ(gone->StatusCode(), 410);
    EXPECT_EQ(down->Error(), "timeout");
    EXPECT_EQ(huge->Error(), "reply too large");
    EXPECT_EQ(unknown->Error(), "no scripted reply");

    client.Pump();
    EXPECT_TRUE(news->Succeeded());
    EXPECT_EQ(news->Text(), "today");
    for (int i = 0; i < 10; ++i) client.Pump();
    EXPECT_FALSE(stuck->IsDone());
    EXPECT_EQ(client.ActiveCount(), 1u);

    stuck.reset();
    client.Pump();
    EXPECT_EQ(client.ActiveCount(), 0u);
    EXPECT_THAT(client.RequestedUrls(),
                ::testing::ElementsAre("https://news", "https://gone", "https://down", "https://stuck",
                                       "https://huge", "https://unknown"));
}

}  // namespace
}  // namespace platform
