/*
 * Sends REST requests through the engine to a local content server and checks what arrives and how
 * results come back. A test builds a request with api_, then Run hooks both callbacks, starts Send
 * on a host component and pumps the engine until one callback fires. The server's /echo reply is
 * one line split by pipes, starting with the verb and ending with the extra header and the body,
 * so one comparison covers the whole request.
 */
#include <gtest/gtest.h>

#include "tests/game/data/data_test_support.h"
#include "tests/game/data/local_content_server.h"

#include "game/data/config_data.h"
#include "game/data/rest_api.h"
#include "game/foundation/runtime_helpers.h"

namespace {

using game::RestAPI;

class RestAPITest : public data_test::DataFixture {
 protected:
  RestAPITest() { server_.Put("/none", "x"); }
  // Runs the request's Send routine to its end; the response (or error) it reported.
  std::string Run(const std::shared_ptr<game::IRestRequest>& request, bool* failed = nullptr) {
    std::string out;
    bool done = false;
    // Both callbacks are hooked before Send starts, so an early result is not missed. They refer
    // to locals of Run, so the request must not report again after Run has returned.
    request->OnCompleted.Add([&](game::IRestRequest*, const std::string& body) {
      out = body;
      done = true;
    });
    request->OnError.Add([&](game::IRestRequest*, const std::string& error) {
      out = error;
      done = true;
      if (failed) *failed = true;
    });
    host_->StartCoroutine(request->Send());
    // ASSERT_TRUE cannot be used in a function that returns a value; after a timeout the test is
    // marked failed and an empty string comes back.
    EXPECT_TRUE(data_test::PumpUntil(engine_, [&] { return done; }));
    return out;
  }
  RestAPI* api_ = Make<RestAPI>();
  engine::MonoBehaviour* host_ = Make<game::HostCoroutine>();
  data_test::LocalContentServer server_;
};

TEST_F(RestAPITest, VerbsSendFormatHeadersAndBodies) {
  EXPECT_EQ(Run(api_->Get(RestAPI::Format::Json, server_.Url("/echo"))),
            "GET|application/json|1|application/json||")
      << "both headers although there is no body";
  EXPECT_EQ(Run(api_->Put(RestAPI::Format::Xml, server_.Url("/echo"), "<a/>")),
            "PUT|application/xml|1|application/xml||<a/>");
  EXPECT_EQ(Run(api_->Delete(RestAPI::Format::Json, server_.Url("/echo"), {{"X-Extra", "e"}})),
            "DELETE|application/json|1|application/json|e|");
  game::ConfigData data;
  data.AddVar("k", "v");
  auto post = api_->Post(RestAPI::Format::Xml, server_.Url("/echo"), data);
  EXPECT_EQ(*post->SendData(), game::ObjectXMLSerializer<game::ConfigData>::SaveString(data));
  EXPECT_NE(Run(post).find("POST|application/xml|1|application/xml||<?xml"), std::string::npos);
  EXPECT_EQ(RestAPI::Deserialize<game::ConfigData>(RestAPI::Format::Xml, *post->SendData()), data);
}

TEST_F(RestAPITest, DefaultHeadersWinOverAdditionalOnesOfTheSameName) {
  // Header names are matched without regard to case, so both "Accept" and "accept" give way to the
  // default and X-Extra alone is added.
  auto headers = api_->GetHeaders(RestAPI::Format::Json, RestAPI::Method::Get,
                                  {{"Accept", "text/plain"}, {"accept", "x"}, {"X-Extra", "1"}});
  EXPECT_EQ(headers, (RestAPI::Headers{{"Accept", "application/json"},
                                       {"Content-Type", "application/json"},
                                       {"X-Extra", "1"}}));
  EXPECT_EQ(Run(api_->Get(RestAPI::Format::Json, server_.Url("/echo"), {{"accept", "x"}})),
            "GET|application/json|1|application/json||");
}

TEST_F(RestAPITest, HttpErrorsCompleteWithTheirBodyAndTransportErrorsFail) {
  auto missing = api_->Get(RestAPI::Format::Json, server_.Url("/nothing-here"));
  EXPECT_EQ(Run(missing), "not found");
  // Run returns response and error text alike, so this line shows that the text was kept as
  // response data.
  EXPECT_EQ(*missing->ResponseData(), "not found");
  bool failed = false;
  auto refused = api_->Get(RestAPI::Format::Json, "http://127.0.0.1:1/x");
  Run(refused, &failed);
  EXPECT_TRUE(failed);
  EXPECT_FALSE(refused->ResponseData());
  // The address is checked while the request is built, so the exception comes from Get, before
  // anything is sent.
  EXPECT_THROW(api_->Get(RestAPI::Format::Json, "not an address"), std::invalid_argument);
  EXPECT_THROW(refused->SetProxy("http://proxy"), std::logic_error);
}

}  // namespace
