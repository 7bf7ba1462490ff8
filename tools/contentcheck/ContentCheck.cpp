#include "tools/contentcheck/ContentCheck.h"
#include "tools/contentcheck/Framing.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <typeinfo>

#include "app/runner/HeadlessRunner.h"
#include "app/runner/LevelList.h"
#include "app/runner/RunnerOptions.h"
#include "autoplay/LevelPuzzle.h"
#include "autoplay/PuzzleSolver.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundOnHook.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/BuildList.h"
#include "engine/data/JsonDocument.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/Templates.h"
#include "engine/data/TypeRegistry.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/GameLogic/CharacterBehaviour.h"
#include "game/GameLogic/CharacterStatus.h"
#include "game/GameLogic/LevelXRandomizer.h"
#include "game/GameLogic/ObjectBehaviour.h"
#include "game/GameLogic/RoomsInfo.h"
#include "game/RegisterGame.h"
#include "game/Utils/DragAndDrop/Grid.h"
#include "game/Utils/DragAndDrop/GridObject.h"
#include "game/Utils/DragAndDrop/GridPoint.h"
#include "game/Utils/GameConst.h"
#include "game/Utils/Loader.h"
#include "game/Utils/SimpleSceneObjectGrid.h"
#include "tools/contentcheck/SeedPass.h"
#include "tools/gridpoints/GridPointsWriter.h"

namespace {

using com::bramvik::tools::GridSystem::Grid;
using com::bramvik::tools::GridSystem::GridObject;
using com::bramvik::tools::GridSystem::GridPoint;

constexpr const char* kBootScene = RunnerOptions::bootScene;
constexpr const char* kRandomLevelScene = "Level_X";
// Enough for the boot's cover and splash to go and the level to settle under the home screen.
constexpr int kFramesToHomeScreen = 300;

// The pointers are borrowed from the scene, so use them before the next World reset.
template <typename T>
std::vector<T*> ComponentsIn(const engine::Scene& scene) {
    std::vector<T*> found;
    for (engine::Transform* root : scene.roots())
        for (T* component : root->gameObject().GetComponentsInChildren<T>(true))
            found.push_back(component);
    return found;
}

// typeid of a reference gives the object's dynamic type, so a component held by its base class is
// still found under its own name. An unregistered type gives an empty name.
std::string TypeName(const engine::Component& component) {
    const engine::TypeInfo* info = engine::TypeRegistry::Find(std::type_index(typeid(component)));
    return info ? info->name : std::string();
}

// Sprite names carry no extension. An empty path from Inside counts as a missing sprite.
bool SpriteExists(const std::string& sprite) {
    const std::filesystem::path file =
        engine::Resources::Inside(engine::Resources::AssetsRoot() / "Sprites", sprite + ".png");
    return !file.empty() && std::filesystem::is_regular_file(file);
}

// "assets/Scenes/Level_1.json" → "Level_1"; the path inside its kind's folder, no extension.
std::string PathInFolder(const std::filesystem::path& relative) {
    // Only the first part is dropped, so the path must be relative to the assets root:
    // "Resources/LevelX/TwoRooms.json" gives "LevelX/TwoRooms". A file lying in the root itself
    // gives an empty path.
    std::filesystem::path inside;
    for (auto part = std::next(relative.begin()); part != relative.end(); ++part)
        inside /= *part;
    return inside.replace_extension().generic_string();
}

// Why a character's or an object's behaviour does not sit as the random level's randomizer
// expects (on a child of the root that holds the grid object), or empty when it does.
std::string StructureFault(const engine::Component& behaviour) {
    // The parent is tested first because a behaviour on a root object has none. An empty answer
    // also promises callers that the parent exists and holds a GridObject, which
    // CheckRandomLevelData relies on when it dereferences both.
    const engine::Transform* parent = behaviour.transform().parent();
    if (!parent || !parent->gameObject().GetComponent<GridObject>())
        return "its " + TypeName(behaviour) +
               " is not on a child of the object that holds its grid object, so the "
               "randomizer would switch off the wrong object";
    return "";
}

// The comparison is strict: of 2000 set-ups, 40 won at their start still pass and 41 are a fault.
constexpr double kMostWonAtStart = 0.02;
// With fewer set-ups than this the share is not judged at all.
constexpr int kSetUpsToJudgeTheShare = 2000;

// The placement that built the grid object `who` in a level's file: the first entry not yet
// taken that is named so, or that is nameless and places a template whose last part is so
// named. Objects are built in the file's order, so asking in that order tells apart the
// placements of one template.
class Placements {
  public:
    // The document is kept by reference and must outlive this object.
    explicit Placements(const engine::JsonDocument& document) : document_(document) {}

    struct Placement {
        // Stays 0 when no entry matches, and the label is then just the quoted name.
        int line = 0;
        std::string label;  // "'Chef'", or "(Objects/Pizza at line 23)" for a nameless one
    };

