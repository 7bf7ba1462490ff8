#include "engine/render/RegisterRender.h"

#include "engine/data/MethodRegistry.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void RegisterRender() {
    TypeRegistry::RegisterEnum<PrimitiveMesh>("PrimitiveMesh",
                                              {{"Box", PrimitiveMesh::Box},
                                               {"Sphere", PrimitiveMesh::Sphere},
                                               {"Capsule", PrimitiveMesh::Capsule},
                                               {"Cylinder", PrimitiveMesh::Cylinder},
                                               {"Plane", PrimitiveMesh::Plane},
                                               {"Quad", PrimitiveMesh::Quad}});

    TypeRegistry::RegisterAsset<Material>("Material")
        .Field("name", &Material::name)
        .Field("color", &Material::color)
        .Field("transparent", &Material::transparent);

    TypeRegistry::RegisterComponent<Camera>("Camera")
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor);

    // The base is a record: its fields are shared, but it is not a component of its own.
    TypeRegistry::RegisterRecord<Renderer>("Renderer")
        .Field("sharedMaterials", &Renderer::sharedMaterials);
    TypeRegistry::RegisterComponent<MeshRenderer>("MeshRenderer")
        .Base<Renderer>()
        .Field("mesh", &MeshRenderer::mesh);
    TypeRegistry::RegisterComponent<SkinnedMeshRenderer>("SkinnedMeshRenderer")
        .Base<MeshRenderer>();

    TypeRegistry::RegisterComponent<SpriteRenderer>("SpriteRenderer")
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("size", &SpriteRenderer::size)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder);

    TypeRegistry::RegisterComponent<Animator>("Animator")
        .Field("states", &Animator::states)
        .Field("defaultState", &Animator::defaultState);

    MethodRegistry::Add<Animator, const std::string&>("Animator", "Play", &Animator::Play);
    MethodRegistry::Add<SpriteRenderer, const std::string&>("SpriteRenderer", "SetSprite",
                                                            &SpriteRenderer::SetSprite);
}

}  // namespace engine
