/*
 * Sends real requests to the local HTTP server and checks what the download handlers leave behind,
 * on disk or in memory. Run takes a request to its end, while PumpUntil waits for a condition when
 * a test starts requests itself. File tests look at the folder as well as the target, because a
 * download goes through a temporary file that must be gone afterwards.
 */
#include "engine/net/download_handler.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/engine/net/web_request_fixture.h"

namespace {

using engine::WebRequest;
using engine::WebRequestResult;
using net_test::WebRequestTest;
namespace fs = std::filesystem;

// A missing file and an empty one both give "", so tests compare with text that is not empty.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Files below `dir`, relative to it. The worker may delete a file while this runs.
std::vector<std::string> FilesIn(const fs::path& dir) {
  std::vector<std::string> names;
  // The error code overloads keep a file that vanishes during the walk from throwing. A folder
  // that does not exist gives an empty list.
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) names.push_back(it->path().lexically_relative(dir).string());
  return names;
}

TEST_F(WebRequestTest, FileDownloadReplacesTheTargetOnlyWhenComplete) {
  struct Case {
    std::string path;
    WebRequestResult result;
    std::string content;  // of the target afterwards
  };
  const std::vector<Case> cases = {
      {"/hello", WebRequestResult::Success, "hello world"},
      {"/status/404", WebRequestResult::ProtocolError, "old"},
      {"/status/304", WebRequestResult::Success, "old"},  // not modified: the copy is current
      {"/truncated", WebRequestResult::ConnectionError, "old"},
      {"/redirect/5", WebRequestResult::Success, "arrived"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    fs::path dir = scratch_ / "files";
    // Every case starts from a fresh folder whose target holds "old", so what one case leaves
    // cannot pass for the result of the next.
    fs::remove_all(dir);
    fs::create_directories(dir / "sub");
    fs::path target = dir / "sub" / "target.bin";
    // The temporary stream closes at the end of this statement, so "old" is on disk before the
    // request starts.
    std::ofstream(target) << "old";

    auto request = WebRequest::GetFile(server_.Url(c.path), target.string());
    ASSERT_TRUE(Run(*request));
    EXPECT_EQ(request->result(), c.result) << request->error();
    EXPECT_EQ(ReadFile(target), c.content);
    EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"sub/target.bin"});  // no leftovers
    // A file download keeps nothing in memory: its bytes go to disk, and data() stays empty even
    // on success.
    EXPECT_TRUE(request->downloadHandler()->data().empty());
  }
}

TEST_F(WebRequestTest, FileDownloadMakesMissingFoldersAndAbortLeavesNothing) {
  fs::path target = scratch_ / "new" / "deeper" / "file.txt";
  auto done = WebRequest::GetFile(server_.Url("/big"), target.string());
  ASSERT_TRUE(Run(*done));
  EXPECT_EQ(done->result(), WebRequestResult::Success);
  EXPECT_EQ(fs::file_size(target), net_test::LocalHttpServer::kBigSize);

  fs::path aborted = scratch_ / "aborted" / "file.txt";
  auto request = WebRequest::GetFile(server_.Url("/hold"), aborted.string());
  request->SendWebRequest();
  // Waiting until the server holds the request makes sure that Abort hits one in flight and not
  // one still to be sent.
  ASSERT_TRUE(server_.WaitForHeld(1));
  request->Abort();
  // The worker deletes the temporary file when it handles the cancellation.
  EXPECT_TRUE(PumpUntil([&] { return FilesIn(scratch_ / "aborted").empty(); }));
}

TEST_F(WebRequestTest, FileThatCannotBeWrittenIsADataProcessingError) {
  // A plain file used as a folder makes the path impossible even for a user with full rights,
  // which a read-only folder would not.
  fs::path blocker = scratch_ / "plain-file";
  std::ofstream(blocker) << "x";
  auto request = WebRequest::GetFile(server_.Url("/hello"), (blocker / "inside.txt").string());
  ASSERT_TRUE(Run(*request));
  EXPECT_EQ(request->result(), WebRequestResult::DataProcessingError);
  EXPECT_TRUE(request->error().starts_with("Unable to write data")) << request->error();
  EXPECT_EQ(server_.hits(), 0);  // refused before anything was requested
  EXPECT_EQ(ReadFile(blocker), "x");
}

TEST_F(WebRequestTest, TypedHandlersHoldTheBytesAndTheirKind) {
  using Audio = engine::DownloadHandlerAudioClip::AudioType;
  // The second argument asks for a texture that is not readable, hence readable() is false below.
  auto texture = WebRequest::GetTexture(server_.Url("/hello"), true);
  auto audio = WebRequest::GetAudioClip(server_.Url("/hello"), Audio::OggVorbis);
  auto bundle = WebRequest::GetAssetBundle(server_.Url("/hello"), 7);
  // All three are sent before any is waited for, so they are under way together.
  for (auto* r : {texture.get(), audio.get(), bundle.get()}) r->SendWebRequest();
  ASSERT_TRUE(PumpUntil([&] { return texture->isDone() && audio->isDone() && bundle->isDone(); }));

  auto* t = dynamic_cast<engine::DownloadHandlerTexture*>(texture->downloadHandler());
  auto* a = dynamic_cast<engine::DownloadHandlerAudioClip*>(audio->downloadHandler());
  auto* b = dynamic_cast<engine::DownloadHandlerAssetBundle*>(bundle->downloadHandler());
  // A handler of the wrong type makes its cast null, and the test ends here before the pointers
  // are used.
  ASSERT_TRUE(t && a && b);
  EXPECT_EQ(t->kind(), engine::DownloadHandler::Kind::Texture);
  EXPECT_FALSE(t->readable());
  EXPECT_EQ(a->audioType(), Audio::OggVorbis);
  EXPECT_EQ(a->url(), server_.Url("/hello"));
  EXPECT_EQ(b->version(), 7u);
  for (auto* h :
       {static_cast<engine::DownloadHandler*>(t), static_cast<engine::DownloadHandler*>(a),
        static_cast<engine::DownloadHandler*>(b)}) {
    EXPECT_TRUE(h->isDone());
    // "hello world" is no image, sound or bundle, yet each request is done and gives its text: the
    // handlers keep the bytes as received.
    EXPECT_EQ(h->text(), "hello world");
  }
}

}  // namespace
