/*
 * Reads and writes fields as JSON through matching sets of named calls. Both sides keep a stack of
 * open containers: a Begin call pushes, an End call pops, and fields go to the top one, so calls
 * must nest properly. Objects match fields by name, arrays by position. The reader gathers errors
 * in a list and carries on, so a number or text that is absent or mistyped keeps the value the
 * caller had. The writer fills each container apart and puts it into its parent when it closes.
 */
#include "engine/serial/json_visitors.h"

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

// [SECTION] Reader ---------------------------------------------------------------------------

Object* CoerceRef(Object* target, RefTypeCheck check) {
  if (!target || check(target)) return target;
  // An object given for a component field: its first component of that type; a component
  // given for an object field: its object.
  if (auto* go = dynamic_cast<GameObject*>(target)) {
    for (Component* c : go->components())
      if (check(c)) return c;
    // With no match the original target is returned, not null, so RefField can report a wrong type
    // instead of a reference that names nothing.
    return target;
  }
  if (auto* c = dynamic_cast<Component*>(target))
    if (check(c->gameObject())) return c->gameObject();
  return target;
}

JsonReader::JsonReader(const nlohmann::json& object, std::string where, const RefResolver* resolver)
    : where_(std::move(where)), resolver_(resolver) {
  // The frames point into the caller's JSON, so that document must outlive the reader. The root
  // frame has no name, and Error starts at the second frame to leave it out.
  stack_.push_back({&object, 0, {}});
}

void JsonReader::Error(std::string_view name, std::string_view what) {
  std::string path;
  // A field hp inside an open object stats is reported as 'stats.hp'.
  for (std::size_t i = 1; i < stack_.size(); ++i) path += stack_[i].name + ".";
  errors_.push_back(fmt::format("{}: field '{}{}': {}", where_, path, name, what));
}

// Finds the value for the next field, or null when there is none; absence by itself is not an
// error. In an array the name is ignored and the cursor moves on even if the caller then rejects
// the value, which keeps later elements aligned.
const nlohmann::json* JsonReader::Take(std::string_view name) {
  Frame& top = stack_.back();
  if (top.node->is_array()) {
    if (top.next >= top.node->size()) return nullptr;
    return &(*top.node)[top.next++];
  }
  if (!top.node->is_object()) return nullptr;
  // Reserved names matter only at the root; nested objects may use them freely.
  if (stack_.size() == 1 && reserved_ && reserved_->count(std::string(name))) {
    Error(name, "this field name is reserved for the document; rename the field");
    return nullptr;
  }
  auto it = top.node->find(name);
  if (it == top.node->end()) return nullptr;
  // Only root names are recorded, since UnknownKeys looks at the root alone.
  if (stack_.size() == 1) seen_.insert(std::string(name));
  return &*it;
}

void JsonReader::Field(std::string_view name, bool& v) {
  if (auto* j = Take(name)) {
    if (j->is_boolean())
      v = j->get<bool>();
    else
      Error(name, "expected true or false");
  }
}
void JsonReader::Field(std::string_view name, int& v) {
  if (auto* j = Take(name)) {
    // A number with a fraction is accepted and cut toward zero: 2.9 becomes 2 and -2.9 becomes -2.
    if (j->is_number_integer())
      v = j->get<int>();
    else if (j->is_number())
      v = static_cast<int>(j->get<double>());
    else
      Error(name, "expected an integer");
  }
}
void JsonReader::Field(std::string_view name, std::int64_t& v) {
  if (auto* j = Take(name)) {
    if (j->is_number())
      v = j->get<std::int64_t>();
    else
      Error(name, "expected an integer");
  }
}
void JsonReader::Field(std::string_view name, float& v) {
  if (auto* j = Take(name)) {
    if (j->is_number())
      v = j->get<float>();
    else
      Error(name, "expected a number");
  }
}
void JsonReader::Field(std::string_view name, double& v) {
  if (auto* j = Take(name)) {
    if (j->is_number())
      v = j->get<double>();
    else
      Error(name, "expected a number");
  }
}
void JsonReader::Field(std::string_view name, std::string& v) {
  if (auto* j = Take(name)) {
    if (j->is_string())
      v = j->get<std::string>();
    else
      Error(name, "expected a text");
  }
}

