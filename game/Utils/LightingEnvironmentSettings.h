#pragma once
// A scene's lighting environment: the sky, the shadow colour and the main light (found by
// its tag). The window's renderer reads the asset at "Lighting/<scene name>" for the
// level being drawn, when there is one.
#include <glm/vec4.hpp>

#include <string>

#include "engine/data/Asset.h"

namespace engine {
class Material;
}

class LightingEnvironmentSettings : public engine::Asset {
  public:
    engine::Material* skyboxMaterial = nullptr;
    glm::vec4 realtimeShadowColor{0.0f};
    std::string lightSourceTag = "Sun";
    glm::vec4 lightEmissionColor{0.0f};
    float lightIntensity = 1;
    float indirectMultiplier = 1;

    // Where the renderer looks for a scene's settings.
    static std::string PathFor(const std::string& sceneName) { return "Lighting/" + sceneName; }
};