    // Each call uses up the entry it finds. With two nameless "Objects/Pizza" placements, the
    // first call for "Pizza" gives the first one's line and the second call the second one's.
    Placement Of(const std::string& who) {
        std::string found;
        // value() throws on anything but an object, so a document with another root is turned into
        // null, which Find treats as no entries.
        const nlohmann::json& root = document_.root();
        Find(root.is_object() ? root.value("objects", nlohmann::json()) : nlohmann::json(),
             "/objects", who, found);
        if (found.empty()) return {0, "'" + who + "'"};
        // Marked as taken before returning, so the next object of the same name moves on to a
        // later entry.
        taken_.insert(found);
        const int line = document_.LineOf(found);
        // Find built this pointer from indices it had just visited, so at() finds the entry.
        const nlohmann::json& entry = root.at(nlohmann::json::json_pointer(found));
        if (entry.contains("name")) return {line, "'" + who + "'"};
        return {line, "(" + entry.value("template", std::string()) + " at line " +
                          std::to_string(line) + ")"};
    }

  private:
    // Searches depth first, testing an entry before its children, and stops at the first match.
    // `pointer` grows into a JSON pointer such as "/objects/0/children/2", the form that LineOf
    // and at() are given.
    bool Find(const nlohmann::json& objects, const std::string& pointer, const std::string& who,
              std::string& found) const {
        // This also ends the recursion: an entry without "children" passes null down.
        if (!objects.is_array()) return false;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const nlohmann::json& entry = objects[i];
            const std::string here = pointer + "/" + std::to_string(i);
            if (!entry.is_object()) continue;
            const std::string name = entry.value("name", std::string());
            const std::string placed = entry.value("template", std::string());
            // "Objects/Pizza" gives "Pizza". Without a slash rfind returns npos, and npos + 1
            // wraps to 0, so the whole template name is kept.
            const std::string last = placed.substr(placed.rfind('/') + 1);
            // The template counts only for nameless entries: a placement named "Chef" is not found
            // by its template's name. A taken entry does not match again, but its children are
            // still searched.
            if ((name == who || (name.empty() && !placed.empty() && last == who)) &&
                !taken_.contains(here)) {
                found = here;
                return true;
            }
            if (Find(entry.value("children", nlohmann::json()), here + "/children", who, found))
                return true;
        }
        return false;
    }

    const engine::JsonDocument& document_;
    // JSON pointers of the entries already handed out by Of.
    std::set<std::string> taken_;
};

// Stream output drops trailing zeros, so the origin reads (0, 0, 0), where std::to_string would
// print six decimals for each number.
std::string Position(glm::vec3 at) {
    std::ostringstream text;
    text << "(" << at.x << ", " << at.y << ", " << at.z << ")";
    return text.str();
}

}  // namespace

// Only 1 takes the singular: "1 error", but "0 errors" and "2 errors".
std::string ContentCheck::Count(std::size_t n, const std::string& noun) {
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

ContentCheck::ContentCheck(std::filesystem::path assets) : assets_(std::move(assets)) {}

// Can be called again on the same object, since findings and levels start out empty each time. It
// takes over the engine's global state and does not restore the former assets root, which is left
// to the caller.
std::vector<ContentCheck::Finding> ContentCheck::Run() {
    findings_.clear();
    levels_.clear();
    engine::Engine::Start();
    // Comes before any loading, because scenes and assets name game types that must be registered
    // to be built.
    RegisterGame();
    engine::Resources::SetAssetsRoot(assets_);
    // Assets and build list may still be those of another root, so both are refreshed once the new
    // root is set.
    engine::Resources::UnloadAll();
    engine::BuildList::Reload();
    engine::World::Get().Reset();
    engine::Preferences::OpenTemporary();
    // The capture must run before the first check, as TakeLoggedErrors reads load errors from it.
    engine::Log::StartCapture();

    // Goes first because it reports each scene's load errors. The level checks build the same
    // scenes again and discard those errors as already said.
    CheckFiles();
    CheckBuildList();
    CheckLevels();

    engine::Log::StopCapture();
    engine::World::Get().Reset();
    engine::Preferences::Close();
    return findings_;
}

// A line of 0 means that the place in the file is not known.
void ContentCheck::Fault(const std::string& file, std::string text, int line) {
    findings_.push_back({true, file, std::move(text), line});
}

// Warnings do not enter FaultCount, so a level with only warnings is still played.
void ContentCheck::Warn(const std::string& file, std::string text) {
    findings_.push_back({false, file, std::move(text)});
}

// Turns each captured error into a fault of `file` and empties the capture. The result lets a
// caller add its own general fault only when the log gave no reason.
bool ContentCheck::TakeLoggedErrors(const std::string& file) {
    bool any = false;
    for (const engine::LogLine& line : engine::Log::Captured())
        if (line.level == engine::LogLevel::Error) {
            // "Scenes/Level_1.json:11: objects/..." names the file the finding names already:
            // the line is kept apart, the file said once.
            std::string text = line.text;
            // Stays 0 for a message that does not begin with the file and a line number; such a
            // message keeps its text.
            int at = 0;
            if (text.starts_with(file + ":")) {
                // The extra 1 is the colon after the file name. For "Scenes/Level_1.json:11:
                // objects/..." this leaves "11: objects/...", then two digits are counted, `at`
                // becomes 11, and "11:" and the space are cut away.
                text.erase(0, file.size() + 1);
                std::size_t digits = 0;
                // The cast matters because isdigit is undefined for negative values, which plain
                // char can hold for non-ASCII text.
                while (digits < text.size() &&
                       std::isdigit(static_cast<unsigned char>(text[digits])))
                    ++digits;
                // Digits count as a line number only when a colon follows; otherwise they belong
                // to the message and stay in it.
                if (digits > 0 && digits < text.size() && text[digits] == ':') {
                    at = std::stoi(text.substr(0, digits));
                    text.erase(0, digits + 1);
                }
                if (text.starts_with(" ")) text.erase(0, 1);
            }
            Fault(file, text, at);
            any = true;
        }
    engine::Log::StartCapture();  // starts over with an empty list
    return any;
}

void ContentCheck::CheckFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets_))
        if (entry.is_regular_file())
            files.push_back(std::filesystem::relative(entry.path(), assets_));
    // Directory iteration has no fixed order; sorting makes the findings come out in the same
    // order on each run.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& relative : files)
        CheckFile(relative);
}

