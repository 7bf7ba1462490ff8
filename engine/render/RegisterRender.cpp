#include "engine/render/RegisterRender.h"

#include "engine/data/MethodRegistry.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBatch.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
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
                                               {"Quad", PrimitiveMesh::Quad},
                                               {"RoundedBox", PrimitiveMesh::RoundedBox},
                                               {"Cone", PrimitiveMesh::Cone},
                                               {"Torus", PrimitiveMesh::Torus},
                                               {"Arc", PrimitiveMesh::Arc}});

    TypeRegistry::RegisterAsset<Material>("Material")
        .Field("name", &Material::name)
        .Field("color", &Material::color)
        .Field("transparent", &Material::transparent);

    TypeRegistry::RegisterRecord<Model::Part>("Model.Part")
        .Field("name", &Model::Part::name)
        .Field("shape", &Model::Part::shape)
        .Field("position", &Model::Part::position)
        .Field("rotation", &Model::Part::rotation)
        .Field("scale", &Model::Part::scale)
        .Field("color", &Model::Part::color);
    TypeRegistry::RegisterAsset<Model>("Model").Field("parts", &Model::parts);

    using Clip = AnimationClip;
    TypeRegistry::RegisterEnum<Clip::Property>("AnimationClip.Property",
                                               {{"Position", Clip::Property::Position},
                                                {"Rotation", Clip::Property::Rotation},
                                                {"Scale", Clip::Property::Scale},
                                                {"Color", Clip::Property::Color}});
    TypeRegistry::RegisterRecord<Clip::Key>("AnimationClip.Key")
        .Field("time", &Clip::Key::time)
        .Field("value", &Clip::Key::value)
        .Field("color", &Clip::Key::color)
        .Field("ease", &Clip::Key::ease);
    TypeRegistry::RegisterRecord<Clip::Track>("AnimationClip.Track")
        .Field("path", &Clip::Track::path)
        .Field("property", &Clip::Track::property)
        .Field("keys", &Clip::Track::keys);
    TypeRegistry::RegisterAsset<Clip>("AnimationClip")
        .Field("loop", &Clip::loop)
        .Field("length", &Clip::length)
        .Field("tracks", &Clip::tracks);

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
        .Field("mesh", &MeshRenderer::mesh)
        .Field("model", &MeshRenderer::model);
    TypeRegistry::RegisterComponent<SkinnedMeshRenderer>("SkinnedMeshRenderer")
        .Base<MeshRenderer>();
    TypeRegistry::RegisterComponent<MeshBatch>("MeshBatch")
        .Field("footShade", &MeshBatch::footShade)
        .Field("footHeight", &MeshBatch::footHeight);

    TypeRegistry::RegisterComponent<SpriteRenderer>("SpriteRenderer")
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("size", &SpriteRenderer::size)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder);

    TypeRegistry::RegisterComponent<BlobShadow>("BlobShadow")
        .Field("radius", &BlobShadow::radius)
        .Field("opacity", &BlobShadow::opacity)
        .Field("floorHeight", &BlobShadow::floorHeight)
        .Field("fadeHeight", &BlobShadow::fadeHeight);

    TypeRegistry::RegisterRecord<Animator::State>("Animator.State")
        .Field("name", &Animator::State::name)
        .Field("clip", &Animator::State::clip);
    TypeRegistry::RegisterComponent<Animator>("Animator")
        .Field("states", &Animator::states)
        .Field("defaultState", &Animator::defaultState);

    MethodRegistry::Add<Animator, const std::string&>("Animator", "Play", &Animator::Play);
    MethodRegistry::Add<SpriteRenderer, const std::string&>("SpriteRenderer", "SetSprite",
                                                            &SpriteRenderer::SetSprite);
}

}  // namespace engine
