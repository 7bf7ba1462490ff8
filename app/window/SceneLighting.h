#pragma once
// The light the meshes are drawn in: one soft directional light over a sky-to-floor
// ambient. A loaded scene can set it with a lighting settings asset at
// "Lighting/<scene name>" (the last loaded scene that has one wins): its light is the
// object tagged with the asset's light source tag (shining along its forward axis) in the
// asset's colour and intensity, the sky side of the ambient is the sky material's colour
// and the floor side leans to the shadow colour by its alpha, both scaled by the indirect
// multiplier. A scene without one, and any part the asset leaves out, keeps the house light.
#include <glm/vec3.hpp>

struct SceneLighting {
    glm::vec3 towardsLight;  // unit length
    glm::vec3 lightColor;
    glm::vec3 skyAmbient;
    glm::vec3 floorAmbient;

    // The house light: from above, a little to the left and from the camera's side.
    static SceneLighting House();
    // The light of the scenes loaded now.
    static SceneLighting Current();
};
