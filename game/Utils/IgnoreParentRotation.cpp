/*
 * Rewrites this transform's rotation on every Update from parent, which must be set.
 */
#include "game/Utils/IgnoreParentRotation.h"

#include "engine/core/SceneObject.h"

void IgnoreParentRotation::Update() {
    if (local)
        transform().SetLocalRotation(parent->localRotation());
    else
        transform().SetRotation(parent->rotation());
}