template <class V>
void JsonReader::Vector(std::string_view name, V& v, int n) {
  auto* j = Take(name);
  if (!j) return;
  if (!j->is_array() || static_cast<int>(j->size()) != n) {
    Error(name, fmt::format("expected an array of {} numbers", n));
    return;
  }
  // All elements are checked before the first is assigned, so [1, "a", 3] leaves v untouched
  // rather than half written.
  for (int i = 0; i < n; ++i) {
    if (!(*j)[static_cast<std::size_t>(i)].is_number()) {
      Error(name, fmt::format("expected an array of {} numbers", n));
      return;
    }
  }
  for (int i = 0; i < n; ++i) v[i] = (*j)[static_cast<std::size_t>(i)].get<float>();
}

void JsonReader::Field(std::string_view name, glm::vec2& v) {
  Vector(name, v, 2);
}
void JsonReader::Field(std::string_view name, glm::vec3& v) {
  Vector(name, v, 3);
}
void JsonReader::Field(std::string_view name, glm::vec4& v) {
  Vector(name, v, 4);
}
void JsonReader::Field(std::string_view name, glm::quat& v) {
  // Looks at the value without Take, because Vector below does the taking; a Take here as well
  // would skip an element inside a list.
  const Frame& top = stack_.back();
  const nlohmann::json* peek = nullptr;
  if (top.node->is_object()) {
    auto it = top.node->find(name);
    if (it != top.node->end()) peek = &*it;
  } else if (top.node->is_array() && top.next < top.node->size()) {
    peek = &(*top.node)[top.next];
  }
  // Three elements are read as Euler angles, any other form as x, y, z, w.
  if (peek && peek->is_array() && peek->size() == 3) {
    glm::vec3 euler{0.0f};
    Vector(name, euler, 3);
    v = math::Euler(euler);
    return;
  }
  // Starting from v lets an absent field keep the current rotation. The JSON order puts w last,
  // while the glm constructor takes it first.
  glm::vec4 raw(v.x, v.y, v.z, v.w);
  Vector(name, raw, 4);
  glm::quat q(raw.w, raw.x, raw.y, raw.z);
  // Keep stored unit quaternions bit for bit; only repair ones that are off.
  float len = glm::length(q);
  // [0, 0, 0, 2] has length 2 and becomes [0, 0, 0, 1]. A length near zero cannot be divided by
  // and gives the identity.
  if (std::abs(len - 1.0f) > 1e-5f) q = len > 1e-6f ? q / len : glm::quat(1, 0, 0, 0);
  v = q;
}

void JsonReader::RefField(std::string_view name, RefBase& ref, RefTypeCheck check) {
  auto* j = Take(name);
  if (!j) return;
  // An explicit null clears the reference, whereas an absent field leaves it as it was.
  if (j->is_null()) {
    ref.Reset();
    return;
  }
  Object* target = nullptr;
  std::string described;
  if (j->is_object() && j->contains("ref") && (*j)["ref"].is_number_integer()) {
    int id = (*j)["ref"].get<int>();
    described = fmt::format("ref {}", id);
    // Only ids need CoerceRef here, as the path and asset resolvers are handed the type check
    // themselves. Without a resolver, target stays null and is reported below.
    if (resolver_ && resolver_->byId) target = CoerceRef(resolver_->byId(id), check);
  } else if (j->is_object() && j->contains("path") && (*j)["path"].is_string()) {
    described = fmt::format("path '{}'", (*j)["path"].get<std::string>());
    if (resolver_ && resolver_->byPath)
      target = resolver_->byPath((*j)["path"].get<std::string>(), check);
  } else if (j->is_object() && j->contains("asset") && (*j)["asset"].is_string()) {
    described = fmt::format("asset '{}'", (*j)["asset"].get<std::string>());
    if (resolver_ && resolver_->byAsset)
      target = resolver_->byAsset((*j)["asset"].get<std::string>(), check);
  } else {
    Error(name, "expected a reference ({\"ref\": id}, {\"path\": ...}, {\"asset\": ...} or null)");
    return;
  }
  if (!target) {
    Error(name, described + " names nothing of the field's type");
    return;
  }
  if (!check(target)) {
    Error(name, described + " has the wrong type for this field");
    return;
  }
  ref = RefBase(target);
}