void ContentCheck::CheckFile(const std::filesystem::path& relative) {
    const std::string file = relative.generic_string();
    const std::string folder = relative.begin()->string();
    const std::string extension = relative.extension().string();
    if (extension == ".png" || extension == ".ogg") return;  // read by the front ends
    if (extension != ".json") {
        Warn(file, "not a kind of file the game reads");
        return;
    }
    const engine::JsonDocument document = engine::JsonDocument::Load(assets_ / relative, file);
    if (!document.ok()) {
        Fault(file, document.error());
        return;
    }
    const std::string path = PathInFolder(relative);
    if (folder == "Scenes") {
        if (path != "BuildList") CheckScene(path);
    } else if (folder == "Templates") {
        const bool loaded = engine::Templates::Get(path) != nullptr;
        if (!TakeLoggedErrors(file) && !loaded) Fault(file, "the template does not load");
    } else if (folder == "Resources") {
        engine::Asset* asset = engine::Resources::Load(path);
        if (!TakeLoggedErrors(file) && !asset) Fault(file, "the asset does not load");
        if (auto* status = dynamic_cast<CharacterStatus*>(asset)) {
            for (const std::string* sprite : {&status->statusEmoji, &status->statusText})
                if (!sprite->empty() && !SpriteExists(*sprite))
                    Fault(file, "no sprite '" + *sprite + "' in Sprites/");
        }
    } else {
        Warn(file, "a data file outside Scenes/, Templates/ and Resources/ is never read");
    }
}

// Replaces whatever the world holds with this one scene, without starting the game. The scene
// stays in the world and lasts until the next reset. Null means that the document could not be
// read.
engine::Scene* ContentCheck::BuildQuietly(const std::string& name, const std::string& file,
                                          bool reportErrors) {
    engine::World& world = engine::World::Get();
    world.Reset();
    const engine::JsonDocument document = engine::JsonDocument::Load(assets_ / file, file);
    // Adds no finding of its own: CheckFile has already reported an unreadable document.
    if (!document.ok()) return nullptr;
    engine::Scene& scene = world.CreateScene(name);
    world.BeginBatch();
    engine::SceneLoader::Build(document, scene);
    world.EndBatch({});  // no roots to wake: nothing of the game runs
    // Without reportErrors the capture is restarted instead, which throws the load errors away,
    // for scenes whose errors an earlier pass has reported.
    if (reportErrors)
        TakeLoggedErrors(file);
    else
        engine::Log::StartCapture();
    return &scene;
}

// Run for each scene file, listed or not, so a scene that the game cannot reach yet is still
// checked for broken references.
void ContentCheck::CheckScene(const std::string& name) {
    const std::string file = "Scenes/" + name + ".json";
    if (!engine::BuildList::Contains(name))
        Warn(file, "not in Scenes/BuildList.json, so the game can never load it");
    if (const engine::Scene* scene = BuildQuietly(name, file)) CheckSceneReferences(*scene, file);
    engine::World::Get().Reset();
}

// Looks for sprites, sounds and phantom templates that the scene names but the assets lack. An
// empty sprite or clip is allowed, while an empty phantom template is a fault.
void ContentCheck::CheckSceneReferences(const engine::Scene& scene, const std::string& file) {
    for (const auto* renderer : ComponentsIn<engine::SpriteRenderer>(scene))
        if (!renderer->sprite.empty() && !SpriteExists(renderer->sprite))
            Fault(file, "object '" + renderer->gameObject().name + "': no sprite '" +
                            renderer->sprite + "' in Sprites/");
    for (const auto* image : ComponentsIn<engine::Image>(scene))
        if (!image->sprite.empty() && !SpriteExists(image->sprite))
            Fault(file, "object '" + image->gameObject().name + "': no sprite '" + image->sprite +
                            "' in Sprites/");
    // File() is read first but judged only if the clip is set. An empty path counts as missing, as
    // does one that is no regular file.
    auto checkClip = [&](const engine::Component& sound, const engine::AudioClip& clip) {
        const std::filesystem::path path = clip.File();
        if (!clip.empty() && (path.empty() || !std::filesystem::is_regular_file(path)))
            Fault(file, "object '" + sound.gameObject().name + "': no sound '" + clip.path() +
                            "' in Sounds/");
    };
    for (const auto* sound : ComponentsIn<engine::SoundOnHook>(scene))
        checkClip(*sound, sound->clip);
    for (const auto* source : ComponentsIn<engine::AudioSource>(scene))
        checkClip(*source, source->clip);
    for (const auto* object : ComponentsIn<GridObject>(scene)) {
        if (object->draggingPhantomTemplate.empty() ||
            !engine::Templates::Get(object->draggingPhantomTemplate))
            Fault(file, "grid object '" + object->gameObject().name + "': no phantom template '" +
                            object->draggingPhantomTemplate + "'");
    }
    // Must come after the reference checks, since its editor update may move or rename objects of
    // this scene.
    CheckLayouts(scene, file);
    // Picks up what the template lookups and the editor update logged.
    TakeLoggedErrors(file);
}

