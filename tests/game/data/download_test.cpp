/*
 * Runs downloads against a local server and checks the order, number and kind of events they
 * raise, alone and in queues. Downloads are held by shared pointers and progress as the fixture's
 * engine steps frames, so a test starts them, pumps frames until a condition holds and then checks
 * counts. Several tests step extra frames afterwards to catch an event raised twice or too late.
 * The /hold address gives no answer until Release is called, which keeps a transfer open while it
 * is cancelled, disposed or timed out.
 */
#include <gtest/gtest.h>

#include "tests/game/data/data_test_support.h"
#include "tests/game/data/local_content_server.h"

#include "game/data/typed_downloads.h"

namespace {

using game::Download;
using game::DownloadManager;
using game::DownloadQueue;

// Each stored path answers with the word body followed by the path, so /a gives body/a. The
// /missing address is never stored, and requests for it fail.
class DownloadTest : public data_test::DataFixture {
 protected:
  DownloadTest() {
    for (const char* name : {"/a", "/b", "/c"}) server_.Put(name, std::string("body") + name);
    server_.Put("/doc.xml", "<root><x>1</x></root>");
  }
  std::shared_ptr<game::TextDownload> Text(
      const std::string& path, Download::PriorityType p = Download::PriorityType::Normal) {
    return std::make_shared<game::TextDownload>(server_.Url(path), p);
  }
  // Gives up and returns false after 5000 frames, which is why callers wrap it in ASSERT_TRUE.
  bool Until(const std::function<bool()>& done) { return data_test::PumpUntil(engine_, done); }

