/*
 * Ties the text names of the pooler's fields and hook methods to their C++ members, through one
 * registration chain and three method entries. Nothing is spawned here: the member pointers only
 * say where a value belongs or which method a hook runs. The strings do not follow a rename in
 * C++, so a member renamed there keeps its old text name until the string is changed too.
 */
#include "game/Utils/RegisterPool.h"

#include "engine/data/MethodRegistry.h"
#include "engine/data/TypeRegistry.h"
#include "game/Utils/AmazingPooler.h"

using engine::MethodRegistry;
using engine::TypeRegistry;

void RegisterPool() {
    TypeRegistry::RegisterComponent<AmazingPooler>("AmazingPooler")
        .Field("SpawnableObject", &AmazingPooler::SpawnableObject)
        .Field("PoolSize", &AmazingPooler::PoolSize)
        .Field("LifeTime", &AmazingPooler::LifeTime)
        .Field("RecycleOldObjects", &AmazingPooler::RecycleOldObjects)
        .Field("SharedPool", &AmazingPooler::SharedPool)
        .Field("ShowExcessionWarnings", &AmazingPooler::ShowExcessionWarnings)
        .Field("SpawnPosition", &AmazingPooler::SpawnPosition)
        .Field("ApplyPosition", &AmazingPooler::ApplyPosition)
        .Field("PositionOffsets", &AmazingPooler::PositionOffsets)
        .Field("ApplyRotation", &AmazingPooler::ApplyRotation)
        .Field("ApplyScale", &AmazingPooler::ApplyScale)
        .Field("ApplyForceOnSpawn", &AmazingPooler::ApplyForceOnSpawn)
        .Field("Force", &AmazingPooler::Force)
        .Field("ForceMode", &AmazingPooler::ForceMode)
        .Field("BurstForce", &AmazingPooler::BurstForce);
    // Two entries share the name CallObject. The template argument, int here and a Transform
    // pointer in the next one, selects the overload that the member pointer refers to.
    MethodRegistry::Add<AmazingPooler, int>("AmazingPooler", "CallObject",
                                            &AmazingPooler::CallObject);
    MethodRegistry::Add<AmazingPooler, engine::Transform*>("AmazingPooler", "CallObject",
                                                           &AmazingPooler::CallObject);
    MethodRegistry::Add<AmazingPooler, engine::Transform*>("AmazingPooler", "ChangeSpawnLocation",
                                                           &AmazingPooler::ChangeSpawnLocation);
}
