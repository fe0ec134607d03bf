#pragma once
// Object trees (templates and scenes) as JSON documents.
//
//   {"name": "Panel", "active": true, "tag": "Untagged", "layer": 5, "id": 1,
//    "components": [{"type": "RectTransform", "sizeDelta": [100, 40]},
//                   {"type": "Image", "id": 2, "color": [1, 1, 1, 0.5]}],
//    "children": [ ... ]}
//
// References by path ({"path": "Panel/Title"}) look below the component's own object first, then
// from the document's root ("" is the root itself). A path that starts with '/' goes from the
// top of the document: "/Panel/Title" names Title under the root Panel; in a document of
// several roots (a scene) it may name an object of another root.
// Component entries name a registered class in "type" and give its fields by name; an entry of
// a Transform class configures (or replaces) the object's transform. Unknown types, unknown
// fields and values of the wrong kind are errors naming the document, the object path and the
// field; a document with errors builds nothing.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/field_visitor.h"

namespace engine {

class GameObject;
class Object;
class World;

struct TreeLoad {
  GameObject* root = nullptr;  // a template (asset) object tree; null on errors
  std::vector<std::string> errors;
  explicit operator bool() const { return root != nullptr; }
};

using AssetRefResolver = std::function<Object*(const std::string& asset, RefTypeCheck check)>;

TreeLoad LoadObjectTree(World& world, const nlohmann::json& doc, const std::string& source,
                        const AssetRefResolver& assets = {});
// The roots of one document (a scene), all built before any field is read, so a reference can
// cross from one root to another ("/Other/Child"). On errors nothing is left built.
struct TreesLoad {
  std::vector<GameObject*> roots;
  std::vector<std::string> errors;
  explicit operator bool() const { return errors.empty(); }
};
TreesLoad LoadObjectTrees(World& world, const std::vector<const nlohmann::json*>& docs,
                          const std::string& source, const AssetRefResolver& assets = {});
nlohmann::json SaveObjectTree(const GameObject* root);

}  // namespace engine
