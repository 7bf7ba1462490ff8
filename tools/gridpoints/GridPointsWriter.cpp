/*
 * Builds a scene document in the world, asks each Grid which points it gathers and writes them
 * into the JSON as "#id" references, naming entries that have no id yet. Write works on a copy of
 * the document: built objects are first paired with their entries, then the ids in use are
 * collected, and only then are the lists filled in. WriteFile adds the reading and saving around
 * it, and replaces the file only when Write reports no error and a real change. The world is reset
 * before and after, so nothing loaded there survives.
 */
#include "tools/gridpoints/GridPointsWriter.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "game/Utils/DragAndDrop/Grid.h"
#include "game/Utils/DragAndDrop/GridPoint.h"

namespace {

using com::bramvik::tools::GridSystem::Grid;
using com::bramvik::tools::GridSystem::GridPoint;
using engine::Json;

// Pairs each built object with the file entry it came from. A template instance holds the
// template's own children first, then the entry's.
void MapEntries(Json& entry, engine::SceneObject& object,
                std::map<const engine::SceneObject*, Json*>& entries) {
    // The map holds pointers into the JSON and the world, so both must outlive its use.
    entries[&object] = &entry;
    if (!entry.contains("children") || !entry["children"].is_array()) return;
    Json& children = entry["children"];
    // With three built children and one listed in the entry, the offset is 2: the first two came
    // from the template, and the listed one is child 2.
    const int offset = object.transform().childCount() - static_cast<int>(children.size());
    // Fewer children built than listed leaves no sure pairing, so this branch stays unmapped below
    // its top object.
    if (offset < 0) return;
    for (std::size_t i = 0; i < children.size(); ++i)
        MapEntries(children[i],
                   object.transform().GetChild(offset + static_cast<int>(i))->gameObject(),
                   entries);
}

// Gathers ids at every depth, whatever kind of object holds them, so that a new id clashes with
// none.
void CollectIds(const Json& value, std::set<std::string>& ids) {
    if (value.is_object()) {
        if (value.contains("id") && value["id"].is_string())
            ids.insert(value["id"].get<std::string>());
        for (const auto& [key, child] : value.items())
            CollectIds(child, ids);
    } else if (value.is_array()) {
        for (const Json& child : value)
            CollectIds(child, ids);
    }
}

// The Grid component's own field object in the entry: in its components, or in the
// overrides of a template instance.
Json* GridFields(Json& entry) {
    // Own components come before the template's overrides. In the second case the indexing creates
    // "set" and "Grid" when they are absent, so the list has a place to go.
    if (entry.contains("components") && entry["components"].is_array())
        for (Json& component : entry["components"])
            if (component.is_object() && component.value("type", "") == "Grid") return &component;
    if (entry.contains("template")) return &entry["set"]["Grid"];
    return nullptr;
}

}  // namespace

GridPointsWriter::Result GridPointsWriter::Write(const engine::JsonDocument& document) {
    Result result;
    result.document = document.root();
    engine::World& world = engine::World::Get();
    world.Reset();
    engine::Scene& scene = world.CreateScene("GridPoints");
    world.BeginBatch();
    const std::vector<engine::SceneObject*> roots = engine::SceneLoader::Build(document, scene);
    world.EndBatch({});

    Json& objects = result.document["objects"];
    std::map<const engine::SceneObject*, Json*> entries;
    // Entries and roots are paired by position, which holds only if their counts agree.
    if (objects.is_array() && objects.size() == roots.size())
        for (std::size_t i = 0; i < roots.size(); ++i)
            MapEntries(objects[i], *roots[i], entries);
    else
        result.errors.push_back("the scene does not load whole; mend its errors first");
    std::set<std::string> ids;
    CollectIds(result.document, ids);

    for (engine::SceneObject* root : roots)
        for (Grid* grid : root->GetComponentsInChildren<Grid>(true)) {
            const std::vector<GridPoint*> gathered = grid->GatheredPoints();
            std::vector<GridPoint*> saved;
            for (const auto& point : grid->gridPoints)
                saved.push_back(point.get());
            const std::string name =
                "grid '" + grid->gridId + "' on '" + grid->gameObject().name + "'";
            // Order counts in this comparison. An empty list is simply not filled in yet and is
            // not reported; a differing one is reported and still replaced.
            if (!saved.empty() && saved != gathered) result.differing.push_back(name);

            const auto gridEntry = entries.find(&grid->gameObject());
            Json* fields = gridEntry == entries.end() ? nullptr : GridFields(*gridEntry->second);
            if (!fields) {
                result.errors.push_back(name + ": not an entry of the file");
                continue;
            }
            Json list = Json::array();
            for (GridPoint* point : gathered) {
                const auto pointEntry = entries.find(&point->gameObject());
                if (pointEntry == entries.end()) {
                    result.errors.push_back(name + ": point '" + point->gameObject().name +
                                            "' is inside a template and cannot be named");
                    continue;
                }
                Json& entry = *pointEntry->second;
                if (!entry.contains("id") || !entry["id"].is_string()) {
                    std::string id;
                    // The empty id forces the first turn. For a grid "A" with A_0 taken this
                    // yields A_1, which then joins the set, so the next unnamed point gets A_2.
                    for (int n = 0; id.empty() || ids.contains(id); ++n)
                        id = grid->gridId + "_" + std::to_string(n);
                    ids.insert(id);
                    entry["id"] = id;
                }
                list.push_back("#" + entry["id"].get<std::string>());
            }
            (*fields)["gridPoints"] = list;
        }
    // Compares values, not text, so differences in layout alone do not cause a rewrite.
    result.changed = result.document != document.root();
    world.Reset();
    return result;
}

bool GridPointsWriter::WriteFile(const std::filesystem::path& file,
                                 std::vector<std::string>& errors) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const engine::JsonDocument document = engine::JsonDocument::Parse(text.str(), file.string());
    if (!document.ok()) {
        errors.push_back(document.error());
        return false;
    }
    Result result = Write(document);
    errors.insert(errors.end(), result.errors.begin(), result.errors.end());
    // One error keeps the whole file as it was, even if other grids were filled in.
    if (!result.errors.empty()) return false;
    if (!result.changed) return true;
    // The comment lines at the top say what the level is; they are kept.
    std::string header;
    // Taken from the raw text, as the JSON does not carry these lines. The first line that does
    // not start with "//" ends the header, a blank one included.
    std::istringstream lines(text.str());
    for (std::string line; std::getline(lines, line) && line.rfind("//", 0) == 0;)
        header += line + "\n";
    // Written next to the file and then renamed over it, so a failed write leaves the old level
    // intact. The inner block closes the stream before the rename.
    const std::filesystem::path temporary = file.string() + ".tmp";
    {
        std::ofstream out(temporary);
        out << header << result.document.dump(1) << "\n";
        if (!out) {
            errors.push_back("cannot write " + temporary.string());
            return false;
        }
    }
    std::filesystem::rename(temporary, file);
    return true;
}
