/*
 * Sends requests to the fixture's local server and checks the result, status code, error text and
 * body they end with. Most tests configure a request, then hand it to Run, which sends it if
 * needed and steps frames until it is done. Completion handlers run during a frame step, so tests
 * that count them step on afterwards to catch a second call. The paths choose the server's
 * behaviour: /echo describes the request it received, and /hold keeps it waiting until Release.
 */
#include "engine/net/web_request.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>

#include "engine/net/upload_handler.h"
#include "engine/runtime/application.h"
#include "tests/engine/net/web_request_fixture.h"

namespace {

using engine::WebRequest;
using engine::WebRequestResult;
using net_test::WebRequestTest;

// A loopback port nothing listens on.
int ClosedPort() {
  // The address is zeroed, so the bind asks for port 0 and the kernel picks a free one. The socket
  // never listens and is closed before returning, so a connection to that port is refused.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
  // Only the kernel knows the chosen port until getsockname writes it back into `addr`. The length
  // is read as well as written, so it must start as the size of the buffer.
  socklen_t len = sizeof(addr);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  // Socket addresses store the port in network byte order; the URL needs the host's.
  return ntohs(addr.sin_port);
}

TEST_F(WebRequestTest, GetDeliversBodyStatusAndHeadersAtAFrameStart) {
  auto request = WebRequest::Get(server_.Url("/hello"));
  int completions = 0;
  request->completed().Add([&](WebRequest& r) {
    ++completions;
    EXPECT_TRUE(r.isDone());
  });
  request->SendWebRequest();
  // No frame has been stepped since the send, so the request still counts as in progress, however
  // fast the server answers.
  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(request->result(), WebRequestResult::InProgress);

  ASSERT_TRUE(Run(*request));
  EXPECT_EQ(request->result(), WebRequestResult::Success);
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->text(), "hello world");
  // Response header names are looked up without regard to case: the HEAD test finds the same
  // header as "X-Test".
  EXPECT_EQ(request->GetResponseHeader("x-TEST"), "yes");
  EXPECT_EQ(request->GetResponseHeaders().count("Content-Type"), 1u);
  EXPECT_EQ(request->downloadedBytes(), 11u);
  EXPECT_FLOAT_EQ(request->downloadProgress(), 1.0f);
  EXPECT_EQ(completions, 1);
  // One more frame shows that a finished request is not announced again.
  engine_.Step(1.0f / 60.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(WebRequestTest, EachMethodSendsItsVerbBodyAndHeaders) {
  // Each case builds its own request, since a request can be sent only once. The expected echo has
  // four fields split by bars: verb, content type, X-Custom and body.
  // "PATCH|text/x-patch|second|p" thus checks the verb, both header rules and the upload in one
  // comparison.
  struct Case {
    const char* name;
    std::function<std::unique_ptr<WebRequest>(const std::string&)> make;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"get", [](const std::string& u) { return WebRequest::Get(u); }, "GET|||"},
      {"post raw",
       [](const std::string& u) { return WebRequest::Post(u, R"({"a":1})", "application/json"); },
       R"(POST|application/json||{"a":1})"},
      {"put", [](const std::string& u) { return WebRequest::Put(u, "data"); },
       "PUT|application/octet-stream||data"},
      {"delete",
       [](const std::string& u) {
         auto r = WebRequest::Delete(u);
         // The buffer collects the echoed text that the loop below compares.
         r->SetDownloadHandler(std::make_unique<engine::DownloadHandlerBuffer>());
         return r;
       },
       "DELETE|||"},
      {"custom verb, header beats handler content type",
       [](const std::string& u) {
         auto r = std::make_unique<WebRequest>(u, "PATCH",
                                               std::make_unique<engine::DownloadHandlerBuffer>(),
                                               std::make_unique<engine::UploadHandlerRaw>("p"));
         r->SetRequestHeader("content-type", "text/x-patch");
         r->SetRequestHeader("X-Custom", "first");
         r->SetRequestHeader("x-custom", "second");  // replaces, names are case-insensitive
         return r;
       },
       "PATCH|text/x-patch|second|p"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = c.make(server_.Url("/echo"));
    ASSERT_TRUE(Run(*request));
    EXPECT_EQ(request->result(), WebRequestResult::Success) << request->error();
    EXPECT_EQ(request->text(), c.expected);
  }

  // HEAD brings the headers without a body: zero bytes here, where a GET of the same path delivers
  // 11.
  auto head = WebRequest::Head(server_.Url("/hello"));
  ASSERT_TRUE(Run(*head));
  EXPECT_EQ(head->result(), WebRequestResult::Success);
  EXPECT_EQ(head->GetResponseHeader("X-Test"), "yes");
  EXPECT_EQ(head->downloadedBytes(), 0u);
}

TEST_F(WebRequestTest, HeaderThatWouldInjectLinesIsRefused) {
  auto request = WebRequest::Get(server_.Url("/echo"));
  // A line break inside a value would begin a new header on the wire, and a header name may not
  // contain a space. Both are dropped whole rather than cleaned up, so the lookups give an empty
  // string and the echo shows no X-Custom.
  request->SetRequestHeader("X-Custom", "a\r\nX-Evil: 1");
  request->SetRequestHeader("Bad Name", "x");
  EXPECT_EQ(request->GetRequestHeader("X-Custom"), "");
  EXPECT_EQ(request->GetRequestHeader("Bad Name"), "");
  ASSERT_TRUE(Run(*request));
  EXPECT_EQ(request->text(), "GET|||");
}

TEST_F(WebRequestTest, FailuresReportTheirKindCodeAndText) {
  // A complete answer with an error status is a ProtocolError and keeps its body. Everything else
  // here is a ConnectionError with no text, even when a status had already arrived: 200 for the
  // truncated body, 302 for the redirect whose target has an unsupported protocol. Code 0 means
  // that no response came at all.
  struct Case {
    std::string url;
    WebRequestResult result;
    long code;
    std::string errorPrefix;
    std::string body;  // kept for error responses
  };
  const std::string closed = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x";
  const std::vector<Case> cases = {
      {server_.Url("/status/404"), WebRequestResult::ProtocolError, 404, "HTTP/1.1 404",
       "status 404"},
      {server_.Url("/status/503"), WebRequestResult::ProtocolError, 503, "HTTP/1.1 503",
       "status 503"},
      {server_.Url("/truncated"), WebRequestResult::ConnectionError, 200,
       "Received an incomplete body", ""},
      {server_.Url("/to-file"), WebRequestResult::ConnectionError, 302, "Unsupported protocol", ""},
      {closed, WebRequestResult::ConnectionError, 0, "Cannot connect to destination host", ""},
      {"not a url", WebRequestResult::ConnectionError, 0, "Malformed URL", ""},
      {"", WebRequestResult::ConnectionError, 0, "Malformed URL", ""},
      {"http://", WebRequestResult::ConnectionError, 0, "Malformed URL", ""},
      {"gopher://127.0.0.1/", WebRequestResult::ConnectionError, 0, "Unsupported protocol", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    auto request = WebRequest::Get(c.url);
    // Malformed URLs take the same path as the rest: sending them does not throw, and the failure
    // is read from the finished request.
    ASSERT_TRUE(Run(*request));
    EXPECT_EQ(request->result(), c.result);
    EXPECT_EQ(request->responseCode(), c.code);
    // Only the start of the message is fixed, so further detail may follow it.
    EXPECT_TRUE(request->error().starts_with(c.errorPrefix)) << request->error();
    EXPECT_EQ(request->text(), c.body);
  }
}

TEST_F(WebRequestTest, RedirectsAreFollowedUpToTheLimit) {
  struct Case {
    std::string path;
    int limit;
    WebRequestResult result;
  };
  // The limit is the number of redirects that may be followed. /redirect/3 needs three, so it
  // arrives with a limit of 3 and fails with 2; a limit of 0 refuses even the first. /loop never
  // arrives, so only the limit ends it.
  const std::vector<Case> cases = {
      {"/redirect/3", 3, WebRequestResult::Success},
      {"/redirect/3", 2, WebRequestResult::ConnectionError},
      {"/redirect/1", 0, WebRequestResult::ConnectionError},
      {"/loop", WebRequest::kDefaultRedirectLimit, WebRequestResult::ConnectionError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " limit " + std::to_string(c.limit));
    auto request = WebRequest::Get(server_.Url(c.path));
    request->SetRedirectLimit(c.limit);
    ASSERT_TRUE(Run(*request));
    EXPECT_EQ(request->result(), c.result);
    if (c.result == WebRequestResult::Success) {
      EXPECT_EQ(request->text(), "arrived");
      EXPECT_EQ(request->responseCode(), 200);
    } else {
      EXPECT_TRUE(request->error().starts_with("Redirect limit exceeded")) << request->error();
      EXPECT_EQ(request->text(), "");
    }
  }
}

TEST_F(WebRequestTest, TimeoutFailsARequestThatGetsNoAnswer) {
  auto request = WebRequest::Get(server_.Url("/hold"));
  // Far below the 15 seconds of wall-clock time that PumpUntil allows, so the request's own
  // timeout is what ends the wait.
  request->SetTimeoutMilliseconds(200);
  ASSERT_TRUE(Run(*request));
  EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
  EXPECT_TRUE(request->error().starts_with("Request timeout")) << request->error();
}

TEST_F(WebRequestTest, AServerThatGoesSilentFailsEvenWithoutARequestTimeout) {
  engine::WebRequestSystemDef def = engine::DefaultWebRequestSystemDef();
  // The stall limit belongs to the system, not to the request, which sets no timeout here. A
  // separate system lets the test lower it to one second.
  def.stallTimeoutSeconds = 1;
  engine::WebRequestSystem system(def);
  auto request = WebRequest::Get(server_.Url("/hold"));  // accepted, never answered
  request->SendWebRequest(system);
  ASSERT_TRUE(PumpUntil([&] {
    // Stepping the engine drives only its own service; this standalone system has to be polled by
    // hand, or its request would never finish.
    system.Poll();
    return request->isDone();
  }));
  EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
  EXPECT_TRUE(request->error().starts_with("Request timeout")) << request->error();
}

TEST_F(WebRequestTest, AbortEndsTheRequestAtOnceAndCompletesOnce) {
  auto request = WebRequest::Get(server_.Url("/hold"));
  int completions = 0;
  request->completed().Add([&](WebRequest&) { ++completions; });
  request->SendWebRequest();
  ASSERT_TRUE(server_.WaitForHeld(1));

  request->Abort();
  // The state changes inside Abort, with no frame in between; only the handlers wait.
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
  EXPECT_EQ(request->error(), "Request aborted");
  EXPECT_EQ(completions, 0);  // handlers run at a frame start, never inside Abort
  engine_.Step(1.0f / 60.0f);
  EXPECT_EQ(completions, 1);

  // Neither a second Abort nor the server's late answer may change an ended request: the count,
  // the error and the empty text have to stay as they are.
  request->Abort();
  server_.Release();
  PumpUntil([&] { return server_.held() == 0; });
  for (int i = 0; i < 10; ++i) engine_.Step(1.0f / 60.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(request->error(), "Request aborted");
  EXPECT_EQ(request->text(), "");
}

TEST_F(WebRequestTest, NotReachableFailsFastExceptForLocalFiles) {
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  // The value set on the application has to reach the engine's request service, which is where
  // requests are refused.
  EXPECT_EQ(net().internetReachability(), engine::NetworkReachability::NotReachable);

  auto remote = WebRequest::Get(server_.Url("/hello"));
  ASSERT_TRUE(Run(*remote));
  EXPECT_EQ(remote->result(), WebRequestResult::ConnectionError);
  EXPECT_NE(remote->error().find("not reachable"), std::string::npos) << remote->error();
  // No hits means the request was refused before any connection was tried.
  EXPECT_EQ(server_.hits(), 0);

  auto path = scratch_ / "local.txt";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the request reads it.
  std::ofstream(path) << "on disk";
  auto local = WebRequest::Get("file://" + path.string());
  ASSERT_TRUE(Run(*local));
  EXPECT_EQ(local->result(), WebRequestResult::Success) << local->error();
  EXPECT_EQ(local->text(), "on disk");

  // This time the value is set on the service itself. A new request is needed, because `remote`
  // has already been sent and cannot be sent again.
  net().SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  auto again = WebRequest::Get(server_.Url("/hello"));
  ASSERT_TRUE(Run(*again));
  EXPECT_EQ(again->result(), WebRequestResult::Success);
}

TEST_F(WebRequestTest, LargeBodiesReportBytesBothWays) {
  auto download = WebRequest::Get(server_.Url("/big"));
  std::string payload(net_test::LocalHttpServer::kBigSize, 'u');
  auto upload = WebRequest::Post(server_.Url("/echo"), payload, "application/octet-stream");
  // Both are sent before any frame is stepped, so the two transfers are pending together.
  download->SendWebRequest();
  upload->SendWebRequest();
  ASSERT_TRUE(PumpUntil([&] { return download->isDone() && upload->isDone(); }));

  EXPECT_EQ(download->result(), WebRequestResult::Success);
  EXPECT_EQ(download->downloadedBytes(), net_test::LocalHttpServer::kBigSize);
  EXPECT_EQ(download->downloadHandler()->data().size(), net_test::LocalHttpServer::kBigSize);
  EXPECT_EQ(upload->result(), WebRequestResult::Success);
  // Counts the bytes of the body alone, without the request headers.
  EXPECT_EQ(upload->uploadedBytes(), payload.size());
  EXPECT_FLOAT_EQ(upload->uploadProgress(), 1.0f);
  EXPECT_EQ(upload->text(), "POST|application/octet-stream||" + payload);
}

TEST_F(WebRequestTest, ProgressFollowsTheBodyWhileItArrives) {
  auto request = WebRequest::Get(server_.Url("/half"));
  request->SendWebRequest();
  // The server sends 500 of 1000 bytes and then waits for Release, so the count rests at exactly
  // 500 and the progress at 500 / 1000 = 0.5 for as long as the test needs.
  ASSERT_TRUE(PumpUntil([&] { return request->downloadedBytes() == 500; }));
  EXPECT_FALSE(request->isDone());
  EXPECT_FLOAT_EQ(request->downloadProgress(), 0.5f);
  server_.Release();
  ASSERT_TRUE(Run(*request));
  EXPECT_EQ(request->result(), WebRequestResult::Success);
  EXPECT_EQ(request->text(), std::string(500, 'a') + std::string(500, 'b'));
  EXPECT_FLOAT_EQ(request->downloadProgress(), 1.0f);
}

TEST_F(WebRequestTest, ARequestIsSentOnceAndFrozenAfterwards) {
  auto request = WebRequest::Get(server_.Url("/redirect/0"));
  int completions = 0;
  request->completed().Add([&](WebRequest&) { ++completions; });
  request->SendWebRequest();
  // The two paths answer with different texts, so "arrived" instead of "hello world" shows that
  // the new URL was ignored. The single hit shows that the second send started no transfer.
  request->SetUrl(server_.Url("/hello"));
  request->SendWebRequest();
  ASSERT_TRUE(Run(*request));
  for (int i = 0; i < 5; ++i) engine_.Step(1.0f / 60.0f);
  EXPECT_EQ(request->url(), server_.Url("/redirect/0"));
  EXPECT_EQ(request->text(), "arrived");
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(server_.hits(), 1);
}

}  // namespace
