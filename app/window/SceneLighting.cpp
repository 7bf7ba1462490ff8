#include "app/window/SceneLighting.h"

#include <glm/glm.hpp>

#include <map>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/render/Material.h"
#include "game/Utils/LightingEnvironmentSettings.h"

namespace {

// What the house light's strengths are in the settings' terms: a white light of intensity
// 1 and a white sky with an indirect multiplier of 1 draw as the house light does.
constexpr float kLight = 0.42f;
constexpr float kSky = 0.68f;
constexpr float kFloor = 0.58f;

// A scene's settings asset, looked up once per scene name while nothing is unloaded (a
// missing file would otherwise be asked after on every frame).
const LightingEnvironmentSettings* SettingsOf(const std::string& sceneName) {
    static std::map<std::string, const LightingEnvironmentSettings*> found;
    static std::uint64_t generation = engine::Resources::generation();
    if (generation != engine::Resources::generation()) {
        found.clear();
        generation = engine::Resources::generation();
    }
    auto [at, added] = found.emplace(sceneName, nullptr);
    if (added)
        at->second = dynamic_cast<const LightingEnvironmentSettings*>(
            engine::Resources::Load(LightingEnvironmentSettings::PathFor(sceneName)));
    return at->second;
}

}  // namespace

SceneLighting SceneLighting::House() {
    return {glm::normalize(glm::vec3(-0.35f, 1.0f, -0.45f)), glm::vec3(kLight), glm::vec3(kSky),
            glm::vec3(kFloor)};
}

SceneLighting SceneLighting::Current() {
    SceneLighting lighting = House();
    const engine::World& world = engine::World::Get();
    const LightingEnvironmentSettings* settings = nullptr;
    for (auto scene = world.scenes().rbegin(); scene != world.scenes().rend() && !settings; ++scene)
        settings = SettingsOf((*scene)->name());
    if (!settings) return lighting;

    lighting.lightColor =
        glm::vec3(settings->lightEmissionColor) * settings->lightIntensity * kLight;
    const glm::vec3 sky =
        settings->skyboxMaterial ? glm::vec3(settings->skyboxMaterial->color) : glm::vec3(1.0f);
    const glm::vec3 floor =
        glm::mix(sky, glm::vec3(settings->realtimeShadowColor), settings->realtimeShadowColor.w);
    lighting.skyAmbient = sky * kSky * settings->indirectMultiplier;
    lighting.floorAmbient = floor * kFloor * settings->indirectMultiplier;
    if (const engine::SceneObject* sun = world.FindWithTag(settings->lightSourceTag)) {
        const glm::vec3 forward = sun->transform().forward();
        if (glm::dot(forward, forward) > 0) lighting.towardsLight = -glm::normalize(forward);
    }
    return lighting;
}
