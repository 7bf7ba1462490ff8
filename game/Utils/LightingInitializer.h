#pragma once
#include "engine/core/Component.h"

// Marks the object that sets a scene's lighting up; it has no fields and its steps do
// nothing.
class LightingInitializer : public engine::Component {};
