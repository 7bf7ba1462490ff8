/*
 * Makes AuthSettings and its outcome enum known to TypeRegistry under text names, tying the
 * asset's one registered field to its member. The enum is registered before the asset that uses
 * it.
 */
#include "engine/services/RegisterServices.h"

#include "engine/data/TypeRegistry.h"
#include "engine/services/AuthSettings.h"

namespace engine {

void RegisterServices() {
    TypeRegistry::RegisterEnum<SignInOutcome>("SignInOutcome", {{"Succeed", SignInOutcome::Succeed},
                                                                {"Fail", SignInOutcome::Fail},
                                                                {"Cancel", SignInOutcome::Cancel}});
    TypeRegistry::RegisterAsset<AuthSettings>("AuthSettings")
        .Field("signInOutcome", &AuthSettings::signInOutcome);
}

}  // namespace engine