// Pushes a frame and sets size only when it returns true. Call EndList only then; after false it
// would pop the parent's frame.
bool JsonReader::BeginList(std::string_view name, std::size_t& size) {
  auto* j = Take(name);
  if (!j) return false;
  if (!j->is_array()) {
    Error(name, "expected an array");
    return false;
  }
  size = j->size();
  stack_.push_back({j, 0, std::string(name)});
  return true;
}
void JsonReader::EndList() {
  stack_.pop_back();
}

bool JsonReader::BeginObject(std::string_view name) {
  auto* j = Take(name);
  if (!j) return false;
  if (!j->is_object()) {
    Error(name, "expected an object");
    return false;
  }
  stack_.push_back({j, 0, std::string(name)});
  return true;
}
void JsonReader::EndObject() {
  stack_.pop_back();
}

// Call this after the root's fields have been read, since a key not yet asked for counts as
// unknown.
std::vector<std::string> JsonReader::UnknownKeys(
    const std::unordered_set<std::string>& reserved) const {
  std::vector<std::string> out;
  const auto& root = *stack_.front().node;
  if (!root.is_object()) return out;
  for (auto it = root.begin(); it != root.end(); ++it)
    if (!seen_.count(it.key()) && !reserved.count(it.key())) out.push_back(it.key());
  return out;
}

// [SECTION] Writer ---------------------------------------------------------------------------

JsonWriter::JsonWriter(std::function<int(const Object*)> idOf) : id_of_(std::move(idOf)) {
  // The root gets an empty name so that stack_ and names_ stay the same length.
  stack_.emplace_back(nlohmann::json::object());
  names_.emplace_back();
}

void JsonWriter::Put(std::string_view name, nlohmann::json value) {
  // Names are lost inside an array, so a reader must ask for the elements in the order they were
  // written.
  auto& top = stack_.back();
  if (top.is_array())
    top.push_back(std::move(value));
  else
    top[std::string(name)] = std::move(value);
}

void JsonWriter::RefField(std::string_view name, RefBase& ref, RefTypeCheck) {
  Object* o = ref.GetObject();
  // Id 0 means no object: a reference that is empty, or that id_of_ maps to 0, is written as null.
  int id = o && id_of_ ? id_of_(o) : 0;
  Put(name, id ? nlohmann::json{{"ref", id}} : nlohmann::json(nullptr));
}

// The size is left alone, as the caller already knows it; the reader's version fills it in.
bool JsonWriter::BeginList(std::string_view name, std::size_t&) {
  stack_.emplace_back(nlohmann::json::array());
  names_.emplace_back(name);
  return true;
}
void JsonWriter::EndList() {
  // The finished container is moved out and popped before Put, which writes to the top of the
  // stack and must find the parent there.
  nlohmann::json done = std::move(stack_.back());
  std::string name = std::move(names_.back());
  stack_.pop_back();
  names_.pop_back();
  Put(name, std::move(done));
}
bool JsonWriter::BeginObject(std::string_view name) {
  stack_.emplace_back(nlohmann::json::object());
  names_.emplace_back(name);
  return true;
}
void JsonWriter::EndObject() {
  // Closing is the same for both kinds, because the container's type was fixed when it was opened.
  EndList();
}

}  // namespace engine
