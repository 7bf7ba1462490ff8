/*
 * Fetches the sign-in settings through Resources under one fixed path.
 */
#include "engine/services/AuthSettings.h"

#include "engine/data/Resources.h"

namespace engine {

AuthSettings* AuthSettings::Default() {
    return Resources::Load<AuthSettings>("Settings/AuthSettings");
}

}  // namespace engine
