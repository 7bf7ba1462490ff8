/*
 * Copies the followed position anew at each call, so a moved target or a newly added last child is
 * picked up next time.
 */
#include "game/Utils/SceneObjectAttacher.h"

#include "engine/core/SceneObject.h"

void SceneObjectAttacher::Update() {
    if (workInPlayMode) Attach();
}

void SceneObjectAttacher::Attach() {
    engine::Transform* onto = parent.get();
    if (!onto) return;
    if (!useParentLastChild) {
        transform().SetPosition(onto->position());
        return;
    }
    // Without children there is no last one to read, and the object stays put.
    if (onto->childCount() == 0) return;
    transform().SetPosition(onto->GetChild(onto->childCount() - 1)->position() + offset);
}
