#pragma once
// A soft round shadow on the floor under the object: a dark disc, darkest in its middle,
// lying flat at `floorHeight` right under the object's position. It grows fainter and a
// little smaller as the object rises above the floor (a lifted piece casts a lighter
// shadow). The front end draws it.
#include "engine/core/Component.h"

namespace engine {

class BlobShadow : public Component {
  public:
    float radius = 0.5f;    // world units, on the floor
    float opacity = 0.35f;  // at the middle, when standing on the floor
    float floorHeight = 0;  // world y of the floor it falls on
    float fadeHeight = 2;   // world units above the floor at which it has gone

    // How strong and how large the shadow is, for the object's current height.
    float Strength() const;
    float Radius() const;
};

}  // namespace engine
