/*
 * Turns JSON into object trees in two passes and writes trees back out. Build walks the document,
 * creates the objects and components and records them by id and by path; ApplyFields then feeds
 * the stored component nodes through a JsonReader that resolves references against those tables,
 * so a field may refer to something that comes later in the document. Problems are collected as
 * messages, and a load that has any destroys the trees it built. Saving also takes two passes: it
 * numbers the whole tree first, then writes it with those numbers as ids.
 */
#include "engine/serial/object_tree.h"

#include <memory>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/serial/json_visitors.h"

namespace engine {

namespace {

// Build reports any other key of an object node as unknown, so a key it learns to read must be
// added here as well.
const std::unordered_set<std::string> kObjectKeys = {"name", "active",     "tag",     "layer",
                                                     "id",   "components", "children"};
const std::unordered_set<std::string> kComponentKeys = {"type", "id"};

// A component whose fields wait for the second pass. The node pointer refers into the caller's
// document, which must stay alive and unchanged until ApplyFields has run.
struct Pending {
  Component* component;
  const nlohmann::json* node;
  std::string where;
  std::string objectPath;  // of the component's object, relative to the document's root
};

class TreeBuilder {
 public:
  TreeBuilder(World& w, std::string source) : world_(w), source_(std::move(source)) {}

  // Creates one object and, by recursion, its subtree. The path argument is the parent's full path
  // with the root's name in front, empty for the root. A value of the wrong type is reported and
  // skipped, so the rest of the tree is still checked in the same run.
  GameObject* Build(const nlohmann::json& node, Transform* parent, const std::string& path) {
    if (!node.is_object()) {
      Fail(path, "expected an object");
      return nullptr;
    }
    std::string name = "GameObject";
    if (auto it = node.find("name"); it != node.end()) {
      if (it->is_string())
        name = it->get<std::string>();
      else
        Fail(path, "'name' must be a text");
    }
    std::string here = path.empty() ? name : path + "/" + name;
    GameObject* go = world_.CreateAssetObject(name, parent);
    // Set before the calls of root_name_len below, which reads the root's name.
    if (!root_) root_ = go;
    for (auto it = node.begin(); it != node.end(); ++it)
      if (!kObjectKeys.count(it.key())) Fail(here, fmt::format("unknown entry '{}'", it.key()));
    if (auto it = node.find("active"); it != node.end()) {
      if (it->is_boolean())
        go->SetActive(it->get<bool>());
      else
        Fail(here, "'active' must be true or false");
    }
    if (auto it = node.find("tag"); it != node.end()) {
      if (it->is_string())
        go->SetTag(it->get<std::string>());
      else
        Fail(here, "'tag' must be a text");
    }
    if (auto it = node.find("layer"); it != node.end()) {
      if (it->is_number_integer())
        go->SetLayer(it->get<int>());
      else
        Fail(here, "'layer' must be an integer");
    }
    Id(node, go, here);
    // The key leaves out the root's name: under the root Panel, Panel/Title is stored as Title and
    // Panel itself as an empty string. When siblings share a name, the later one takes over the
    // path.
    paths_[here.substr(root_name_len(here))] = go;
    if (auto it = node.find("components"); it != node.end()) {
      if (!it->is_array())
        Fail(here, "'components' must be an array");
      else
        for (const auto& c : *it) AddComponent(go, c, here);
    }
    // Children come after the components because a component entry may replace the transform, and
    // go->transform() has to give them the final one as parent.
    if (auto it = node.find("children"); it != node.end()) {
      if (!it->is_array())
        Fail(here, "'children' must be an array");
      else
        for (const auto& child : *it) Build(child, go->transform(), here);
    }
    return go;
  }

