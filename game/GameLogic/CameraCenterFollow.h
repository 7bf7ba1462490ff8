#pragma once
#include "engine/core/Component.h"

// Marks a camera centre in scenes; it has no fields and does nothing.
class CameraCenterFollow : public engine::Component {};