// A row lined up by a layout helper is saved as the helper lays it out, so that opening the
// scene for editing moves nothing: one editor update must leave its name and its
// children's places as they are.
void ContentCheck::CheckLayouts(const engine::Scene& scene, const std::string& file) {
    // Name and places are copies, because the update overwrites the originals in the scene. `row`
    // points to the live object, to be compared afterwards.
    struct Saved {
        engine::SceneObject* row;
        std::string name;
        std::vector<glm::vec3> places;
    };
    std::vector<Saved> saved;
    for (SimpleSceneObjectGrid* layout : ComponentsIn<SimpleSceneObjectGrid>(scene)) {
        Saved entry{&layout->gameObject(), layout->gameObject().name, {}};
        for (const engine::Transform* child : layout->transform().children())
            entry.places.push_back(child->localPosition());
        saved.push_back(std::move(entry));
    }
    // Without a layout helper the editor update would have nothing to compare.
    if (saved.empty()) return;
    engine::World& world = engine::World::Get();
    // Editing is a mode of the shared world, so it is switched off again right after the single
    // update; the levels are played in the same world later.
    world.SetEditing(true);
    world.EditorFrame();
    world.SetEditing(false);
    for (const Saved& entry : saved) {
        if (entry.row->name != entry.name)
            Fault(file,
                  "object '" + entry.name + "': its layout names it '" + entry.row->name + "'");
        const auto& children = entry.row->transform().children();
        // Bounded by both lists, since the update may leave a different number of children than
        // were saved.
        for (std::size_t i = 0; i < children.size() && i < entry.places.size(); ++i) {
            const glm::vec3 laid = children[i]->localPosition();
            // Each axis is compared on its own, with a tolerance of 0.0001 for float rounding. A
            // child saved at x = 0.6 and laid out at 0.5 is off by 0.1 and is named.
            if (glm::any(glm::greaterThan(glm::abs(laid - entry.places[i]), glm::vec3(1e-4f))))
                Fault(file,
                      fmt::format("object '{}': child {} '{}' stands at ({}, {}, {}); its "
                                  "layout puts it at ({}, {}, {})",
                                  entry.name, i, children[i]->gameObject().name, entry.places[i].x,
                                  entry.places[i].y, entry.places[i].z, laid.x, laid.y, laid.z));
        }
    }
}

// Covers names without a file. The other direction, a scene file missing from the list, is
// CheckScene's warning.
void ContentCheck::CheckBuildList() {
    for (const std::string& name : engine::BuildList::Names())
        if (!std::filesystem::is_regular_file(assets_ / "Scenes" / (name + ".json")))
            Fault("Scenes/BuildList.json",
                  "names '" + name + "', but Scenes/" + name + ".json does not exist");
}

// The boot scene's loader supplies the list of levels, so everything after depends on finding it.
// Each listed level is then checked as data and, if that holds, played.
void ContentCheck::CheckLevels() {
    const std::string bootFile = std::string("Scenes/") + kBootScene + ".json";
    if (!engine::BuildList::Contains(kBootScene)) {
        Fault(bootFile, "no launch scene 'Boot' in the build list");
        return;
    }
    if (const engine::Scene* boot = BuildQuietly(kBootScene, bootFile)) {
        const std::vector<Loader*> loaders = ComponentsIn<Loader>(*boot);
        // With no loader or several, levels_ stays empty as Run left it. The warning below
        // follows, and no authored level is checked.
        if (loaders.size() != 1)
            Fault(bootFile, "holds " + std::to_string(loaders.size()) + " loaders, not one");
        else
            levels_ = loaders.front()->sceneNames;
    }
    // levels_ holds copies of the names, so the boot scene can go.
    engine::World::Get().Reset();
    if (levels_.empty()) Warn(bootFile, "the loader's level list is empty");
    // A level scene the build can load but no loader lists is never played.
    for (const std::string& name : engine::BuildList::Names())
        if (name != kRandomLevelScene &&
            std::find(levels_.begin(), levels_.end(), name) == levels_.end() &&
            LevelList::IsLevelScene(name))
            Warn("Scenes/" + name + ".json",
                 "a level in Scenes/BuildList.json but in no loader's list (" + bootFile +
                     "), so the game never plays it; add it to the loader's sceneNames");
    for (std::size_t index = 0; index < levels_.size(); ++index) {
        // Played only if CheckLevel added no fault, since a run on broken data would mostly repeat
        // the same trouble. The index is also the value Boot stores as the current level: 0 is the
        // first level.
        if (CheckLevel(levels_[index])) CheckPlay(static_cast<int>(index), levels_[index]);
        // Runs even after faults, as it works on the JSON alone.
        CheckSavedPoints(levels_[index]);
    }
    if (!engine::BuildList::Contains(kRandomLevelScene))
        Warn(std::string("Scenes/") + kRandomLevelScene + ".json",
             "no random level yet: past the last authored level the loader's load of "
             "'Level_X' fails and the game scene shows with no level");
    else
        CheckRandomLevel();
}

