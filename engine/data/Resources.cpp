/*
 * Finds settings assets by path, reads them from JSON on the first request and keeps them in one
 * process-wide state. A request tries the last path asked, then the table of loaded assets, and
 * only then the file, which Read turns into an asset through the type registry. Changing the root
 * or replacing a file goes through UnloadAll, which empties the table and raises the generation,
 * so that pointers kept elsewhere can be recognised as stale.
 */
#include "engine/data/Resources.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/data/BuildList.h"
#include "engine/data/DataContext.h"
#include "engine/data/TypeRegistry.h"

namespace engine {
namespace {

// Looked up on hot paths (characters read the settings on every trigger notification),
// so by hash, and without making a std::string of the path.
struct PathHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view path) const {
        return std::hash<std::string_view>{}(path);
    }
};

struct ResourceState {
    std::filesystem::path root = MOODGRID_ASSETS_DIR;
    // The last path looked up and what it gave: the same path asked again (the settings,
    // on every trigger call of every character) skips hashing it.
    std::string lastPath;
    Asset* lastAsset = nullptr;
    // Needed beside lastAsset, because a null lastAsset is a real answer: that path is known to
    // give nothing.
    bool hasLast = false;
    // Starts at 1 because the typed Load starts its own record at 0, which must not pass for
    // current.
    std::uint64_t generation = 1;
    std::unordered_map<std::string, std::unique_ptr<Asset>, PathHash, std::equal_to<>>
        loaded;                                                          // none: known missing
    std::set<std::string, std::less<>> loading;                          // to catch cycles
    std::map<std::string, std::filesystem::path, std::less<>> replaced;  // by ReplaceFile
};

ResourceState& State() {
    static ResourceState state;
    return state;
}

// `name` is how faults name the file.
std::unique_ptr<Asset> Read(const std::filesystem::path& file, const std::string& path,
                            const std::string& name) {
    if (!std::filesystem::exists(file)) return nullptr;
    const JsonDocument document = JsonDocument::Load(file, name);
    if (!document.ok()) {
        Log::Error("{}: {}", name, document.error());
        return nullptr;
    }
    DataContext context(document);
    const Json& root = document.root();
    if (!root.is_object() || !root.contains("type") || !root["type"].is_string()) {
        context.Error("expected an object with the asset's \"type\"");
        return nullptr;
    }
    const TypeInfo* info = TypeRegistry::Find(root["type"].get<std::string>());
    if (!info || info->kind != TypeKind::Asset) {
        // Opened so that the error is placed at the "type" field and not at the whole asset.
        DataContext::Scope scope(context, "type", "type");
        context.Error(
            fmt::format("'{}' is not a settings asset type", root["type"].get<std::string>()));
        return nullptr;
    }
    std::unique_ptr<Asset> asset = info->createAsset();
    asset->resourcePath = path;
    TypeRegistry::ReadFields(*info, info->fromAsset(*asset), root, context, {"type"});
    context.ResolveReferences();
    return asset;
}

}  // namespace

std::filesystem::path Resources::Inside(const std::filesystem::path& folder,
                                        std::string_view relative) {
    const std::filesystem::path requested(relative);
    if (relative.empty() || requested.is_absolute()) return {};
    // Any ".." is refused, even in "a/../b", which would end up inside the folder.
    for (const auto& part : requested)
        if (part == "..") return {};
    const std::filesystem::path file = folder / requested;
    // Links must not lead out either.
    std::error_code error;
    // The weak form resolves links in the part of the path that exists and accepts a missing rest,
    // so a file that is not there still gets a path here and is found missing by Read.
    const auto base = std::filesystem::weakly_canonical(folder, error);
    const auto resolved = std::filesystem::weakly_canonical(file, error);
    if (error) return {};
    // Compares whole path parts, not characters, so a folder "assets2" does not count as lying
    // inside "assets". Reaching the end of base means that the resolved path begins with all of
    // it.
    auto [end, unused] = std::mismatch(base.begin(), base.end(), resolved.begin(), resolved.end());
    if (end != base.end()) return {};
    return file;
}

Asset* Resources::Load(std::string_view path) {
    ResourceState& state = State();
    if (state.hasLast && path == state.lastPath) return state.lastAsset;
    // The entry found may be null: a file that was missing or damaged is not tried again until
    // UnloadAll.
    if (auto found = state.loaded.find(path); found != state.loaded.end()) {
        state.lastPath = path;
        state.lastAsset = found->second.get();
        state.hasLast = true;
        return state.lastAsset;
    }
    // A replacement is used as it stands, without the Inside check that the assets folder's own
    // files go through.
    const auto replaced = state.replaced.find(path);
    const std::filesystem::path file =
        replaced != state.replaced.end()
            ? replaced->second
            : Inside(state.root / "Resources", std::string(path) + ".json");
    if (file.empty()) {
        Log::Error("Resources: refused the path '{}': it leaves the resources folder", path);
        return nullptr;
    }
    const std::string key(path);
    // If reading A loads B and B loads A again, that inner call finds A in `loading` and returns
    // none instead of recursing without end.
    if (state.loading.count(key)) {
        Log::Error("Resources: '{}' refers to itself through other assets", path);
        return nullptr;
    }
    state.loading.insert(key);
    const std::string name =
        replaced != state.replaced.end() ? replaced->second.string() : "Resources/" + key + ".json";
    std::unique_ptr<Asset> asset = Read(file, key, name);
    state.loading.erase(key);
    // Taken before the move below, which leaves `asset` empty.
    Asset* result = asset.get();
    state.loaded[key] = std::move(asset);
    return result;
}

void Resources::SetAssetsRoot(const std::filesystem::path& root) {
    State().root = root;
    UnloadAll();
    BuildList::Reload();
}

void Resources::ReplaceFile(std::string_view path, const std::filesystem::path& file) {
    ResourceState& state = State();
    if (file.empty())
        state.replaced.erase(std::string(path));
    else
        state.replaced[std::string(path)] = file;
    UnloadAll();
}

const std::filesystem::path& Resources::AssetsRoot() {
    return State().root;
}

void Resources::UnloadAll() {
    ResourceState& state = State();
    state.loaded.clear();
    // lastAsset points at an asset just destroyed, so it must not be answered again.
    state.hasLast = false;
    // A new asset may get the address of an old one. The typed Load compares the generation as
    // well as the pointer, and so does not return a stale cast.
    state.generation++;
}

std::uint64_t Resources::generation() {
    return State().generation;
}

}  // namespace engine
