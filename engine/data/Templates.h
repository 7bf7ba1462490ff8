#pragma once
// Templates (assets/Templates/PATH.json): object trees loaded once and kept, inactive,
// outside every loaded scene, for Instantiate to copy.
#include <string_view>

namespace engine {

class SceneObject;

class Templates {
  public:
    // The template's root, or none (missing or refused path: logged).
    static SceneObject* Get(std::string_view path);
};

}  // namespace engine