// Uses the writer only to compare: its resulting document is dropped and the file stays as it is.
// An empty saved list does not count as differing, so CheckRandomLevelData reports that case
// itself.
void ContentCheck::CheckSavedPoints(const std::string& name) {
    const std::string file = "Scenes/" + name + ".json";
    const engine::JsonDocument document = engine::JsonDocument::Load(assets_ / file, file);
    if (!document.ok()) return;  // said already
    for (const std::string& grid : GridPointsWriter::Write(document).differing)
        Fault(file, grid +
                        ": the saved point list differs from the points the grid gathers; "
                        "moodgrid_gridpoints " +
                        name + " writes it");
    engine::Log::StartCapture();  // its load errors were said already
}

// Goes from cheap to costly: the data, one autoplayed win, the framing of each layout, and last
// the pass over many seeds.
void ContentCheck::CheckRandomLevel() {
    const std::string file = std::string("Scenes/") + kRandomLevelScene + ".json";
    const std::size_t faultsBefore = FaultCount();
    CheckRandomLevelData(file);
    CheckSavedPoints(kRandomLevelScene);
    // Only new faults stop here; those of the authored levels are already in the count before.
    if (FaultCount() != faultsBefore) return;

    // Past the authored levels the loader loads it: the autoplayer must win it.
    const nlohmann::json played = Boot(static_cast<int>(levels_.size()), true, {});
    // Must be asked first, because a failed run's result holds "failed" and none of the keys read
    // below.
    if (played.contains("failed"))
        Fault(file, played["failed"].get<std::string>());
    else if (played["levelsWon"] != 1)
        Fault(file, "the autoplayer does not win it (state " + played["state"].dump() + " after " +
                        played["frames"].dump() + " frames)");
    else if (played["errors"] != 0)
        Fault(file, "playing it to the win logs " + played["errors"].dump() + " errors");
    CheckRandomLayoutsFraming(file);
    // A seed count of 0 switches the pass off.
    if (seeds_ > 0) CheckSeedPass(file);
}

void ContentCheck::CheckRandomLayoutsFraming(const std::string& file) {
    // The seed decides the layout; a few dozen seeds show every layout of a sound level.
    constexpr std::uint64_t kSeedsToTry = 40;
    // `layouts` collects the names the randomizer lists, `framed` those whose framing was checked.
    // What is left in the difference ends up in the warning below.
    std::set<std::string> layouts, framed;
    for (std::uint64_t seed = 1; seed <= kSeedsToTry; ++seed) {
        std::string kept;
        std::vector<std::string> faults;
        const nlohmann::json look = Boot(
            static_cast<int>(levels_.size()), false,
            [&] {
                // This runs inside the booted game just before it quits, while the world still
                // holds the level. If there is no randomizer, `kept` stays empty and the seed is
                // passed over.
                const auto* randomizer = engine::Component::FindObjectOfType<LevelXRandomizer>();
                if (!randomizer) return;
                for (const Level& level : randomizer->levelParents)
                    if (level.levelParent) layouts.insert(level.levelParent->name);
                kept = SeedPass::KeptLayout();
                // Each layout is checked once, under the first seed that shows it; later seeds
                // with the same layout add nothing.
                if (!kept.empty() && !framed.contains(kept)) faults = Framing::Check();
            },
            seed);
        if (look.contains("failed") || kept.empty() || framed.contains(kept)) continue;
        framed.insert(kept);
        // The seed is named so that the same layout can be brought up again.
        for (const std::string& fault : faults)
            Fault(file, "layout '" + kept + "' (seed " + std::to_string(seed) + "): " + fault);
        // Stops at the first seed that completes the set. With three layouts first seen under
        // seeds 1, 2 and 5, seeds 6 to 40 are not run.
        if (framed.size() == layouts.size()) return;
    }
    // A warning rather than a fault: nothing is known to be wrong, the layout just never came up.
    for (const std::string& layout : layouts)
        if (!framed.contains(layout))
            Warn(file, "layout '" + layout + "' did not show under the first " +
                           std::to_string(kSeedsToTry) + " seeds, so its framing is unchecked");
}

