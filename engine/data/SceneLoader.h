#pragma once
// Builds scene objects from a scene or template file. A scene file is
//   {"objects": [object, ...]}
// and a template file {"object": object}, where an object is
//   {"name": "Chef", "id": "chef", "tag": "Untagged", "layer": 8, "active": true,
//    "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//    "components": [{"type": "GridObject", "id": "chefGrid", "enabled": true, field: value...}],
//    "children": [object, ...]}
// or a template instance with overrides:
//   {"template": "Characters/Character", "name": "Chef", "id": "chef", "position": [...],
//    "set": {"CharacterBehaviour": {field: value}, "Label/SpriteRenderer": {...}}}
// References are "#id" (an object or a component of the same file; "#chef/Label" is a
// child of #chef). Faults are logged one line each; what is sound still loads.
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/DataContext.h"
#include "engine/data/JsonDocument.h"

namespace engine {

class Scene;
class SceneObject;
class Transform;

class SceneLoader {
  public:
    // Builds the file's objects into the scene (or under parent). Call inside a World
    // batch: Awake and OnEnable are the caller's to start. Returns the roots it made.
    static std::vector<SceneObject*> Build(const JsonDocument& document, Scene& scene,
                                           Transform* parent = nullptr);

  private:
    static SceneObject* BuildObject(const Json& entry, const std::string& pointer, Scene& scene,
                                    Transform* parent, DataContext& context);
    static void ReadObjectKeys(const Json& entry, SceneObject& object, DataContext& context);
    static void ReadComponent(const Json& entry, const std::string& pointer, SceneObject& object,
                              DataContext& context);
    static void ApplyOverrides(const Json& overrides, SceneObject& instance, DataContext& context);
};

}  // namespace engine
