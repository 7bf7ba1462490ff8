/*
 * Walks the transforms below the object and edits their names in place; adding skips a name that
 * already holds the marker.
 */
#include "game/Utils/ChildrenPrefixer.h"

#include "engine/core/SceneObject.h"

void ChildrenPrefixer::PrefixAction(bool remove) {
    if (prefix.empty()) return;  // an empty marker is in every name, and changes none
    std::vector<engine::Transform*> all =
        gameObject().GetComponentsInChildren<engine::Transform>(false);
    for (std::size_t i = 1; i < all.size(); ++i) {
        std::string& objectName = all[i]->gameObject().name;
        const bool holds = objectName.find(prefix) != std::string::npos;
        if (holds && remove) {
            // The search resumes where the text was cut: A_PREFIX_PREFIX becomes A_PREFIX, then A.
            for (std::size_t at = objectName.find(prefix); at != std::string::npos;
                 at = objectName.find(prefix, at))
                objectName.erase(at, prefix.size());
        } else if (!holds && !remove) {
            objectName += prefix;
        }
    }
}