// Checks, without playing, that each layout could be set up: a rooms asset, behaviours placed
// where the randomizer looks for them, and enough grid points for what may be placed.
void ContentCheck::CheckRandomLevelData(const std::string& file) {
    const engine::Scene* scene = BuildQuietly(kRandomLevelScene, file, false);
    if (!scene) return;
    const std::vector<LevelXRandomizer*> randomizers = ComponentsIn<LevelXRandomizer>(*scene);
    // Exactly one is needed, because everything below reads that one's fields.
    if (randomizers.size() != 1) {
        Fault(file, "holds " + std::to_string(randomizers.size()) + " level randomizers, not one");
        engine::World::Get().Reset();
        return;
    }
    const LevelXRandomizer& randomizer = *randomizers.front();
    if (randomizer.levelParents.empty()) Fault(file, "the randomizer has no layouts");
    if (randomizer.statuses.empty()) Fault(file, "the randomizer's pool of needs is empty");
    for (const std::string& path : randomizer.moveableObjectTemplates) {
        const engine::SceneObject* copy = engine::Templates::Get(path);
        // A template that cannot be found gives a null object here too, so both cases share one
        // message.
        const ObjectBehaviour* object =
            copy ? copy->GetComponentInChildren<ObjectBehaviour>(true) : nullptr;
        if (!object)
            Fault(file, "movable object template '" + path + "' has no ObjectBehaviour");
        else if (const std::string why = StructureFault(*object); !why.empty())
            Fault(file, "movable object template '" + path + "': " + why);
    }
    for (const Level& level : randomizer.levelParents) {
        if (!level.levelParent) {
            Fault(file, "a layout of the randomizer names no parent object");
            continue;
        }
        const engine::SceneObject& parent = *level.levelParent;
        const std::string layout = "layout '" + parent.name + "'";
        // The order guards the second call, which needs the rooms asset to exist.
        if (!level.levelRoomInfo || !level.levelRoomInfo->GetFirstRoom())
            Fault(file, layout + " has no rooms asset with a room");
        // Grid ids need to be unique within a layout only, so the map starts afresh for each one.
        // When an id repeats, emplace keeps the first grid and reports the second.
        std::map<std::string, const Grid*> grids;
        for (const Grid* grid : parent.GetComponentsInChildren<Grid>(true)) {
            if (!grids.emplace(grid->gridId, grid).second)
                Fault(file, layout + ": two grids share the id '" + grid->gridId + "'");
            if (grid->gridPoints.empty())
                Fault(file, layout + ": grid '" + grid->gridId +
                                "' has no saved point list, so the randomizer finds no points; "
                                "moodgrid_gridpoints Level_X writes it");
        }
        std::set<std::string> characterGrids, objectGrids;
        // How many grid objects may want a point on each grid, by grid id.
        std::map<std::string, std::size_t> gridObjects;
        // Notes which grid a character or object uses and counts it there. One with a faulty
        // structure is named and left out of the counts.
        auto check = [&](const engine::Component& behaviour, std::set<std::string>& ids) {
            const std::string who = layout + ": '" + behaviour.gameObject().name + "'";
            if (const std::string why = StructureFault(behaviour); !why.empty()) {
                Fault(file, who + ": " + why);
                return;
            }
            // Dereferencing is allowed only because StructureFault returned empty just above.
            const GridObject& gridObject =
                *behaviour.transform().parent()->gameObject().GetComponent<GridObject>();
            ids.insert(gridObject.gridId);
            gridObjects[gridObject.gridId]++;
        };
        const auto characters = parent.GetComponentsInChildren<CharacterBehaviour>(true);
        if (characters.empty()) Fault(file, layout + " has no character");
        for (const CharacterBehaviour* character : characters)
            check(*character, characterGrids);
        for (const ObjectBehaviour* object : parent.GetComponentsInChildren<ObjectBehaviour>(true))
            check(*object, objectGrids);
        // Each movable template counts once in every layout, on top of the objects already
        // standing there. Three objects on a grid and two templates with its id need 5 points; 4
        // saved points are a fault.
        for (const std::string& path : randomizer.moveableObjectTemplates)
            if (const auto* copy = engine::Templates::Get(path))
                if (const auto* gridObject = copy->GetComponent<GridObject>())
                    gridObjects[gridObject->gridId]++;
        // A character and an object must not draw from the same points, so one shared id is enough
        // for a fault.
        for (const std::string& id : characterGrids)
            if (objectGrids.contains(id))
                Fault(file, layout + ": characters and objects share the grid '" + id +
                                "', so the set-up could put two of them on one point");
        for (const auto& [id, count] : gridObjects) {
            // The lookup can fail for a template's grid id as well, as a layout may lack the grid
            // that a movable object expects.
            const auto grid = grids.find(id);
            if (grid == grids.end())
                Fault(file, layout + ": no grid '" + id + "'");
            else if (grid->second->gridPoints.size() < count)
                Fault(file, layout + ": grid '" + id + "' has " +
                                std::to_string(grid->second->gridPoints.size()) + " points for " +
                                std::to_string(count) + " grid objects");
        }
    }
    engine::World::Get().Reset();
}

