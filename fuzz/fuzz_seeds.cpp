// Writes the seed corpus of every fuzz target under the folder it is given, one subfolder per
// target: documents taken from assets/ and content/, messages and values from the tests, and the
// binary forms (frames, tokens, bundles) made by the encoders themselves.
//   fuzz_seeds <folder>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/bundle_format.h"
#include "platform/backend/protocol/backend_wire.h"
#include "platform/relay/protocol/messages.h"
#include "platform/relay/protocol/relay_token.h"
#include "platform/relay/protocol/reliable_channel.h"
#include "server/backend/cloud_functions.h"
#include "tests/platform/relay/sample_messages.h"

namespace fs = std::filesystem;

namespace {

// Set by the build, so the seeds are found whatever the working directory.
const fs::path kSource = MONSTER_SOURCE_DIR;

// One target's corpus folder. Adding a seed writes it at once as the next numbered file, seed-0,
// seed-1 and so on, so a second run writes over the same names.
class Seeds {
 public:
  Seeds(const fs::path& root, const std::string& target) : dir_(root / target) {
    fs::create_directories(dir_);
  }
  void Add(std::string_view bytes) {
    std::ofstream(dir_ / ("seed-" + std::to_string(count_++)), std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  void Add(const std::vector<std::uint8_t>& bytes) {
    Add(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  // Every file under `folder` with one of the extensions, after `prefix`.
  void AddFiles(const fs::path& folder, const std::vector<std::string>& extensions,
                const std::string& prefix = {}) {
    // The walk goes into subfolders in no set order, so the number a document gets can differ
    // between machines. A folder that does not exist throws.
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
      if (!item.is_regular_file()) continue;
      const std::string extension = item.path().extension().string();
      if (std::find(extensions.begin(), extensions.end(), extension) == extensions.end()) continue;
      std::ifstream in(item.path(), std::ios::binary);
      Add(prefix + std::string(std::istreambuf_iterator<char>(in), {}));
    }
  }

 private:
  fs::path dir_;
  int count_ = 0;
};

// Writes the sample messages in two forms: encoded singly, one seed for each, and as channel
// frames joined into one long seed. Signed tokens go to a second target.
void RelaySeeds(const fs::path& root) {
  using namespace relay::protocol;
  Seeds messages(root, "relay_messages_fuzzer");
  // One channel sends all the frames, so the joined seed is a continuous conversation and not a
  // set of unrelated first frames.
  ReliableChannel channel;
  std::vector<std::uint8_t> frames;
  double nowMs = 0;
  for (const Message& m : testing::SampleMessages()) {
    messages.Add(Encode(m));
    for (bool reliable : {true, false}) {
      // The clock moves on 5 ms before each send, so no two frames share a time.
      const auto frame = channel.Send(m, reliable, nowMs += 5);
      // A frame is preceded by its length in two bytes, low byte first: 300 is written as 2C 01.
      frames.push_back(static_cast<std::uint8_t>(frame.size() & 0xff));
      frames.push_back(static_cast<std::uint8_t>(frame.size() >> 8));
      frames.insert(frames.end(), frame.begin(), frame.end());
    }
  }
  messages.Add(frames);

  Seeds tokens(root, "relay_token_fuzzer");
  // The names include a dot, quotes with a backslash, and letters outside ASCII, which test
  // separators, escaping and multi-byte text.
  for (const char* user : {"player-42", "a.b", "quote\"and\\slash", "ünï"})
    tokens.Add(SignToken(user, 1'800'000'000 + 3600, "fuzz-relay-key-0123456789abcdef"));
  tokens.Add(SignToken("expired", 10, "fuzz-relay-key-0123456789abcdef"));
}

// Writes one request for each listed call, then one for each cloud function of the three lists, in
// the text form the backend fuzzer splits apart.
void BackendSeeds(const fs::path& root) {
  namespace calls = backend::protocol::calls;
  Seeds seeds(root, "backend_requests_fuzzer");
  const std::pair<std::string_view, const char*> requests[] = {
      {calls::kLoginWithDeviceId, R"({"deviceId": "other-device", "createAccount": true})"},
      {calls::kGetTitleData, R"({"keys": ["eggCosts", "levelExp"]})"},
      {calls::kGetPlayerCombinedInfo,
       R"({"getUserVirtualCurrency": true, "getUserInventory": true, "getUserReadOnlyData": true,
           "getPlayerStatistics": true, "getTitleData": true, "getUserAccountInfo": true})"},
      {calls::kGetCatalogItems, "{}"},
      {calls::kGetAccountInfo, "{}"},
      {calls::kGetUserReadOnlyData, R"({"keys": ["monsters"]})"},
      {calls::kGetUserInventory, "{}"},
      {calls::kGetContentDownloadUrl, R"({"key": "bundles/common/common"})"},
      {calls::kPurchaseItem,
       R"({"catalogVersion": "", "virtualCurrency": "EC", "price": 100, "itemId": "egg"})"},
      {calls::kConsumeItem, R"({"itemInstanceId": "x", "consumeCount": 1})"},
      {calls::kGetLeaderboard, R"({"statisticName": "Trophies", "startPosition": 0,
                                   "maxResults": 10})"},
      {calls::kGetLeaderboardAroundPlayer, R"({"statisticName": "Trophies", "maxResults": 5})"},
      {calls::kGetPlayerStatistics, R"({"statisticNames": ["Level"]})"},
      {calls::kUpdateDisplayName, R"({"displayName": "Fuzzy"})"},
      {calls::kGetRelayToken, "{}"},
  };
  // The fuzzer cuts only at the first two newlines, so bodies that span several lines stay whole.
  for (const auto& [call, body] : requests) seeds.Add(std::string(call) + "\nreq-1\n" + body);
  using backend::server::CloudFunction;
  // The lists are taken by address, so the loop reads the backend's own tables and a function
  // added there gets a seed without a change here.
  for (const auto* list :
       {&backend::server::PlayerCloudFunctions(), &backend::server::EconomyCloudFunctions(),
        &backend::server::MatchCloudFunctions()}) {
    for (const CloudFunction& function : *list) {
      // The parameter is an empty object for all functions; the name alone selects the code that
      // runs.
      const nlohmann::json body = {{"functionName", function.name},
                                   {"functionParameter", nlohmann::json::object()}};
      // The request id is left empty here, but both newlines must stay: the fuzzer turns away
      // input with fewer than two.
      seeds.Add(std::string(calls::kExecuteCloudFunction) + "\n\n" + body.dump());
    }
  }
}

void BundleSeeds(const fs::path& root) {
  Seeds seeds(root, "bundle_fuzzer");
  std::string error;
  // A tiny bundle with one file at the top and one in a folder keeps a short input in the corpus,
  // next to the real arena below.
  engine::BundleWriter small("small", "assets", 3);
  small.Add("a.txt", {'h', 'i'}, &error);
  small.Add("folder/b.json", {'{', '}'}, &error);
  seeds.Add(small.Serialize());
  engine::BundleWriter scene("desert", "scene", 1);
  scene.AddFolder((kSource / "content/bundles/arenas/desert").string(), &error);
  seeds.Add(scene.Serialize());
}

// Gathers the text documents: object trees, XML, preferences and title data. The XML and title
// data seeds are wrapped in the byte layout their targets read.
void DocumentSeeds(const fs::path& root) {
  Seeds trees(root, "object_tree_fuzzer");
  trees.AddFiles(kSource / "assets/Screens", {".json"});
  trees.AddFiles(kSource / "assets/scenes", {".json"});
  trees.AddFiles(kSource / "content/bundles/arenas", {".json"});

  // The first byte picks the document: configuration, localisation, achievements.
  Seeds xml(root, "xml_documents_fuzzer");
  // Built by count because a "\0" literal would convert to an empty string and lose the selector
  // byte.
  xml.AddFiles(kSource / "assets", {".xml"}, std::string(1, '\0'));
  xml.AddFiles(kSource / "assets/xml", {".xml"}, "\x01");
  xml.AddFiles(kSource / "content/locale", {".xml"}, "\x01");
  // The same files as under the first selector, so this kind of document also starts from all the
  // XML in the folder.
  xml.AddFiles(kSource / "assets", {".xml"}, "\x02");

  Seeds prefs(root, "player_prefs_fuzzer");
  prefs.Add(R"({"culture": "es-ES", "volume": {"f": 0.5}, "launches": 3})");
  prefs.Add("{}");

  Seeds title(root, "title_data_fuzzer");
  std::ifstream in(kSource / "content/backend/title_data.json", std::ios::binary);
  const nlohmann::json titleData = nlohmann::json::parse(in);
  std::string all;
  for (const auto& [key, value] : titleData.items()) {
    // Key and value are each closed by a zero byte, the value as JSON text: an entry "a" of 1
    // becomes the four bytes a, 0, 1, 0.
    const std::string entry = key + std::string(1, '\0') + value.dump() + std::string(1, '\0');
    title.Add(entry);
    all += entry;
  }
  // All entries together in one seed, besides the single ones, so inputs with many keys are
  // covered too.
  title.Add(all);
  std::string player;
  // The first pair is spelled out to give the list its element type; the braces after it follow.
  // The values are already text and go in without dump().
  for (const auto& [key, value] :
       {std::pair{"experience", "120"}, {"tester", "true"}, {"monsters", "{}"}})
    player += std::string(key) + '\0' + value + '\0';
  title.Add(player);
}

}  // namespace

// Takes exactly one argument, the corpus root, and returns 2 otherwise. The four steps write to
// separate subfolders, so their order does not matter.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
    return 2;
  }
  const fs::path root = argv[1];
  RelaySeeds(root);
  BackendSeeds(root);
  BundleSeeds(root);
  DocumentSeeds(root);
  return 0;
}
