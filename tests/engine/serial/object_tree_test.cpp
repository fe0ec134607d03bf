/*
 * Writes JSON documents to disk, loads them through the resource and scene calls of a live engine,
 * and checks the object trees that come out. Component types describe their fields to a visitor,
 * and that one description serves both loading and saving. The fixture supplies an emptied assets
 * folder, an engine pointed at it and a listener that gathers error messages. Order matters:
 * component types are registered and files written before the load that needs them.
 */
#include <gtest/gtest.h>

#include "tests/common/test_dir.h"

#include <filesystem>
#include <fstream>

#include "engine/assets/resources.h"
#include "engine/assets/scene_manager.h"
#include "engine/serial/object_tree.h"

namespace {

struct Label : engine::MonoBehaviour {
  static constexpr std::string_view kTypeName = "Label";
  std::string text;
  float size = 12.0f;
  glm::vec4 color{1.0f};
  void Fields(engine::FieldVisitor& v) override {
    MonoBehaviour::Fields(v);
    v.Field("text", text);
    v.Field("size", size);
    v.Field("color", color);
  }
};

// Names one of its fields like a document key.
struct Clash : engine::MonoBehaviour {
  static constexpr std::string_view kTypeName = "Clash";
  int id = 0;
  void Fields(engine::FieldVisitor& v) override {
    MonoBehaviour::Fields(v);
    // Documents already use "id" to mark an object that a "ref" can point to, as Title does in
    // kPanel, so a component field of that name has to be refused.
    v.Field("id", id);
  }
};

// Holds the three ways a document can refer to something: by path, by id and by asset name. The
// awakened counter is not passed to the visitor, so it takes no part in documents and reflects
// nothing but Awake calls.
struct Panel : engine::MonoBehaviour {
  static constexpr std::string_view kTypeName = "Panel";
  engine::Ref<Label> label;
  engine::Ref<engine::GameObject> item;  // another template
  std::vector<engine::Ref<engine::Transform>> slots;
  std::vector<int> counts;
  int awakened = 0;
  void Awake() override { ++awakened; }
  void Fields(engine::FieldVisitor& v) override {
    MonoBehaviour::Fields(v);
    v.Field("label", label);
    v.Field("item", item);
    v.Field("slots", slots);
    v.Field("counts", counts);
  }
};

class ObjectTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Documents name components by their type text, so registration has to come before any load.
    // SetUp repeats it for each test, which means Register must accept a type it has already seen.
    engine::ComponentRegistry::Instance().Register<Label>();
    engine::ComponentRegistry::Instance().Register<Panel>();
    engine::ComponentRegistry::Instance().Register<Clash>();
    dir_ = testing_support::TestDir("assets");
    // Clearing the folder keeps documents of an earlier test or run from being found. The
    // subfolders are made here because an ofstream creates none.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "Screens");
    std::filesystem::create_directories(dir_ / "scenes");
    engine::EngineDef d;
    d.persistentDataPath = (dir_ / "data").string();
    d.assetsPath = dir_.string();
    engine_ = std::make_unique<engine::Engine>(d);
    errors_.clear();
    // The listener captures this, so the token must be kept and the listener removed before the
    // fixture goes away.
    token_ = engine::Debug::OnMessage().Add(
        [this](const std::string& m, engine::LogType t, const engine::Object*) {
          if (t == engine::LogType::Error) errors_.push_back(m);
        });
    engine::Debug::SetEcho(false);
  }
  void TearDown() override {
    // Removed before the engine is destroyed, so messages logged during its teardown no longer
    // reach errors_.
    engine::Debug::OnMessage().Remove(token_);
    engine::Debug::SetEcho(true);
    engine_.reset();
  }
  // The temporary stream closes at the end of the statement, so the text is complete on disk
  // before the next line loads it.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(dir_ / rel) << text; }

  std::filesystem::path dir_;
  std::unique_ptr<engine::Engine> engine_;
  std::vector<std::string> errors_;
  engine::EventToken token_ = 0;
};

constexpr const char* kItem =
    R"({"name": "Item", "components": [{"type": "Label", "text": "item"}]})";

// Panel points at objects that appear later in the text, so its references can be settled only
// after those objects exist. Paths start below Root, whose own name is left out, and "ref": 7
// finds Title by its id. The type of the field decides what is taken from the object found: its
// Label for label, its Transform for slots.
constexpr const char* kPanel = R"({
  "name": "Root", "layer": 5,
  "components": [
    {"type": "Panel", "label": {"path": "Body/Title"}, "item": {"asset": "Screens/Item"},
     "slots": [{"path": "Body"}, {"ref": 7}], "counts": [1, 2, 3]}
  ],
  "children": [
    {"name": "Body", "children": [
      {"name": "Title", "id": 7, "components": [
        {"type": "Transform", "localPosition": [1, 2, 3], "localRotation": [0, 90, 0]},
        {"type": "Label", "text": "Hello", "size": 20, "color": [1, 0, 0, 1]}]}]}
  ]})";