// Sets the level up under seeds_ seeds starting from 1, spread over jobs_, and keeps the described
// result for seedPassReport.
void ContentCheck::CheckSeedPass(const std::string& file) {
    const SeedPass::Report report = SeedPass::RunMany(kRandomLevelScene, 1, seeds_, jobs_);
    seedPassReport_ = SeedPass::Describe(report);
    const SeedPass::Tally& all = report.all;
    // These set-ups cannot be won whatever the player does, while the unsolved ones below only
    // outlasted the solver's budget. The two are therefore worded apart.
    for (std::uint64_t seed : all.unwinnableSeeds)
        Fault(file, "set up under seed " + std::to_string(seed) +
                        ", some character can never be reached by an object it needs");
    for (std::uint64_t seed : all.unsolvedSeeds)
        Fault(file, "set up under seed " + std::to_string(seed) +
                        ", the solver finds no win within its budget");
    // A share of a few in a hundred is only told apart from chance over many set-ups.
    if (all.setUps >= kSetUpsToJudgeTheShare && all.wonAtStart > kMostWonAtStart * all.setUps)
        Fault(file, std::to_string(all.wonAtStart) + " of " + std::to_string(all.setUps) +
                        " set-ups are won at their start (at most 2 % may be)");
}

// True means that no fault was added here, whatever warnings or earlier faults there are.
// CheckLevels plays the level only then.
bool ContentCheck::CheckLevel(const std::string& name) {
    const std::size_t faultsBefore = FaultCount();
    const std::string file = "Scenes/" + name + ".json";
    if (!engine::BuildList::Contains(name)) {
        Fault(file, "the loader (Scenes/Boot.json) lists level '" + name +
                        "', which is not in Scenes/BuildList.json");
        // A level that the build cannot load has nothing more to check.
        return false;
    }
    const std::string roomsFile = "Resources/" + name + ".json";
    // Null both when the asset is missing and when the file holds another type, hence the one
    // message.
    auto* rooms = dynamic_cast<RoomsInfo*>(engine::Resources::Load(name));
    if (!rooms)
        Fault(roomsFile, "level '" + name + "' has no rooms asset (a RoomsInfo named after it)");
    else if (rooms->roomsInScene.empty())
        Fault(roomsFile, "the rooms asset lists no room");
    engine::Log::StartCapture();  // the missing asset's own line is said above

    // Its load errors were said when every scene was loaded.
    const engine::Scene* scene = BuildQuietly(name, file, false);
    // No fault is added, but false keeps the level from being played.
    if (!scene) return false;

    for (engine::Transform* root : scene->roots())
        for (const engine::Component* component :
             root->gameObject().GetComponentsInChildren<engine::Component>(true))
            if (LevelList::gameSceneSingles().contains(TypeName(*component)))
                Fault(file, "object '" + component->gameObject().name + "' holds a " +
                                TypeName(*component) +
                                ", which the game scene already has for every level");

    std::map<std::string, const Grid*> grids;
    for (const Grid* grid : ComponentsIn<Grid>(*scene))
        if (!grids.emplace(grid->gridId, grid).second)
            Fault(file, "two grids share the id '" + grid->gridId + "'");

    // Read again only for its line numbers, which the built scene does not carry. It must outlive
    // `placements`, which refers to it.
    const engine::JsonDocument document = engine::JsonDocument::Load(assets_ / file, file);
    Placements placements(document);
    // Each start point with the name of the first grid object found on it.
    std::map<const GridPoint*, std::string> taken;
    for (const GridObject* object : ComponentsIn<GridObject>(*scene)) {
        // Asked before any `continue`, so that a faulty object uses up its entry too. Otherwise
        // the next object from the same template would be given this one's line.
        const Placements::Placement placement = placements.Of(object->gameObject().name);
        const int line = placement.line;
        const std::string& who = object->gameObject().name;
        const auto grid = grids.find(object->gridId);
        if (grid == grids.end()) {
            Fault(file,
                  "grid object " + placement.label + ": no grid '" + object->gridId +
                      "' in the level",
                  line);
            continue;
        }
        // Three things make a start wrong: no point at all, a point with another grid id, or a
        // point with the right id that does not hang below that grid.
        const GridPoint* point = object->centerOnStart.get();
        if (!point || point->gridId != object->gridId ||
            !point->transform().IsChildOf(grid->second->transform())) {
            Fault(file,
                  "grid object " + placement.label + " at " +
                      Position(object->transform().position()) +
                      " does not start on a point of its grid '" + object->gridId + "'",
                  line);
            continue;
        }
        // emplace does not overwrite, so when the point is taken `at` still names the first object
        // and the message can give both.
        const auto [at, added] = taken.emplace(point, who);
        if (!added)
            Fault(file, "grid objects '" + at->second + "' and '" + who +
                            "' start on the same point '" + point->gameObject().name + "'");
    }
    engine::World::Get().Reset();
    return FaultCount() == faultsBefore;
}

// Compared before and after a step to tell whether that step added a fault.
std::size_t ContentCheck::FaultCount() const {
    return static_cast<std::size_t>(std::count_if(findings_.begin(), findings_.end(),
                                                  [](const Finding& f) { return f.fault; }));
}

