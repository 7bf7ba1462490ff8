#pragma once
// Settings assets by resource path: "Settings/DefaultSettings" is the file
// assets/Resources/Settings/DefaultSettings.json. Each is loaded once and shared for the
// whole run. A path that leaves the resources folder is refused.
#include <filesystem>
#include <string_view>

#include "engine/data/Asset.h"

namespace engine {

class Resources {
  public:
    // The asset, or none (missing file, damaged file, refused path: the last two are
    // logged). The same object every time once loaded.
    static Asset* Load(std::string_view path);
    template <typename T>
    static T* Load(std::string_view path) {
        return dynamic_cast<T*>(Load(path));
    }

    // The assets folder (holding Resources/, Scenes/, Templates/ ...).
    static void SetAssetsRoot(const std::filesystem::path& root);
    static const std::filesystem::path& AssetsRoot();
    // A file under the assets folder, or empty when `relative` would leave it.
    static std::filesystem::path Inside(const std::filesystem::path& folder,
                                        std::string_view relative);
    // Forgets every loaded asset (tests; assets are otherwise never unloaded).
    static void UnloadAll();
};

}  // namespace engine