TEST_F(ObjectTreeTest, TemplateLoadsWithReferencesAndStaysDormant) {
  Write("Screens/Item.json", kItem);
  Write("Screens/Panel.json", kPanel);
  engine::GameObject* tmpl = engine::Resources::Load("Screens/Panel");
  ASSERT_NE(tmpl, nullptr) << (errors_.empty() ? "" : errors_.front());
  EXPECT_TRUE(tmpl->isAsset());
  auto* panel = tmpl->GetComponent<Panel>();
  ASSERT_NE(panel, nullptr);
  // A template is built but not woken; the first Awake comes with the copy made below, whose
  // counter reads 1.
  EXPECT_EQ(panel->awakened, 0);
  ASSERT_TRUE(panel->label);
  EXPECT_EQ(panel->label->text, "Hello");
  EXPECT_EQ(panel->label->size, 20.0f);
  ASSERT_TRUE(panel->item);
  EXPECT_EQ(panel->item->name(), "Item");
  ASSERT_EQ(panel->slots.size(), 2u);
  EXPECT_EQ(panel->slots[1]->gameObject()->name(), "Title");
  EXPECT_EQ(panel->counts, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(engine::Resources::Load("Screens/Panel"), tmpl) << "loaded once";

  auto* copy = engine::Instantiate(tmpl, nullptr, false);
  auto* cp = copy->GetComponent<Panel>();
  EXPECT_EQ(cp->awakened, 1);
  // References inside the tree are redirected to the copy: climbing from the copied label ends at
  // the copy's root, not the template's.
  EXPECT_EQ(cp->label->gameObject()->transform()->root(), copy->transform());
  EXPECT_EQ(cp->item.Get(), panel->item.Get()) << "references to other templates stay";
  auto pos = cp->label->transform()->localPosition();
  EXPECT_FLOAT_EQ(pos.y, 2.0f);
  // The [0, 90, 0] in the document is read as angles in degrees; the small tolerance allows for
  // conversion to a rotation and back.
  EXPECT_NEAR(cp->label->transform()->localEulerAngles().y, 90.0f, 1e-3f);
}

// Each row pairs a faulty document with a piece of the message it should cause. The A/B row also
// checks that the message gives the path of the object and the component at fault.
TEST_F(ObjectTreeTest, BrokenDocumentsNameTheFaultAndBuildNothing) {
  struct Case {
    const char* doc;
    const char* expect;
  } cases[] = {
      {R"({"name": "A", "components": [{"type": "Nope"}]})", "unknown component type 'Nope'"},
      {R"({"name": "A", "components": [{"type": "Label", "txt": "x"}]})", "unknown field 'txt'"},
      {R"({"name": "A", "components": [{"type": "Label", "size": "big"}]})",
       "field 'size': expected a number"},
      {R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Label", "color": [1, 2]}]}]})",
       "A/B, component Label: field 'color'"},
      {R"({"name": "A", "components": [{"type": "Panel", "label": {"ref": 99}}]})",
       "ref 99 names nothing"},
      {R"({"name": "A", "components": [{}]})", "needs a \"type\""},
      {R"({"name": "A", "colour": 1})", "unknown entry 'colour'"},
      {R"({"name": "A", )", "not valid JSON"},
      {R"({"name": "A", "components": [{"type": "Clash", "id": 4}]})", "field name is reserved"},
  };
  int i = 0;
  for (const auto& c : cases) {
    // A new name for each case, Bad0, Bad1 and so on, so that no load can be answered from an
    // earlier one.
    std::string name = "Screens/Bad" + std::to_string(i++);
    Write(name + ".json", c.doc);
    errors_.clear();
    std::size_t before = engine_->world().liveObjectCount();
    EXPECT_EQ(engine::Resources::Load(name), nullptr) << c.doc;
    // Equal counts mean that whatever had been built before the fault was noticed is gone again.
    EXPECT_EQ(engine_->world().liveObjectCount(), before) << c.doc;
    ASSERT_FALSE(errors_.empty()) << c.doc;
    bool found = false;
    // A match in any gathered message is enough, so further errors and wording around the expected
    // piece do not fail the case.
    for (const auto& e : errors_) found |= e.find(c.expect) != std::string::npos;
    EXPECT_TRUE(found) << c.doc << "\n got: " << errors_.front();
  }
  errors_.clear();
  EXPECT_EQ(engine::Resources::Load("Screens/Missing"), nullptr);
  EXPECT_EQ(errors_.size(), 1u);
  // A name that climbs out of the assets folder must give null; whether it also logs an error is
  // left open here.
  EXPECT_EQ(engine::Resources::Load("../outside"), nullptr);
}

TEST_F(ObjectTreeTest, SaveAndLoadRoundTrip) {
  Write("Screens/Item.json", kItem);
  Write("Screens/Panel.json", kPanel);
  engine::GameObject* tmpl = engine::Resources::Load("Screens/Panel");
  ASSERT_NE(tmpl, nullptr);
  // Root lists one component in kPanel, yet Panel is at index 1 here: the saved list has another
  // entry ahead of it.
  nlohmann::json saved = engine::SaveObjectTree(tmpl);
  // The asset reference is not kept by a plain save; drop it before reloading.
  saved["components"][1].erase("item");
  engine::TreeLoad again = engine::LoadObjectTree(engine_->world(), saved, "saved");
  ASSERT_TRUE(again) << (again.errors.empty() ? "" : again.errors.front());
  // Compares the children alone, because the root's components were changed by the erase above.
  // The layer belongs to the root, so it gets its own check.
  EXPECT_EQ(engine::SaveObjectTree(again.root)["children"], saved["children"]);
  EXPECT_EQ(again.root->layer(), 5);
}

TEST_F(ObjectTreeTest, ScenesLoadSingleAndAdditiveKeepingPersistentObjects) {
  Write("scenes/Boot.json", R"({"name": "Boot", "roots": [
      {"name": "Managers", "components": [{"type": "Label", "text": "boot"}]}]})");
  Write("scenes/Arena.json",
        R"({"name": "Arena", "roots": [{"name": "Ground"}, {"name": "Sky"}]})");
  auto* kept = engine::GameObject::Create("Kept");
  engine::DontDestroyOnLoad(kept);
  engine::Scene* boot = engine::SceneManager::LoadScene("Boot");
  ASSERT_NE(boot, nullptr);
  EXPECT_EQ(engine::SceneManager::GetActiveScene(), boot);
  ASSERT_NE(engine::GameObject::Find("Managers"), nullptr);
  // The asynchronous load finishes during a Step, not inside the call. Additive mode leaves Boot
  // loaded beside Arena.
  auto op = engine::SceneManager::LoadSceneAsync("Arena", engine::LoadSceneMode::Additive);
  EXPECT_FALSE(op->isDone);
  engine_->Step(0.016f);
  ASSERT_TRUE(op->isDone);
  EXPECT_FALSE(op->failed);
  EXPECT_EQ(op->scene->rootCount(), 2);
  // Boot and Arena make two; whatever holds the persistent Kept object is not counted as a scene.
  EXPECT_EQ(engine::SceneManager::sceneCount(), 2);
  EXPECT_TRUE(engine::SceneManager::UnloadScene("Arena"));
  // No Step runs between the unload and this search, so the scene's objects must be out of reach
  // as soon as UnloadScene returns.
  EXPECT_EQ(engine::GameObject::Find("Ground"), nullptr);
  EXPECT_NE(engine::GameObject::Find("Managers"), nullptr);
  engine::SceneManager::LoadScene("Arena");  // single: Boot goes
  EXPECT_EQ(engine::GameObject::Find("Managers"), nullptr);
  EXPECT_EQ(engine::GameObject::Find("Kept"), kept);
  EXPECT_EQ(engine::SceneManager::LoadScene("Nowhere"), nullptr);
}