  // `others`: the trees of the same document, for paths from its top ("/Root/Child").
  void ApplyFields(const AssetRefResolver& assets,
                   const std::vector<const TreeBuilder*>& others = {}) {
    RefResolver resolver;
    // Ids are searched in this tree alone; a reference into another root needs a path that starts
    // with '/'.
    resolver.byId = [this](int id) -> Object* {
      auto it = ids_.find(id);
      return it == ids_.end() ? nullptr : it->second;
    };
    // Paths name objects below the component's own object first, then from the document's root.
    const std::string* base = nullptr;
    // Captures base by reference, and the loop below moves it on, so one resolver serves all
    // components. For a component on Panel, the path Title is tried as Panel/Title, then as Title.
    // A hit below the own object is final, even if CoerceRef returns null for it.
    resolver.byPath = [this, &base, &others](const std::string& p, RefTypeCheck check) -> Object* {
      if (!p.empty() && p.front() == '/') return CoerceRef(FromTop(p, others), check);
      if (base && !base->empty() && !p.empty()) {
        auto own = paths_.find(*base + "/" + p);
        if (own != paths_.end()) return CoerceRef(own->second, check);
      }
      auto it = paths_.find(p);
      return it == paths_.end() ? nullptr : CoerceRef(it->second, check);
    };
    if (assets)
      resolver.byAsset = [&assets](const std::string& a, RefTypeCheck check) {
        return CoerceRef(assets(a, check), check);
      };
    for (const Pending& p : pending_) {
      base = &p.objectPath;
      JsonReader reader(*p.node, p.where, &resolver);
      reader.SetReservedKeys(&kComponentKeys);
      p.component->Fields(reader);
      for (const auto& e : reader.errors()) errors_.push_back(e);
      // Has to follow Fields, since a key counts as unknown when no field has claimed it.
      for (const auto& key : reader.UnknownKeys(kComponentKeys))
        errors_.push_back(fmt::format("{}: unknown field '{}'", p.where, key));
    }
  }

  GameObject* root() const { return root_; }
  // An object of this tree by its path below the root ("" is the root itself); null if none.
  GameObject* At(const std::string& relative) const {
    auto it = paths_.find(relative);
    return it == paths_.end() ? nullptr : it->second;
  }
  std::vector<std::string>& errors() { return errors_; }

 private:
  // "/Root/Child/...": the first tree (this one, then the others in order) whose root is named
  // Root, then the rest of the path below it.
  GameObject* FromTop(const std::string& p, const std::vector<const TreeBuilder*>& others) const {
    // Searching from index 1 skips the leading slash. For /Root/Child/Icon the slash is found at
    // 5, which gives Root and Child/Icon; for /Root there is none, and the empty rest names the
    // root itself.
    const std::size_t slash = p.find('/', 1);
    const std::string rootName = p.substr(1, slash == std::string::npos ? slash : slash - 1);
    const std::string rest = slash == std::string::npos ? std::string() : p.substr(slash + 1);
    auto search = [&](const TreeBuilder* tree) -> GameObject* {
      return tree->root_ && tree->root_->name() == rootName ? tree->At(rest) : nullptr;
    };
    // A tree whose root name matches but which lacks the rest gives null, so a later root of the
    // same name is still tried.
    if (GameObject* own = search(this)) return own;
    for (const TreeBuilder* other : others)
      if (other != this)
        if (GameObject* found = search(other)) return found;
    return nullptr;
  }

  // Paths in references are relative to the document's root.
  std::size_t root_name_len(const std::string& here) const {
    // Number of characters to cut from a full path: 6 for Panel/Title, including the slash, but 5
    // for Panel alone, where cutting 6 would make substr throw.
    const std::string& rn = root_->name();
    if (here == rn) return here.size();
    return rn.size() + 1;
  }

  void Fail(const std::string& where, const std::string& what) {
    errors_.push_back(fmt::format("{}: {}: {}", source_, where.empty() ? "<root>" : where, what));
  }

  // Objects and components share one id space. An id is optional; on a duplicate the first owner
  // keeps it and the load fails with a message.
  void Id(const nlohmann::json& node, Object* o, const std::string& where) {
    auto it = node.find("id");
    if (it == node.end()) return;
    if (!it->is_number_integer()) {
      Fail(where, "'id' must be an integer");
      return;
    }
    int id = it->get<int>();
    if (!ids_.emplace(id, o).second) Fail(where, fmt::format("id {} is used twice", id));
  }

  void AddComponent(GameObject* go, const nlohmann::json& node, const std::string& here) {
    if (!node.is_object() || !node.contains("type") || !node["type"].is_string()) {
      Fail(here, "a component entry needs a \"type\" text");
      return;
    }
    std::string type = node["type"].get<std::string>();
    const ComponentType* t = ComponentRegistry::Instance().FindByName(type);
    // A registered type without a create function cannot be built from a document and is reported
    // like an unregistered one.
    if (!t || !t->create) {
      Fail(here, fmt::format("unknown component type '{}'", type));
      return;
    }
    Component* c = nullptr;
    // A throwaway instance tells whether the type derives from Transform. If so, and the object's
    // transform already has exactly that type, the entry configures the existing one; a different
    // Transform class goes through AddComponent.
    auto probe = t->create();
    if (dynamic_cast<Transform*>(probe.get())) {
      Transform* existing = go->transform();
      if (typeid(*existing) == t->type || type == "Transform") c = existing;
      if (!c || typeid(*c) != t->type) c = go->AddComponent(type);
    } else {
      c = go->AddComponent(type);
    }
    if (!c) {
      Fail(here, fmt::format("cannot add component '{}'", type));
      return;
    }
    Id(node, c, here);
    pending_.push_back({c, &node, fmt::format("{}: {}, component {}", source_, here, type),
                        here.substr(root_name_len(here))});
  }

