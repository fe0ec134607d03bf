/*
 * Checks how a configuration document is turned into XML or JSON text and back, and how a loader
 * finds, reads, creates and saves it. The serialiser tests work on strings and streams alone. The
 * loader tests write files into the fixture's fresh folders or put them on a local server, build a
 * DocLoader with Make, call Load and then read its state and events. Local files finish inside
 * Load, so results are checked at once, while sources given as addresses need frames pumped first.
 * Handlers go on before the call whose event they record, because that event may be raised before
 * the call returns.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "tests/game/data/data_test_support.h"
#include "tests/game/data/local_content_server.h"

#include "game/data/config_data.h"
#include "game/data/data_loader.h"

namespace {

using data_test::DataFixture;
using game::ConfigData;
using game::DataLoaderBase;
using ConfigXml = game::ObjectXMLSerializer<ConfigData>;

// A plain loader over the configuration document: LoadData stores and completes.
class DocLoader : public game::DataLoader<DocLoader, ConfigData> {
 public:
  // The {0} is filled with the extension of the chosen format, so this becomes docs/doc.xml or
  // docs/doc.json. The Resources path has no placeholder, yet the tests store its file as
  // docs/doc.xml. Data and Resources share the name docs/doc but differ in folder: Data reads from
  // assets/Data and Resources from assets.
  std::string RelativeDataPath() const override { return "docs/doc.{0}"; }
  std::string RelativeResourcesPath() const override { return "docs/doc"; }
  std::string RelativeStreamingAssetsPath() const override { return "doc.{0}"; }
  std::string RelativePersistentDataPath() const override { return "sub/dir/doc.{0}"; }
};

// The note value holds characters that XML must escape as well as a line break, so a round trip of
// this sample exercises both. The emplace call makes paths present but empty, which is what yields
// an empty element in the text.
ConfigData Sample() {
  ConfigData d;
  d.settings = std::vector<ConfigData::ConfigSetting>{{"cursor", "true"}};
  d.vars = std::vector<ConfigData::ConfigVar>{{"ui_anim_time", "0.75"},
                                              {"note", "a < b & \"c\"\nline two"}};
  d.paths.emplace();
  return d;
}

// [SECTION] Serialiser

TEST(ObjectXMLSerializer, WritesTheHouseFormAndRoundTrips) {
  std::string text = ConfigXml::SaveString(Sample());
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<config>\r\n", 0), 0u)
      << text;
  EXPECT_NE(text.find("\r\n  <settings>\r\n    <setting name=\"cursor\">true</setting>"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("xmlns"), std::string::npos);
  // The note value contains a line feed of its own, and this loop covers it too. The break
  // therefore can't appear in the text as a bare LF, yet the comparison with Sample() below needs
  // it to come back as exactly that.
  for (std::size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 1))
    ASSERT_EQ(text[i - 1], '\r') << "every line ends in CR LF";
  EXPECT_NE(text.find("<paths />"), std::string::npos) << "an empty list is an empty element";
  ConfigData back = ConfigXml::LoadString(text);
  EXPECT_EQ(back, Sample()) << "markup characters and line breaks survive";
  // Saving what was read must give the same bytes, so loading and saving an unchanged document
  // leaves it as it was.
  EXPECT_EQ(ConfigXml::SaveString(back), text);
}

TEST(ObjectXMLSerializer, CommentsAndUnknownElementsAreSkipped) {
  const std::string plain =
      "<config><vars><var name=\"a\">1</var></vars><settings/><paths/></config>";
  // The comment inside var stands before its text, so a reader that took only the first child node
  // would get the comment instead of 1. The unknown element comes before the known ones and must
  // not stop them from being read.
  const std::string noisy =
      "<?xml version=\"1.0\"?><!-- top --><config><extra>x</extra><vars><!-- c -->"
      "<var name=\"a\"><!-- in -->1</var></vars><settings/><paths/></config>";
  EXPECT_EQ(ConfigXml::LoadString(plain), ConfigXml::LoadString(noisy));
}

TEST(ObjectXMLSerializer, BrokenDocumentsThrowNamingTheSource) {
  // An unclosed element and an empty string both fail in the parser. The middle case is
  // well-formed XML with the wrong root, so it gets past the parser and fails on the root's name
  // with a different message.
  const std::pair<const char*, const char*> cases[] = {
      {"<config><vars>", "malformed"},
      {"<other/>", "expected <config>"},
      {"", "malformed"},
  };
  for (const auto& [text, part] : cases) {
    try {
      ConfigXml::LoadString(text, "doc.xml");
      // Reached only when nothing was thrown. It records the failure without ending the test, so
      // the remaining cases still run.
      ADD_FAILURE() << text;
    } catch (const game::XmlError& e) {
      EXPECT_NE(std::string(e.what()).find("doc.xml"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
    }
  }
}

TEST(ObjectXMLSerializer, StreamsAndReaderSettingsReadTheSameDocument) {
  std::ostringstream out;
  ConfigXml::Save(Sample(), out);
  EXPECT_EQ(out.str(), ConfigXml::SaveString(Sample()));
  std::istringstream in(out.str());
  EXPECT_EQ(ConfigXml::Load(in), Sample());
  // Comments kept in the parse or not, the document reads the same.
  const std::string commented =
      "<config><!-- a --><vars><var name=\"a\"><!-- b -->1</var></vars></config>";
  game::XmlReaderSettings keep;
  // With this off, the parse keeps comment nodes, so the reader has to step over them itself,
  // including the one in front of the text of var.
  keep.ignoreComments = false;
  keep.ignoreProcessingInstructions = false;
  EXPECT_EQ(ConfigXml::LoadString(commented, keep), ConfigXml::LoadString(commented));
  EXPECT_EQ(ConfigXml::CustomStringWriter::Encoding, "utf-8");
  EXPECT_EQ(game::CDataString::GetSchema(), nullptr);
  std::ostringstream closed;
  // Setting badbit beforehand makes every write to the stream fail, and Save has to report that as
  // an XmlError instead of returning as if the text had been written.
  closed.setstate(std::ios::badbit);
  EXPECT_THROW(ConfigXml::Save(Sample(), closed), game::XmlError);
}

TEST(ObjectXMLSerializer, CDataKeepsMarkupCharacters) {
  pugi::xml_document doc;
  auto e = doc.append_child("v");
  game::CDataString("a < b && c").WriteXml(e);
  std::ostringstream out;
  doc.save(out);
  // The search is for the raw characters, since escaping them inside a CDATA section would change
  // the value.
  EXPECT_NE(out.str().find("<![CDATA[a < b && c]]>"), std::string::npos);
  pugi::xml_document back;
  back.load_string(out.str().c_str());
  game::CDataString read;
  read.ReadXml(back.child("v"));
  EXPECT_EQ(read.value, "a < b && c");
}

// [SECTION] Loaders

class DataLoaderTest : public DataFixture {};

// Each of the four sources gets its own copy of the document at the place where that source looks.
// For example, PersistentData joins its folder with sub/dir/doc.{0} and opens sub/dir/doc.xml.
TEST_F(DataLoaderTest, ReadsEachSourceFromItsPath) {
  data_test::WriteText(assets_ / "doc.xml", ConfigXml::SaveString(Sample()));
  data_test::WriteText(assets_ / "docs/doc.xml", ConfigXml::SaveString(Sample()));
  data_test::WriteText(assets_ / "Data/docs/doc.xml", ConfigXml::SaveString(Sample()));
  data_test::WriteText(persistent_ / "sub/dir/doc.xml", ConfigXml::SaveString(Sample()));
  for (auto source :
       {DataLoaderBase::SourceType::StreamingAssets, DataLoaderBase::SourceType::Resources,
        DataLoaderBase::SourceType::Data, DataLoaderBase::SourceType::PersistentData}) {
    // The source is set in the setup callback, which Make runs while the object is still inactive,
    // so it is in place before the component wakes.
    DocLoader* l = Make<DocLoader>([&](DocLoader& d) { d.SetSource(source); });
    l->Load();
    EXPECT_TRUE(l->IsLoaded()) << static_cast<int>(source) << ": " << l->loadError();
    ASSERT_TRUE(l->Data());
    EXPECT_EQ(*l->Data(), Sample());
  }
  // The folders as addresses, and a local source loaded from a given address.
  EXPECT_EQ(DataLoaderBase::AppUri(), DataLoaderBase::FileUri(DataLoaderBase::AppPathLocal()));
  EXPECT_EQ(DataLoaderBase::AppPath(), DataLoaderBase::AppUri());
  EXPECT_EQ(DataLoaderBase::DataPathWWW(), DataLoaderBase::AppUri() + "/Data");
  // The percent sign is escaped as well as the space, so that LocalPathOf can turn the address
  // back into exactly the same path. Slashes stay as separators.
  EXPECT_EQ(DataLoaderBase::FileUri("/a b/c%d.xml"), "file:///a%20b/c%25d.xml");
  EXPECT_EQ(DataLoaderBase::LocalPathOf("file:///a%20b/c%25d.xml"), "/a b/c%d.xml");
  data_test::WriteText(root_ / "else where/doc.xml", ConfigXml::SaveString(Sample()));
  DocLoader* given = Make<DocLoader>();
  // The given address replaces the path the loader would build from its source. The folder name
  // has a space in it, so the load works only if the address is decoded before the file is opened.
  given->Load(DataLoaderBase::SourceType::Data,
              DataLoaderBase::FileUri((root_ / "else where/doc.xml").string()));
  EXPECT_TRUE(given->IsLoaded()) << given->loadError();
}

TEST_F(DataLoaderTest, JsonFormatUsesTheJsonExtensionAndRoundTrips) {
  DocLoader* l = Make<DocLoader>([](DocLoader& d) {
    d.SetSource(DataLoaderBase::SourceType::PersistentData);
    d.SetFileFormat(DataLoaderBase::Format::Json);
    d.createIfNotExists = true;
  });
  EXPECT_EQ(std::filesystem::path(l->PersistentDataPath()).filename(), "doc.json");
  l->Load();
  ASSERT_TRUE(l->IsLoaded());
  // Existed tells whether the file was there before the load. Here createIfNotExists produced it,
  // so the load succeeds and this is still false.
  EXPECT_FALSE(l->Existed());
  l->Data()->AddVar("x", "1");
  ASSERT_TRUE(l->Save());
  // This loader doesn't set createIfNotExists, so it can succeed only by reading the file that the
  // first one saved, and x can come from nowhere else.
  DocLoader* again = Make<DocLoader>([](DocLoader& d) {
    d.SetSource(DataLoaderBase::SourceType::PersistentData);
    d.SetFileFormat(DataLoaderBase::Format::Json);
  });
  again->Load();
  ASSERT_TRUE(again->IsLoaded());
  EXPECT_TRUE(again->Existed());
  EXPECT_EQ(again->Data()->GetVar("x")->value, "1");
}

TEST_F(DataLoaderTest, ADeeplyNestedJsonDocumentFailsTheLoadSayingWhy) {
  // The brackets balance and the text is valid JSON, so its depth of 100,000 arrays is the only
  // ground for refusing it. The error has to name both the file and the limit.
  data_test::WriteText(
      persistent_ / "sub/dir/doc.json",
      R"({"vars": )" + std::string(100'000, '[') + std::string(100'000, ']') + "}");
  DocLoader* l = Make<DocLoader>([](DocLoader& d) {
    d.SetSource(DataLoaderBase::SourceType::PersistentData);
    d.SetFileFormat(DataLoaderBase::Format::Json);
  });
  std::string error;
  l->OnLoadError().Add([&](game::ILoader*, const std::string& e) { error = e; });
  l->Load();
  EXPECT_FALSE(l->IsLoaded());
  EXPECT_NE(error.find("doc.json"), std::string::npos) << error;
  EXPECT_NE(error.find("nest deeper than 256 levels"), std::string::npos) << error;
}

TEST_F(DataLoaderTest, MissingAndBrokenDocumentsFailTheLoadNamingThePath) {
  struct Case {
    DataLoaderBase::SourceType source;
    bool create;
    const char* content;  // nullptr: no file
    const char* error;
  };
  const Case cases[] = {
      {DataLoaderBase::SourceType::StreamingAssets, false, nullptr, "No file in path"},
      {DataLoaderBase::SourceType::PersistentData, false, nullptr, "No file in path"},
      {DataLoaderBase::SourceType::Resources, false, nullptr, "No asset in path \"docs/doc\""},
      {DataLoaderBase::SourceType::Resources, true, nullptr, "Can't create on Resources"},
      {DataLoaderBase::SourceType::StreamingAssets, false, "<config><vars>", "doc.xml"},
      {DataLoaderBase::SourceType::StreamingAssets, false, "<wrong/>", "expected <config>"},
  };
  for (const auto& c : cases) {
    // Removes what an earlier row wrote, so that a row with nullptr finds no file wherever it
    // stands in the table. Removing a file that isn't there is not an error.
    std::filesystem::remove(assets_ / "doc.xml");
    if (c.content) data_test::WriteText(assets_ / "doc.xml", c.content);
    DocLoader* l = Make<DocLoader>([&](DocLoader& d) {
      d.SetSource(c.source);
      d.createIfNotExists = c.create;
    });
    std::string error;
    l->OnLoadError().Add([&](game::ILoader*, const std::string& e) { error = e; });
    l->Load();
    EXPECT_FALSE(l->IsLoaded());
    EXPECT_FALSE(l->Data());
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    // A broken document still counts as existing: Existed reports on the file, not on whether it
    // could be read.
    EXPECT_EQ(l->Existed(), c.content != nullptr);
  }
}

TEST_F(DataLoaderTest, CreateIfNotExistsWritesADefaultDocumentInItsFolder) {
  DocLoader* l = Make<DocLoader>([](DocLoader& d) {
    d.SetSource(DataLoaderBase::SourceType::PersistentData);
    d.createIfNotExists = true;
  });
  int completions = 0;
  l->OnLoadCompleted().Add([&](game::ILoader*) { ++completions; });
  l->Load();
  EXPECT_TRUE(l->IsLoaded());
  EXPECT_FALSE(l->Existed());
  // The fixture doesn't make sub/dir, so the loader has to create the folders on the way to the
  // file.
  EXPECT_TRUE(std::filesystem::exists(persistent_ / "sub/dir/doc.xml"));
  l->Load();
  EXPECT_EQ(completions, 2) << "a second load reads again and completes again";
  EXPECT_FALSE(l->Existed()) << "existed never turns back to true";
}

TEST_F(DataLoaderTest, RelativePathsThatLeaveTheirFolderAreRefused) {
  // This file really exists, so a refusal can't be mistaken for a missing file. From the assets
  // folder, ../secret.xml leads straight to it, and a/../../secret.xml goes down one level and up
  // two to reach the same place.
  data_test::WriteText(root_ / "secret.xml", ConfigXml::SaveString(Sample()));
  for (const char* path : {"../secret.{0}", "/etc/passwd", "a/../../secret.{0}", "C:/x.{0}"}) {
    // No source is set, so the default, StreamingAssets, applies. The field assigned here takes
    // the place of the path that DocLoader returns from its override.
    DocLoader* l = Make<DocLoader>([&](DocLoader& d) { d.relativeStreamingAssetsPath = path; });
    std::string error;
    l->OnLoadError().Add([&](game::ILoader*, const std::string& e) { error = e; });
    l->Load();
    EXPECT_FALSE(l->IsLoaded()) << path;
    EXPECT_NE(error.find("must stay inside its folder"), std::string::npos) << error;
  }
}

TEST_F(DataLoaderTest, SavingToResourcesIsALoadError) {
  data_test::WriteText(assets_ / "docs/doc.xml", ConfigXml::SaveString(Sample()));
  DocLoader* l =
      Make<DocLoader>([](DocLoader& d) { d.SetSource(DataLoaderBase::SourceType::Resources); });
  l->Load();
  std::string error;
  // Added after Load, so the only error it can record is the one from Save, which reports through
  // the same event as a failed load.
  l->OnLoadError().Add([&](game::ILoader*, const std::string& e) { error = e; });
  EXPECT_FALSE(l->Save());
  EXPECT_EQ(error, "Can't save in Resources");
}

TEST_F(DataLoaderTest, GetInstanceCachesOnlyWhatItFinds) {
  // Nothing exists yet, and this empty result must not be remembered, or the lookup after Make
  // would still return nullptr.
  EXPECT_EQ(DocLoader::GetInstance(), nullptr);
  DocLoader* l = Make<DocLoader>();
  EXPECT_EQ(DocLoader::GetInstance(), l);
  engine::Object::Destroy(l->gameObject());
  Frames(1);
  EXPECT_EQ(DocLoader::GetInstance(), nullptr) << "a destroyed instance is searched again";
  DocLoader* second = Make<DocLoader>();
  EXPECT_EQ(DocLoader::GetInstance(), second);
  // The child has no loader of its own. Passing the child or its transform still has to give the
  // loader on its parent.
  auto* child = engine::GameObject::Create("child", second->transform());
  EXPECT_EQ(DocLoader::GetInstance(child), second);
  EXPECT_EQ(DocLoader::GetInstance(child->transform()), second);
}

TEST_F(DataLoaderTest, StreamingAssetsAtAnAddressComeThroughADownload) {
  data_test::LocalContentServer server;
  server.Put("/pkg/doc.xml", ConfigXml::SaveString(Sample()));
  // Once the folder is an address, Load only starts a transfer, and the result arrives while later
  // frames are stepped.
  engine_.application().streamingAssetsPath = server.Url("/pkg");
  DocLoader* l = Make<DocLoader>();
  l->Load();
  EXPECT_FALSE(l->IsLoaded()) << "an address completes frames later";
  ASSERT_TRUE(data_test::PumpUntil(engine_, [&] { return l->IsLoaded(); }));
  EXPECT_EQ(*l->Data(), Sample());

  // A folder given as a file address is downloaded too, not read within the Load call.
  const auto folder = root_ / "streaming folder";
  std::filesystem::create_directories(folder);
  ConfigXml::Save(Sample(), (folder / "doc.xml").string());
  engine_.application().streamingAssetsPath = DataLoaderBase::FileUri(folder.string());
  // Confirms that the space in the folder name was encoded, so the download below has to cope with
  // an escaped address.
  EXPECT_NE(engine_.application().streamingAssetsPath.find("/streaming%20folder"),
            std::string::npos);
  DocLoader* local = Make<DocLoader>();
  local->Load();
  EXPECT_FALSE(local->IsLoaded());
  ASSERT_TRUE(data_test::PumpUntil(engine_, [&] { return local->IsLoaded(); }));
  EXPECT_EQ(*local->Data(), Sample());

  engine_.application().streamingAssetsPath = server.Url("/missing");
  DocLoader* failing = Make<DocLoader>();
  std::string error;
  failing->OnLoadError().Add([&](game::ILoader*, const std::string& e) { error = e; });
  failing->Load();
  // Nothing was put under /missing, so the wait is for the error text. Waiting for IsLoaded would
  // only run out of frames.
  ASSERT_TRUE(data_test::PumpUntil(engine_, [&] { return !error.empty(); }));
  EXPECT_FALSE(failing->IsLoaded());
}

}  // namespace