// A scene's roots are all built before any field is read: a path from the document's top
// reaches into another root, a later one included; one that names nothing fails the whole
// scene and leaves none of its roots behind.
TEST_F(ObjectTreeTest, SceneReferencesCrossFromOneRootToAnother) {
  // A leading slash starts the path at the scene's list of roots, so Set can name itself as "/Set"
  // and reach into UI, which is written after it.
  Write("scenes/Menu.json", R"({"name": "Menu", "roots": [
      {"name": "Set", "components": [{"type": "Panel", "label": {"path": "/UI/Home/Title"},
                                      "slots": [{"path": "/Set"}, {"path": "/UI/Home"}]}]},
      {"name": "UI", "children": [{"name": "Home", "children": [
        {"name": "Title", "components": [{"type": "Label", "text": "home"}]}]}]}]})");
  ASSERT_NE(engine::SceneManager::LoadScene("Menu"), nullptr)
      << (errors_.empty() ? "" : errors_.front());
  auto* panel = engine::GameObject::Find("Set")->GetComponent<Panel>();
  ASSERT_TRUE(panel->label);
  EXPECT_EQ(panel->label->text, "home");
  ASSERT_EQ(panel->slots.size(), 2u);
  EXPECT_EQ(panel->slots[0]->gameObject(), engine::GameObject::Find("Set"));
  EXPECT_EQ(panel->slots[1]->gameObject(), engine::GameObject::Find("UI/Home"));

  Write("scenes/Broken.json", R"({"name": "Broken", "roots": [
      {"name": "Before"},
      {"name": "Set", "components": [{"type": "Panel", "label": {"path": "/UI/Nowhere"}}]},
      {"name": "After"}]})");
  errors_.clear();
  // Taken while Menu is loaded, so an equal count afterwards says both that Broken left nothing
  // behind and that Menu lost nothing, although a successful load in this mode would have replaced
  // it.
  const std::size_t before = engine_->world().liveObjectCount();
  EXPECT_EQ(engine::SceneManager::LoadScene("Broken"), nullptr);
  EXPECT_EQ(engine_->world().liveObjectCount(), before);
  ASSERT_FALSE(errors_.empty());
  EXPECT_NE(errors_.front().find("path '/UI/Nowhere' names nothing"), std::string::npos)
      << errors_.front();
  EXPECT_NE(engine::GameObject::Find("UI/Home"), nullptr) << "the scene before stays";
}

}  // namespace
