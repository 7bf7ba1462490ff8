#pragma once
// Everything a loaded scene is, as JSON, for comparing two loads of it: each object's
// path of names, its keys and local transform (rounded past float noise), and every
// registered field of every component, references by name.
#include "engine/data/JsonDocument.h"

namespace engine {
class Scene;
}

namespace testkit {

engine::Json SceneDump(const engine::Scene& scene);

}  // namespace testkit
