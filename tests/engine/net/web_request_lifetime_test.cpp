// Who may be called back when, and what survives whom: owners, requests, the system, routines.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/net/web_request.h"
#include "engine/routine/mono_behaviour.h"
#include "tests/engine/net/web_request_fixture.h"

namespace {

using engine::WebRequest;
using engine::WebRequestResult;
using net_test::WebRequestTest;

// A component that can own handlers: passing it to Add ties the handler to its lifetime.
class Listener : public engine::MonoBehaviour {
 public:
  int calls = 0;
  void OnRequestDone(WebRequest&) { ++calls; }
};

TEST_F(WebRequestTest, HandlersOfADestroyedOwnerAreNotCalled) {
  auto* go = engine::GameObject::Create("listener");
  auto* listener = go->AddComponent<Listener>();
  auto request = WebRequest::Get(server_.Url("/hold"));
  int unowned = 0;
  // Covers both ways to add an owned handler, a lambda and a member function. Each uses the
  // listener, so a call after its destruction would touch a dead object.
  request->completed().Add(listener, [listener](WebRequest&) { ++listener->calls; });
  request->completed().Add(listener, &Listener::OnRequestDone);
  request->completed().Add([&](WebRequest&) { ++unowned; });
  request->SendWebRequest();
  // Without this wait the owner could be gone before the transfer is under way, and the test would
  // not cover an answer that arrives after the destruction.
  ASSERT_TRUE(server_.WaitForHeld(1));

  engine::Object::Destroy(go);
  engine_.Step(1.0f / 60.0f);  // the destruction happens at the end of this frame
  server_.Release();
  ASSERT_TRUE(Run(*request));
  EXPECT_EQ(request->result(), WebRequestResult::Success);
  EXPECT_EQ(unowned, 1);  // the request did complete; only the dead owner's handlers were skipped
}

TEST_F(WebRequestTest, ADestroyedRequestNeverCallsBack) {
  int calls = 0;
  auto request = WebRequest::Get(server_.Url("/hold"));
  request->completed().Add([&](WebRequest&) { ++calls; });
  request->SendWebRequest();
  ASSERT_TRUE(server_.WaitForHeld(1));
  request.reset();
  server_.Release();
  // Once the server has let go of the connection, ten more frames give a late completion its
  // chance to be delivered wrongly.
  PumpUntil([&] { return server_.held() == 0; });
  for (int i = 0; i < 10; ++i) engine_.Step(1.0f / 60.0f);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(net().pendingRequestCount(), 0u);
}

TEST_F(WebRequestTest, AHandlerMayDestroyARequestDueInTheSameFrame) {
  auto first = WebRequest::Get(server_.Url("/hold"));
  auto second = WebRequest::Get(server_.Url("/hold"));
  int secondCalls = 0;
  // Relies on `first` being announced before `second`; the other way round `secondCalls` would
  // already be 1 when the reset happens.
  first->completed().Add([&](WebRequest&) { second.reset(); });
  second->completed().Add([&](WebRequest&) { ++secondCalls; });
  first->SendWebRequest();
  second->SendWebRequest();
  ASSERT_TRUE(server_.WaitForHeld(2));
  first->Abort();
  second->Abort();  // both are announced at the next frame start
  engine_.Step(1.0f / 60.0f);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(secondCalls, 0);
}

TEST_F(WebRequestTest, AHandlerMayDestroyItsOwnRequest) {
  auto request = WebRequest::Get(server_.Url("/hello"));
  std::string seen;
  request->completed().Add([&](WebRequest& r) {
    seen = r.text();
    // Destroys the request while its own event is still calling this handler. The text is copied
    // out first because `r` dangles from here on.
    request.reset();
  });
  request->SendWebRequest();
  // Watches the pointer instead of using Run, which would go on calling isDone on the destroyed
  // request.
  ASSERT_TRUE(PumpUntil([&] { return request == nullptr; }));
  EXPECT_EQ(seen, "hello world");
}

TEST_F(WebRequestTest, ShutdownWithRequestsInFlightJoinsAndEndsThem) {
  std::vector<std::unique_ptr<WebRequest>> requests;
  int calls = 0;
  {
    // A system of its own in an inner scope, so that its destructor runs while the requests in the
    // outer vector live on.
    engine::WebRequestSystem standalone;
    for (int i = 0; i < 5; ++i) {
      requests.push_back(WebRequest::Get(server_.Url("/hold")));
      requests.back()->completed().Add([&](WebRequest&) { ++calls; });
      requests.back()->SendWebRequest(standalone);
    }
    ASSERT_TRUE(server_.WaitForHeld(5));
  }  // joins the worker while all five wait at the server
  for (auto& request : requests) {
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    EXPECT_NE(request->error().find("shut down"), std::string::npos) << request->error();
    request->Abort();  // no system any more: harmless
  }
  // Requests ended by a shutdown get a result and an error, but their handlers are not run.
  EXPECT_EQ(calls, 0);
}

TEST_F(WebRequestTest, RoutinesAwaitRequests) {
  std::string sent, unsent;
  bool finished = false;
  auto first = WebRequest::Get(server_.Url("/hello"));
  auto second = WebRequest::Get(server_.Url("/redirect/0"));
  // The lambda captures nothing and takes all it needs as parameters: the closure is a temporary
  // that dies with this statement, while the coroutine frame keeps its parameters. The objects
  // they refer to must outlive the routine, which is why the test waits for `finished`.
  engine::HostRoutines::Start([](WebRequest& a, WebRequest& b, std::string& outA, std::string& outB,
                                 bool& done) -> engine::Routine {
    co_await a.SendWebRequest();
    outA = a.text();
    co_await b;  // not sent yet: awaiting sends it
    outB = b.text();
    done = true;
  }(*first, *second, sent, unsent, finished));
  ASSERT_TRUE(PumpUntil([&] { return finished; }));
  EXPECT_EQ(sent, "hello world");
  EXPECT_EQ(unsent, "arrived");
}

TEST_F(WebRequestTest, ARoutineAwaitingADestroyedRequestResumes) {
  bool resumed = false;
  auto request = WebRequest::Get(server_.Url("/hold"));
  engine::HostRoutines::Start([](WebRequest& r, bool& done) -> engine::Routine {
    co_await r;
    done = true;  // `r` may be gone: touch nothing of it
  }(*request, resumed));
  // No explicit send comes before this; the co_await inside the routine sent the request.
  ASSERT_TRUE(server_.WaitForHeld(1));
  request.reset();
  // Allows ten frames instead of the default 20000, so the routine has to resume promptly once its
  // request is destroyed.
  ASSERT_TRUE(PumpUntil([&] { return resumed; }, 10));
}

}  // namespace
