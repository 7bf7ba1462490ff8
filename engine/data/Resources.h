#pragma once
// Settings assets by resource path: "Settings/DefaultSettings" is the file
// assets/Resources/Settings/DefaultSettings.json. Each is loaded once and shared for the
// whole run. A path that leaves the resources folder is refused.
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/data/Asset.h"

namespace engine {

class Resources {
  public:
    // The asset, or none (missing file, damaged file, refused path: the last two are
    // logged). The same object every time once loaded.
    static Asset* Load(std::string_view path);
    // Read on hot paths (characters read their settings on every trigger call): the last
    // asset of each type is kept with its cast, good while nothing is unloaded.
    template <typename T>
    static T* Load(std::string_view path) {
        struct Last {
            const Asset* asset = nullptr;
            std::uint64_t generation = 0;
            T* typed = nullptr;
        };
        static Last last;
        Asset* asset = Load(path);
        if (asset && asset == last.asset && generation() == last.generation) return last.typed;
        last = {asset, generation(), dynamic_cast<T*>(asset)};
        return last.typed;
    }

    // The assets folder (holding Resources/, Scenes/, Templates/ ...).
    static void SetAssetsRoot(const std::filesystem::path& root);
    static const std::filesystem::path& AssetsRoot();
    // A file under the assets folder, or empty when `relative` would leave it.
    static std::filesystem::path Inside(const std::filesystem::path& folder,
                                        std::string_view relative);
    // The asset at `path` is read from `file` (anywhere, named by whoever runs the game)
    // instead of the assets folder's, from the next load on; an empty `file` puts the
    // folder's back. Kept across SetAssetsRoot.
    static void ReplaceFile(std::string_view path, const std::filesystem::path& file);
    // Forgets every loaded asset (tests; assets are otherwise never unloaded).
    static void UnloadAll();
    // Grows with every UnloadAll: an asset pointer kept from the same generation is good.
    static std::uint64_t generation();
};

}  // namespace engine