// Runs the whole game headless from the boot scene at the given level and returns the run's JSON
// summary, or an object holding only "failed". Without autoplay it stops after kFramesToHomeScreen
// frames; with it, one level is to be won. `beforeQuit` may be empty.
nlohmann::json ContentCheck::Boot(int level, bool autoplay, const std::function<void()>& beforeQuit,
                                  std::uint64_t seed) {
    // Each run gets a store of its own that starts at the level.
    const std::filesystem::path store =
        std::filesystem::temp_directory_path() /
        ("moodgrid-contentcheck-" + std::to_string(::getpid()) + ".json");
    // The process id keeps checks running side by side apart. Removing the file first clears what
    // an earlier run under the same id may have left.
    std::filesystem::remove(store);
    engine::Preferences::Open(store);
    engine::Preferences::SetInt(GameConst::PREFS_CURRENT_LEVEL, level);
    // Closed before the run, which is handed the same file through options.prefs.
    engine::Preferences::Close();

    engine::World::Get().Reset();
    // Starts the run with an empty capture, so that earlier messages do not mix with its own.
    engine::Log::StartCapture();
    RunnerOptions options;
    options.headless = true;
    options.scene = kBootScene;
    options.prefs = store;
    options.seed = seed;
    options.summary = true;
    options.autoplay = autoplay;
    options.levels = autoplay ? 1 : 0;
    options.frames = autoplay ? RunnerOptions::autoplayFrames : kFramesToHomeScreen;
    HeadlessRunner runner;
    if (beforeQuit) runner.SetBeforeQuit(beforeQuit);
    std::ostringstream out, err;
    const int code = runner.Run(options, out, err);
    std::filesystem::remove(store);
    std::string last = out.str();
    // Keeps the last line only, skipping its closing newline. For "a\nb\n" the search starts at
    // index 2, finds the newline at 1 and leaves "b\n". A single line gives npos, which wraps to 0
    // and keeps everything. The size test stops size - 2 from wrapping.
    if (last.size() > 1) last = last.substr(last.rfind('\n', last.size() - 2) + 1);
    // With exceptions off, unreadable output gives a discarded value, which is no object and so
    // counts as a failed run below.
    nlohmann::json summary = nlohmann::json::parse(last, nullptr, false);
    if (code != 0 || !summary.is_object())
        return {{"failed", "the run ended with code " + std::to_string(code) + ": " + err.str()}};
    return summary;
}

// Boots the level twice: once to look at its start under the home screen, and once for the
// autoplayer to win it.
void ContentCheck::CheckPlay(int index, const std::string& name) {
    const std::string file = "Scenes/" + name + ".json";

    // As the player first sees it: the home screen over the level, before the first drag.
    bool read = false;
    // These are filled from inside the run. They hold plain values and copies, as the puzzle
    // exists only within the callback.
    bool wonAtStart = false;
    bool tie = false;
    std::vector<PuzzleSolver::Drag> winningDrags;
    std::vector<std::string> names;
    std::vector<std::string> framing;
    const nlohmann::json look = Boot(index, false, [&] {
        const LevelPuzzle puzzle = LevelPuzzle::FromWorld();
        // Stays false if the callback never ran or the level holds no character; both stop the
        // check below.
        read = !puzzle.characterItems().empty();
        wonAtStart = PuzzleSolver::WonAtStart(puzzle);
        // Each character is judged with everything still in its start position.
        for (std::size_t c = 0; c < puzzle.characterItems().size(); ++c)
            if (puzzle.Evaluate(puzzle.start(), static_cast<int>(c)) ==
                LevelPuzzle::Outcome::Uncertain)
                tie = true;
        winningDrags = PuzzleSolver::WinningDrags(puzzle, puzzle.start());
        // Kept in the puzzle's item order, so that a drag's `item` can be used as an index into
        // the names later.
        for (const auto& item : puzzle.items())
            names.push_back(item.name);
        framing = Framing::Check();
    });
    if (look.contains("failed")) {
        Fault(file, look["failed"].get<std::string>());
        return;
    }
    if (look["errors"] != 0)
        Fault(file,
              "booting into the level logs " + Count(look["errors"].get<std::size_t>(), "error"));
    // Comes before the other results are used, since they say nothing about a level without
    // characters.
    if (!read) {
        Fault(file, "booted into, the level shows no character to satisfy");
        return;
    }
    if (wonAtStart) Fault(file, "the level is won at its start");
    for (const std::string& fault : framing)
        Fault(file, fault);
    // Only a warning, because the level may still be won; the autoplayed run below decides that.
    if (tie)
        Warn(file,
             "a character's mood at the start hangs on a tie (equal priorities or a "
             "touch too close to call)");
    // The first two levels teach the drag; from the third on one drag must not be enough.
    if (index >= 2 && !winningDrags.empty())
        Fault(file, "one drag wins it: '" + names[winningDrags.front().item] + "' to point " +
                        std::to_string(winningDrags.front().point));

    // A fresh boot with its own preference store, so nothing of the first look carries over.
    const nlohmann::json played = Boot(index, true, {});
    if (played.contains("failed")) {
        Fault(file, played["failed"].get<std::string>());
        return;
    }
    // Boot asks the autoplayer for one level, so 1 is the full score. Logged errors are looked at
    // only after a win.
    if (played["levelsWon"] != 1)
        Fault(file, "the autoplayer does not win it (state " + played["state"].dump() + " after " +
                        played["frames"].dump() + " frames)");
    else if (played["errors"] != 0)
        Fault(file,
              "playing it to the win logs " + Count(played["errors"].get<std::size_t>(), "error"));
}
