#pragma once
// Component, record and asset types with one field of every kind, for the data tests.
#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Asset.h"
#include "engine/events/Hook.h"
#include "engine/tween/Ease.h"

namespace datatest {

enum class Mode { Slow, Fast };

struct Amount {
    int amount = 0;
    engine::Ref<engine::SceneObject> target;
};

class ProbeSettings : public engine::Asset {
  public:
    int level = 0;
    std::string name;
};

class OtherSettings : public engine::Asset {};

class Holder : public engine::Component {
  public:
    int count = 0;
    float speed = 1;
    bool flag = false;
    std::string label;
    glm::vec3 offset{0.0f};
    glm::vec4 tint{1.0f};
    engine::LayerMask mask;
    Mode mode = Mode::Slow;
    engine::Ease ease = engine::Ease::Unset;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<Holder> peer;
    std::vector<engine::Ref<engine::Transform>> points;
    ProbeSettings* settings = nullptr;
    Amount record;
    std::vector<Amount> records;
    engine::Hook onFire;

    int bumps = 0;
    int added = 0;
    void Bump() { bumps++; }
    void Add(int amount) { added += amount; }
};

// Records its lifecycle calls as "<label>.<Call>" in one shared list.
class Recorder : public engine::Component {
  public:
    std::string label;
    static inline std::vector<std::string> calls;
    void Awake() override { calls.push_back(label + ".Awake"); }
    void OnEnable() override { calls.push_back(label + ".OnEnable"); }
    void Start() override { calls.push_back(label + ".Start"); }
    void OnDisable() override { calls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(label + ".OnDestroy"); }
};

// Registers the types above; every data test calls it in its set-up.
void RegisterDataTestTypes();

}  // namespace datatest
