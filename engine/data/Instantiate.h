#pragma once
// Copies of live objects and of templates. A copy is made through the field registry:
// references into the copied tree point into the copy, references outside it stay.
// The copy's Awake and OnEnable run before Instantiate returns (unless it is made
// inside a batch, such as a scene load).
#include <string_view>
#include <vector>

namespace engine {

class Scene;
class SceneObject;
class Transform;

// Under parent (keeping the original's local position, rotation and scale), or as a
// root of the given scene (the active one by default).
SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr,
                         Scene* scene = nullptr);
// Copies of several roots into a scene, as one copy: references between them point into
// the copies. Awake and OnEnable run over the copies in order, as for a scene load.
std::vector<SceneObject*> InstantiateRoots(const std::vector<Transform*>& originals, Scene& scene);
// A copy of the template at assets/Templates/PATH.json, or none when there is no such template.
SceneObject* Instantiate(std::string_view templatePath, Transform* parent = nullptr,
                         Scene* scene = nullptr);

}  // namespace engine
