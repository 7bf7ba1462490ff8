/*
 * Registers the camera menu component and binds its buttons, panels and input fields by name to
 * the members that Awake and the edit handlers use. The run-time members stay unbound: code sets
 * the rig, the stored position and angles, the field of view and the saved time scale. A new
 * authored reference in the class needs its own Field line here.
 */
#include "game/DesignBuild/RegisterDesignBuild.h"

#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/DesignBuild/DesignBuildManager.h"

using engine::TypeRegistry;

void RegisterDesignBuild() {
    // The authored references only: the rest is read from the rig when the menu starts.
    TypeRegistry::RegisterComponent<DesignBuildManager>("DesignBuildManager")
        .Field("openButton", &DesignBuildManager::openButton)
        .Field("closeButton", &DesignBuildManager::closeButton)
        .Field("previewButton", &DesignBuildManager::previewButton)
        .Field("previewCloseButton", &DesignBuildManager::previewCloseButton)
        .Field("home", &DesignBuildManager::home)
        .Field("menu", &DesignBuildManager::menu)
        .Field("previewMenu", &DesignBuildManager::previewMenu)
        .Field("pos_x", &DesignBuildManager::pos_x)
        .Field("pos_y", &DesignBuildManager::pos_y)
        .Field("pos_z", &DesignBuildManager::pos_z)
        .Field("rot_x", &DesignBuildManager::rot_x)
        .Field("rot_y", &DesignBuildManager::rot_y)
        .Field("rot_z", &DesignBuildManager::rot_z)
        .Field("fov", &DesignBuildManager::fov);
}