  // As a member of the derived class, the server is built after the engine in the base fixture and
  // destroyed before it.
  data_test::LocalContentServer server_;
};

TEST_F(DownloadTest, AQueueRunsHighPriorityFirstThenInOrderAndCompletesOnce) {
  auto queue = std::make_shared<DownloadQueue>();
  // Added as a, b, c, but b has high priority and overtakes a. The other two share a priority and
  // keep their order, giving b, a, c.
  queue->AddDownloadRange({Text("/a"), Text("/b", Download::PriorityType::High), Text("/c")});
  std::vector<std::string> started;
  int completed = 0;
  queue->OnItemInit.Add([&](DownloadQueue*, Download* d) { started.push_back(d->Url()); });
  queue->OnQueueCompleted.Add([&](DownloadQueue*) { ++completed; });
  queue->Start();
  auto& manager = DownloadManager::Instance();
  // The manager's main queue is always in the list, so one started queue makes two.
  EXPECT_EQ(manager.Queues().size(), 2u);
  ASSERT_TRUE(Until([&] { return completed > 0; }));
  EXPECT_EQ(started,
            (std::vector<std::string>{server_.Url("/b"), server_.Url("/a"), server_.Url("/c")}));
  EXPECT_EQ(queue->DownloadedCount(), 3);
  // A few more frames give a second completion event the chance to show itself before the count is
  // checked.
  Frames(5);
  EXPECT_EQ(completed, 1);
  ASSERT_EQ(manager.Queues().size(), 1u) << "the completed queue leaves; the main queue stays";
  EXPECT_EQ(manager.Queues().front(), manager.MainQueue());
  EXPECT_EQ(manager.CurrentDownloads(), 0);
}

TEST_F(DownloadTest, SingleDownloadsGoThroughTheMainQueueWithTheirEvents) {
  auto d = Text("/a");
  std::vector<std::string> events;
  d->OnInit.Add([&](Download*) { events.push_back("init"); });
  d->OnCompleted.Add([&](Download*) { events.push_back("completed"); });
  d->OnTextCompleted.Add([&](game::TextDownload*, const std::string& t) { events.push_back(t); });
  d->Start();
  ASSERT_TRUE(Until([&] { return d->IsDone(); }));
  // The general completed event comes before the typed one that carries the text.
  EXPECT_EQ(events, (std::vector<std::string>{"init", "completed", "body/a"}));
  EXPECT_FLOAT_EQ(d->Progress(), 1.0f);
  // The main queue still counts the download after it has finished.
  EXPECT_EQ(DownloadManager::Instance().MainQueue()->DownloadCount(), 1);
}

TEST_F(DownloadTest, FailedDownloadsReportAndStillLetTheirQueueComplete) {
  auto queue = std::make_shared<DownloadQueue>();
  auto missing = Text("/missing");
  queue->AddDownloadRange({missing, Text("/a")});
  std::vector<std::string> errors;
  int completed = 0;
  // The queue passes on the errors of its downloads, so one handler here covers both. Only the
  // missing one may report.
  queue->OnQueueError.Add(
      [&](DownloadQueue*, Download*, const std::string& e) { errors.push_back(e); });
  queue->OnQueueCompleted.Add([&](DownloadQueue*) { ++completed; });
  queue->Start();
  ASSERT_TRUE(Until([&] { return completed == 1; }));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_FALSE(missing->IsDone());
  // Only successful downloads are counted, so the queue completes with 1 of its 2. The failed one
  // must also give up its place among the current downloads.
  EXPECT_EQ(queue->DownloadedCount(), 1);
  EXPECT_EQ(DownloadManager::Instance().CurrentDownloads(), 0);
}

TEST_F(DownloadTest, TimeOutsCountEngineTimeAndZeroNeverTimesOut) {
  auto limited = Text("/hold");
  limited->SetTimeout(5);
  auto unlimited = Text("/hold");
  std::string error;
  bool failed = false;
  limited->OnError.Add([&](Download*, const std::string& e) {
    failed = true;
    error = e;
  });
  limited->Start(true);
  unlimited->Start(true);
  // Steps 290 frames of 1/60 s, about 4.83 s of engine time and just short of the 5 s limit. The
  // wait that follows steps the few frames still needed to pass it.
  for (int i = 0; i < 60 * 5 - 10; ++i) engine_.Step(1.0f / 60.0f);
  EXPECT_FALSE(failed) << "not yet past 5 s";
  ASSERT_TRUE(Until([&] { return failed; }));
  EXPECT_TRUE(limited->TimeoutExpired());
  EXPECT_FALSE(unlimited->Finished()) << "Timeout 0 waits as long as it takes";
  // Lets the held answers go. The download without a limit has waited through the same frames and
  // must still complete normally.
  server_.Release();
  ASSERT_TRUE(Until([&] { return unlimited->IsDone(); }));
}

TEST_F(DownloadTest, CancelRaisesOnCancelOnceAndNothingElse) {
  auto d = Text("/hold");
  int cancels = 0, others = 0;
  d->OnCancel.Add([&](Download*) { ++cancels; });
  d->OnCompleted.Add([&](Download*) { ++others; });
  d->OnError.Add([&](Download*, const std::string&) { ++others; });
  d->OnProgress.Add([&](Download*, float) { ++others; });
  d->Start();
  Frames(2);
  // Progress may be reported during the first two frames, so the count starts again here and
  // covers only what follows the cancel.
  others = 0;
  d->Cancel();
  d->Cancel();
  // The answer is released after the cancel, so a late reply can arrive and must not raise
  // completed, error or progress.
  server_.Release();
  Frames(20);
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(others, 0);
  Frames(5);
  EXPECT_EQ(DownloadManager::Instance().CurrentDownloads(), 0)
      << "a cancelled download is wound up";
}

TEST_F(DownloadTest, QueueCancelLeavesTheManagerBeforeCancellingItsDownloads) {
  auto queue = std::make_shared<DownloadQueue>();
  auto a = Text("/hold"), b = Text("/hold");
  queue->AddDownloadRange({a, b});
  queue->Start();
  Frames(2);
  auto& manager = DownloadManager::Instance();
  // A queue count of 99 can't occur here, so it would show that the handler never ran. The
  // expected 1 is the main queue alone, meaning the cancelled queue had already left when its
  // download raised OnCancel.
  std::size_t queuesWhenCancelled = 99;
  a->OnCancel.Add([&](Download*) { queuesWhenCancelled = manager.Queues().size(); });
  int queueCancels = 0;
  queue->OnQueueCancel.Add([&](DownloadQueue*) { ++queueCancels; });
  queue->Cancel();
  EXPECT_EQ(queuesWhenCancelled, 1u);
  EXPECT_EQ(queueCancels, 1);
}

TEST_F(DownloadTest, HandlersOfADestroyedOwnerAreNeverCalled) {
  auto* owner = engine::GameObject::Create("Owner");
  auto d = Text("/missing");
  int calls = 0;
  // Giving the owner to Add ties the handler to that object's life. The download outlives it and
  // goes on to fail, which would otherwise raise OnError.
  d->OnError.Add(owner, [&](Download*, const std::string&) { ++calls; });
  d->OnCompleted.Add(owner, [&](Download*) { ++calls; });
  d->Start();
  engine::Object::Destroy(owner);
  Frames(1);
  ASSERT_TRUE(Until([&] { return d->Finished(); }));
  Frames(3);
  EXPECT_EQ(calls, 0);
}

TEST_F(DownloadTest, ADownloadLetGoOfMidwayEndsQuietly) {
  int calls = 0;
  {
    auto d = Text("/hold");
    d->OnCompleted.Add([&](Download*) { ++calls; });
    d->Start(true);
    Frames(2);
    // The block's end then drops the test's own reference, while the server is still holding the
    // answer back. The counter lives outside the block because the handler refers to it.
    d->Dispose();
  }
  server_.Release();
  Frames(30);
  EXPECT_EQ(calls, 0);
}

TEST_F(DownloadTest, UnsupportedAddressesCompleteWithoutBeingDone) {
  auto d = std::make_shared<game::TextDownload>("gopher://host/x");
  int completed = 0;
  d->OnCompleted.Add([&](Download*) { ++completed; });
  d->Start(true);
  // No frame has been stepped, so the completion is raised inside Start. Completed here means only
  // that the download is over, since IsDone stays false for an address it can't fetch.
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(d->IsDone());
  EXPECT_TRUE(console_.Has("is not a valid URI: 'gopher://host/x'"));
  auto empty = std::make_shared<game::TextDownload>("");
  // The message is there as soon as the object is built, without a call to Start.
  EXPECT_TRUE(console_.Has("Download: Empty url"));
  EXPECT_FALSE(empty->IsValidUri());
  DownloadManager::Instance().AddQueue(std::make_shared<DownloadQueue>());
  EXPECT_TRUE(console_.Has("Queue added with no downloads"));
}

TEST_F(DownloadTest, HttpRequestsStartAtOnceAndCarryTheirFields) {
  auto get = std::make_shared<game::HTTPGet>(server_.Url("/a"));
  get->AddField("a", "1");
  get->AddField("b", "2");
  std::string response;
  get->OnRequestCompleted.Add([&](game::HTTPRequest*, const std::string& r) { response = r; });
  // For a text download, Start without an argument goes through the main queue. A request skips it
  // even when told false, so it has started by the next line and the main queue stays empty.
  get->Start(false);
  EXPECT_TRUE(get->Started()) << "never queued";
  ASSERT_TRUE(Until([&] { return get->IsDone(); }));
  // Fields become the query in the order they were added, and the server still finds /a by the
  // path in front of it.
  EXPECT_EQ(server_.lastTarget(), "/a?a=1&b=2");
  EXPECT_EQ(response, "body/a");
  EXPECT_EQ(DownloadManager::Instance().MainQueue()->DownloadCount(), 0);
}

TEST_F(DownloadTest, XmlBundleAudioAndMovieDownloads) {
  auto xml = std::make_shared<game::XmlDownload>(server_.Url("/doc.xml"));
  int xmlDone = 0;
  xml->OnXmlCompleted.Add([&](game::XmlDownload*, const pugi::xml_document& doc) {
    // Adds the number found in x, which is 1, so a total of 1 shows both that the document was
    // parsed and that the event came once.
    xmlDone += doc.child("root").child("x").text().as_int();
  });
  xml->Start();
  // This transfer succeeds, but its body is the plain text body/a. The failure comes from parsing
  // it and reaches the same OnError as a failed transfer.
  auto broken = std::make_shared<game::XmlDownload>(server_.Url("/a"));
  std::string brokenError;
  broken->OnError.Add([&](Download*, const std::string& e) { brokenError = e; });
  broken->Start();
  ASSERT_TRUE(Until([&] { return xmlDone == 1 && !brokenError.empty(); }));

  auto bundle = std::make_shared<game::AssetBundleDownload>(
      server_.Url("/b"), game::AssetBundleDownload::Type::Cached, 3);
  std::string archive;
  bundle->OnAssetBundleCompleted.Add(
      [&](game::AssetBundleDownload*, const std::string& bytes) { archive = bytes; });
  bundle->Start();
  ASSERT_TRUE(Until([&] { return !archive.empty(); }));
  EXPECT_EQ(archive, "body/b");

  // The extension is compared with its case, so .MP3 is refused for streaming. The refusal comes
  // before any request, and so the server needs no such file; the same holds for the movie below.
  auto audio = std::make_shared<game::AudioDownload>(server_.Url("/song.MP3"), true);
  audio->Start(true);
  EXPECT_FALSE(audio->Started()) << "only .mp3 in lower case streams";
  EXPECT_TRUE(console_.Has("Streaming of '.MP3' is not supported on this platform"));
  auto movie = std::make_shared<game::MovieDownload>(server_.Url("/m.mp4"));
  movie->Start(true);
  EXPECT_FALSE(movie->Started());
  EXPECT_TRUE(console_.Has("Movie playback is not supported on this platform"));
}

}  // namespace