  World& world_;
  std::string source_;
  GameObject* root_ = nullptr;
  std::unordered_map<int, Object*> ids_;
  std::unordered_map<std::string, GameObject*> paths_;
  std::vector<Pending> pending_;
  std::vector<std::string> errors_;
};

}  // namespace

TreeLoad LoadObjectTree(World& world, const nlohmann::json& doc, const std::string& source,
                        const AssetRefResolver& assets) {
  TreeLoad out;
  TreeBuilder builder(world, source);
  builder.Build(doc, nullptr, "");
  // Fields are read only from a tree without structural errors, so field errors show up once those
  // are gone.
  if (builder.errors().empty()) builder.ApplyFields(assets);
  out.errors = std::move(builder.errors());
  if (out.errors.empty()) {
    out.root = builder.root();
  } else if (builder.root()) {
    world.DestroyImmediate(builder.root());
  }
  return out;
}

TreesLoad LoadObjectTrees(World& world, const std::vector<const nlohmann::json*>& docs,
                          const std::string& source, const AssetRefResolver& assets) {
  TreesLoad out;
  // Held by pointer so that the addresses collected in all stay valid while this vector grows.
  std::vector<std::unique_ptr<TreeBuilder>> builders;
  std::vector<const TreeBuilder*> all;
  bool built = true;
  for (const nlohmann::json* doc : docs) {
    builders.push_back(std::make_unique<TreeBuilder>(world, source));
    builders.back()->Build(*doc, nullptr, "");
    all.push_back(builders.back().get());
    built = built && builders.back()->errors().empty();
  }
  // Every tree exists before any field is read, so a reference may name a later root.
  if (built)
    for (auto& b : builders) b->ApplyFields(assets, all);
  // All messages are gathered before the next loop decides, so an error in one root destroys the
  // others too.
  for (auto& b : builders)
    for (auto& e : b->errors()) out.errors.push_back(std::move(e));
  for (auto& b : builders)
    if (b->root()) {
      if (out.errors.empty())
        out.roots.push_back(b->root());
      else
        world.DestroyImmediate(b->root());
    }
  return out;
}

nlohmann::json SaveObjectTree(const GameObject* root) {
  std::unordered_map<const Object*, int> ids;
  int next = 0;
  // Numbers depth first from 1, components right after their object: a root with two components
  // takes 1 to 3 and its first child 4. This leaves 0 free to mean outside the tree, and finishing
  // before save starts lets references point forward.
  std::function<void(const GameObject*)> number = [&](const GameObject* go) {
    ids[go] = ++next;
    for (const Component* c : go->components()) ids[c] = ++next;
    for (const Transform* t : go->transform()->children()) number(t->gameObject());
  };
  number(root);
  auto idOf = [&](const Object* o) {
    auto it = ids.find(o);
    return it == ids.end() ? 0 : it->second;
  };
  std::function<nlohmann::json(const GameObject*)> save = [&](const GameObject* go) {
    nlohmann::json node = {{"name", go->name()}, {"id", ids[go]}};
    // The loader leaves these properties alone when their keys are absent, so the values skipped
    // here must equal those of a newly created object.
    if (!go->activeSelf()) node["active"] = false;
    if (go->tag() != "Untagged") node["tag"] = go->tag();
    if (go->layer() != 0) node["layer"] = go->layer();
    nlohmann::json comps = nlohmann::json::array();
    for (Component* c : go->components()) {
      JsonWriter writer(idOf);
      c->Fields(writer);
      nlohmann::json entry = std::move(writer.result());
      const ComponentType* t = ComponentRegistry::Instance().Find(typeid(*c));
      // Added to the same JSON object as the fields, which is why the loader reserves both names
      // through kComponentKeys.
      entry["type"] = t ? t->name : UnqualifiedTypeName(typeid(*c));
      entry["id"] = ids[c];
      comps.push_back(std::move(entry));
    }
    node["components"] = std::move(comps);
    if (go->transform()->childCount() > 0) {
      nlohmann::json children = nlohmann::json::array();
      for (const Transform* t : go->transform()->children())
        children.push_back(save(t->gameObject()));
      node["children"] = std::move(children);
    }
    return node;
  };
  return save(root);
}

}  // namespace engine
