/*
 * Asks the resource loader for the settings by fixed path.
 */
#include "game/Utils/AdSettings.h"

#include "engine/data/Resources.h"

namespace com::bramvik::ad {

AdSettings* AdSettings::Default() {
    return engine::Resources::Load<AdSettings>("Settings/AdSettings");
}

}  // namespace com::bramvik::ad
