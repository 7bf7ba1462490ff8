/*
 * Registers the virtual camera types under string names and binds their fields, by name, to
 * members. The run-time state of a virtual camera, its enabling stamp, is private and stays
 * unbound.
 */
#include "engine/vcam/RegisterVcam.h"

#include "engine/data/TypeRegistry.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/FollowBody.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {

void RegisterVcam() {
    // Lens is a plain struct, not a component, so it goes in as a record; the camera's lens field
    // below has this type.
    TypeRegistry::RegisterRecord<VirtualCamera::Lens>("VirtualCamera.Lens")
        .Field("orthographicSize", &VirtualCamera::Lens::orthographicSize)
        .Field("fieldOfView", &VirtualCamera::Lens::fieldOfView);
    TypeRegistry::RegisterComponent<VirtualCamera>("VirtualCamera")
        .Field("Follow", &VirtualCamera::Follow)
        .Field("priority", &VirtualCamera::priority)
        .Field("lens", &VirtualCamera::lens);
    TypeRegistry::RegisterComponent<FollowBody>("FollowBody")
        .Field("followOffset", &FollowBody::followOffset)
        .Field("cameraDistance", &FollowBody::cameraDistance);
    TypeRegistry::RegisterComponent<CameraBrain>("CameraBrain");
}

}  // namespace engine
