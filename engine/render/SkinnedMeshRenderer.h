#pragma once
// A mesh renderer posed by an Animator. It draws as a MeshRenderer; it is its own type so
// that the game can find the animated ones.
#include "engine/render/MeshRenderer.h"

namespace engine {

class SkinnedMeshRenderer : public MeshRenderer {};

}  // namespace engine
