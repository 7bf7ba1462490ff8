#include "app/editor/LevelEditor.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

#include "app/runner/LevelList.h"
#include "app/runner/RunSession.h"
#include "app/runner/RunnerOptions.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/FileWatcher.h"
#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/BuildList.h"
#include "engine/data/DataContext.h"
#include "engine/data/Instantiate.h"
#include "engine/data/ObjectOrigin.h"
#include "engine/data/ReferenceNaming.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneSaver.h"
#include "engine/data/Templates.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scenes/EditMode.h"
#include "game/GameLogic/LevelGenerativeTools/LevelGenerator.h"
#include "game/Utils/ChildrenPrefixer.h"
#include "game/Utils/DragAndDrop/Grid.h"
#include "game/Utils/DragAndDrop/GridObject.h"
#include "game/Utils/DragAndDrop/GridPoint.h"

using com::bramvik::tools::GridSystem::Grid;
using com::bramvik::tools::GridSystem::GridObject;
using GridPointType = com::bramvik::tools::GridSystem::GridPoint;

namespace {

constexpr std::size_t kMaxSceneBytes = 64u << 20;

const engine::TypeInfo* InfoOf(const engine::Component& component) {
    const engine::TypeInfo* info = engine::TypeRegistry::Find(std::type_index(typeid(component)));
    return info && info->kind == engine::TypeKind::Component ? info : nullptr;
}

// The siblings an object stands among: its parent's children, or its scene's roots.
std::vector<engine::Transform*> SiblingsOf(const engine::SceneObject& object) {
    if (engine::Transform* parent = object.transform().parent()) return parent->children();
    return object.scene().roots();
}

void VisitTree(engine::SceneObject& object,
               const std::function<void(engine::SceneObject&)>& visit) {
    visit(object);
    for (engine::Transform* child : object.transform().children())
        VisitTree(child->gameObject(), visit);
}

// Copies what the file said of each placement in `original` onto the matching objects of
// its copy (the template, never the id: the copy is a new object of the file).
void CopyPlacements(const engine::SceneObject& original, const engine::SceneObject& copy) {
    if (const engine::ObjectOrigin* origin = engine::ObjectOrigin::Of(original);
        origin && !origin->templatePath.empty())
        engine::ObjectOrigin::SetTemplate(copy, origin->templatePath);
    const auto& theirs = original.transform().children();
    const auto& ours = copy.transform().children();
    for (std::size_t i = 0; i < theirs.size() && i < ours.size(); ++i)
        CopyPlacements(theirs[i]->gameObject(), ours[i]->gameObject());
}

// Whether a value of the registered type (or of `own`, unregistered) is a `wanted`, through
// the registered bases.
bool IsA(const engine::TypeInfo* info, std::type_index own, std::type_index wanted) {
    if (own == wanted) return true;
    if (!info) return false;
    for (const engine::TypeInfo::Base& base : info->bases)
        if (IsA(base.info, base.info->type, wanted)) return true;
    return false;
}

// The files under a folder with the extension, by path from it without the extension.
std::vector<std::string> FilesUnder(const std::filesystem::path& folder, const char* extension) {
    std::vector<std::string> found;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
        if (it->is_regular_file() && it->path().extension() == extension)
            found.push_back(
                std::filesystem::relative(it->path(), folder).replace_extension().generic_string());
    std::sort(found.begin(), found.end());
    return found;
}

bool IsInside(const engine::SceneObject& object, const engine::SceneObject& tree) {
    for (const engine::Transform* at = &object.transform(); at; at = at->parent())
        if (at == &tree.transform()) return true;
    return false;
}

}  // namespace

// A drag under way: the object's path and the scene's text from before its first move.
struct LevelEditor::Pending {
    std::string path;
    std::string label;
    std::string before;
    std::string selectedBefore;
};

LevelEditor::LevelEditor() = default;
LevelEditor::~LevelEditor() = default;

// --- The scene ---------------------------------------------------------------------------

bool LevelEditor::Open(const std::string& sceneName) {
    drag_.reset();
    history_.Clear();
    lastText_.reset();
    selectedPath_.clear();
    lastFault_.clear();
    sceneName_ = sceneName;
    fileText_.clear();
    if (!SceneFile().empty()) engine::SafeFile::Read(SceneFile(), kMaxSceneBytes, fileText_);
    if (SceneFile().empty() || !engine::EditMode::Open(sceneName)) {
        engine::Log::Error("Editor: the scene '{}' is not in the build list", sceneName);
        sceneName_.clear();
        return false;
    }
    watcher_ = std::make_unique<engine::FileWatcher>(SceneFile());
    RememberFilePoses();
    return true;
}

void LevelEditor::Close() {
    engine::EditMode::Close();
    drag_.reset();
    history_.Clear();
    lastText_.reset();
    sceneName_.clear();
    selectedPath_.clear();
    watcher_.reset();
}

// Searched by name on each call, so the editor keeps no pointer that could outlast the scene. Null
// when nothing is open or no loaded scene has the name.
engine::Scene* LevelEditor::scene() const {
    if (sceneName_.empty()) return nullptr;
    for (const auto& scene : engine::World::Get().scenes())
        if (scene->name() == sceneName_) return scene.get();
    return nullptr;
}

std::filesystem::path LevelEditor::SceneFile() const {
    return engine::Resources::Inside(engine::Resources::AssetsRoot() / "Scenes",
                                     sceneName_ + ".json");
}

void LevelEditor::Update() {
    if (!sceneName_.empty() && !playing()) engine::EditMode::Update();
}

// --- Steps -------------------------------------------------------------------------------

std::string LevelEditor::Refuse(std::string reason) {
    lastFault_ = std::move(reason);
    return lastFault_;
}

std::string LevelEditor::Text(std::string& fault) const {
    const engine::Scene* edited = scene();
    if (!edited) {
        fault = "no scene is open";
        return {};
    }
    engine::SceneSaver::Text text = engine::SceneSaver::Write(*edited, {});
    fault = text.fault;
    return text.text;
}

void LevelEditor::Load(const std::string& text) {
    engine::EditMode::Open(sceneName_,
                           engine::JsonDocument::Parse(text, "Scenes/" + sceneName_ + ".json"));
}

std::string LevelEditor::Commit(const std::string& label, const std::string& before,
                                const std::string& selectedBefore, bool reload) {
    std::string fault;
    const std::string after = Text(fault);
    if (!fault.empty()) {
        Load(before);
        selectedPath_ = selectedBefore;
        return Refuse(label + ": " + fault);
    }
    // The scene is made anew from the text it now has, as undo and redo will make it: what
    // the steps leave behind besides the text (a grid's edit-time gathering) cannot then
    // differ between doing a step and redoing it.
    if (reload) Load(after);
    // One step's text after is, most often, the next one's before: kept once.
    const auto kept =
        lastText_ && *lastText_ == before ? lastText_ : std::make_shared<const std::string>(before);
    lastText_ = std::make_shared<const std::string>(after);
    const std::string selectedAfter = selectedPath_;
    history_.Record({label,
                     [this, after = lastText_, selectedAfter] {
                         Load(*after);
                         selectedPath_ = selectedAfter;
                     },
                     [this, kept, selectedBefore] {
                         Load(*kept);
                         selectedPath_ = selectedBefore;
                     }});
    return {};
}

std::string LevelEditor::Step(const std::string& label,
                              const std::function<std::string()>& change) {
    lastFault_.clear();
    if (playing()) return Refuse("stop the play before editing");
    FinishDrag(false);  // the caller's objects must outlive it
    std::string fault;
    const std::string before = Text(fault);
    if (!fault.empty())
        return Refuse(label + ": the scene cannot be written as it stands: " + fault);
    const std::string selectedBefore = selectedPath_;
    fault = change();
    if (!fault.empty()) {
        Load(before);  // whatever the change had begun
        selectedPath_ = selectedBefore;
        return Refuse(label + ": " + fault);
    }
    return Commit(label, before, selectedBefore);
}

bool LevelEditor::Undo() {
    if (playing()) return false;
    EndDrag();
    return history_.Undo();
}

bool LevelEditor::Redo() {
    if (playing()) return false;
    EndDrag();
    return history_.Redo();
}

// --- Selection ---------------------------------------------------------------------------

void LevelEditor::Select(const engine::SceneObject* object) {
    selectedPath_ = object ? PathOf(*object) : std::string();
}

engine::SceneObject* LevelEditor::selected() const {
    return selectedPath_.empty() ? nullptr : Find(selectedPath_);
}

std::string LevelEditor::PathOf(const engine::SceneObject& object) const {
    std::string path;
    for (const engine::SceneObject* at = &object; at;
         at = at->transform().parent() ? &at->transform().parent()->gameObject() : nullptr) {
        int before = 0;
        for (engine::Transform* sibling : SiblingsOf(*at)) {
            if (&sibling->gameObject() == at) break;
            if (sibling->gameObject().name == at->name) before++;
        }
        std::string segment = at->name;
        if (before > 0) segment += "[" + std::to_string(before) + "]";
        path = path.empty() ? segment : segment + "/" + path;
    }
    return path;
}

engine::SceneObject* LevelEditor::Find(std::string_view path) const {
    const engine::Scene* edited = scene();
    if (!edited || path.empty()) return nullptr;
    std::vector<engine::Transform*> level = edited->roots();
    engine::SceneObject* found = nullptr;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        std::string_view name = segment;
        int index = 0;
        bool exact = false;
        for (engine::Transform* t : level)
            exact = exact || t->gameObject().name == segment;
        if (!exact && segment.ends_with(']')) {
            const std::size_t open = segment.rfind('[');
            if (open != std::string_view::npos) {
                const std::string_view digits = segment.substr(open + 1, segment.size() - open - 2);
                int parsed = 0;
                auto [end, error] =
                    std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
                if (error == std::errc() && end == digits.data() + digits.size() &&
                    !digits.empty()) {
                    name = segment.substr(0, open);
                    index = parsed;
                }
            }
        }
        found = nullptr;
        for (engine::Transform* t : level)
            if (t->gameObject().name == name && index-- == 0) {
                found = &t->gameObject();
                break;
            }
        if (!found) return nullptr;
        level = found->transform().children();
    }
    return found;
}

std::vector<engine::SceneObject*> LevelEditor::Objects() const {
    std::vector<engine::SceneObject*> all;
    if (const engine::Scene* edited = scene())
        for (engine::Transform* root : edited->roots())
            VisitTree(root->gameObject(),
                      [&](engine::SceneObject& object) { all.push_back(&object); });
    return all;
}

// --- Component edits ---------------------------------------------------------------------

bool LevelEditor::Edit(engine::Component& component, const std::string& label,
                       const std::function<void(engine::Component&)>& change) {
    if (!InfoOf(component)) {
        Refuse(label + ": the " + component.TypeName() + " is not a registered component type");
        return false;
    }
    return Step(label,
                [&] {
                    change(component);
                    return std::string();
                })
        .empty();
}

std::vector<const engine::FieldInfo*> LevelEditor::FieldsOf(const engine::Component& component) {
    std::vector<const engine::FieldInfo*> fields;
    if (const engine::TypeInfo* info = InfoOf(component))
        info->ForEachField(
            static_cast<const void*>(nullptr),
            [&](const engine::FieldInfo& field, const void*) { fields.push_back(&field); });
    return fields;
}

std::string LevelEditor::ReferencePath(const engine::Object* object) const {
    if (!object) return {};
    if (const auto* component = dynamic_cast<const engine::Component*>(object)) {
        // "Chef:SoundOnHook[2]": the third of its type on the object, so that a reference
        // read back names this very component.
        const engine::SceneObject& holder = component->gameObject();
        const engine::TypeInfo* info =
            engine::TypeRegistry::Find(std::type_index(typeid(*component)));
        const std::string type = info ? info->name : component->TypeName();
        int before = 0;
        for (const auto& other : holder.components()) {
            if (other.get() == component) break;
            const engine::Component& sibling = *other;
            if (typeid(sibling) == typeid(*component)) before++;
        }
        return PathOf(holder) + ":" + type + (before > 0 ? "[" + std::to_string(before) + "]" : "");
    }
    if (const auto* sceneObject = dynamic_cast<const engine::SceneObject*>(object))
        return PathOf(*sceneObject);
    return {};
}

engine::Json LevelEditor::GetField(const engine::Component& component,
                                   std::string_view field) const {
    const engine::TypeInfo* info = InfoOf(component);
    if (!info) return nullptr;
    void* owner = nullptr;
    const engine::FieldInfo* found = info->FindField(
        field, info->fromComponent(const_cast<engine::Component&>(component)), owner);
    if (!found) return nullptr;
    engine::ReferenceNaming naming(
        [this](const engine::Object* object) { return ReferencePath(object); });
    return found->write(owner);
}

std::string LevelEditor::SetField(engine::Component& component, std::string_view field,
                                  const engine::Json& value) {
    lastFault_.clear();
    const engine::TypeInfo* info = InfoOf(component);
    if (!info) return Refuse("the " + component.TypeName() + " is not a registered component type");
    void* liveOwner = nullptr;
    const engine::FieldInfo* found =
        info->FindField(field, info->fromComponent(component), liveOwner);
    if (!found) return Refuse(fmt::format("the {} has no field '{}'", info->name, field));
    // Read into a scratch copy first: a value the field cannot take changes nothing.
    std::shared_ptr<engine::Component> scratch = info->createComponent();
    engine::TypeRegistry::CopyFields(*info, info->fromComponent(component),
                                     info->fromComponent(*scratch), {});
    void* scratchOwner = nullptr;
    info->FindField(field, info->fromComponent(*scratch), scratchOwner);
    static constexpr std::string_view kSource = "inspector";
    const engine::JsonDocument document = engine::JsonDocument::Parse(
        engine::Json{{std::string(field), value}}.dump(), std::string(kSource));
    engine::DataContext::Collector collector(false);
    {
        engine::DataContext context(document);
        for (engine::SceneObject* object : Objects()) {
            context.AddId(PathOf(*object), *object);
            for (const auto& each : object->components())
                context.AddId(ReferencePath(each.get()), *each);
        }
        {
            engine::DataContext::Scope scope(context, std::string(field), std::string(field));
            found->read(scratchOwner, value, context);
        }
        context.ResolveReferences();
    }
    if (!collector.lines().empty()) {
        // "inspector:1: count: expected a whole number" -> "count: expected a whole number"
        std::string line = collector.lines().front();
        if (line.starts_with(kSource)) {
            const std::size_t text = line.find(": ");
            if (text != std::string::npos) line = line.substr(text + 2);
        }
        return Refuse(line);
    }
    const std::string label = fmt::format("{} of {}", field, component.gameObject().name);
    const engine::Ref<engine::Component> target = &component;
    return Step(label, [&] {
        engine::Component* live = target.get();
        if (!live) return std::string("the component is gone");
        found->copy(scratchOwner, liveOwner, {});
        return std::string();
    });
}

std::vector<engine::Json> LevelEditor::Candidates(const engine::FieldType& type) const {
    std::vector<engine::Json> values;
    switch (type.kind) {
        case engine::FieldKind::Enum:
            if (const engine::EnumInfo* names = type.enumInfo())
                for (const auto& [name, value] : names->values)
                    values.emplace_back(name);
            break;
        case engine::FieldKind::Reference:
            for (engine::SceneObject* object : Objects()) {
                bool holds = type.type == typeid(engine::SceneObject) ||
                             type.type == typeid(engine::Object) ||
                             type.type == typeid(engine::Transform);
                for (const auto& held : object->components()) {
                    const engine::Component& part = *held;
                    const std::type_index kind(typeid(part));
                    holds = holds || IsA(engine::TypeRegistry::Find(kind), kind, type.type);
                }
                if (holds) values.emplace_back("#" + PathOf(*object));
            }
            break;
        case engine::FieldKind::Asset:
            values = AssetCandidates(type);
            break;
        case engine::FieldKind::Sound:
            values = SoundCandidates();
            break;
        default:
            break;
    }
    return values;
}

// --- Moving ------------------------------------------------------------------------------

bool LevelEditor::Move(engine::SceneObject& object, glm::vec3 localPosition) {
    lastFault_.clear();
    if (playing()) {
        Refuse("stop the play before editing");
        return false;
    }
    const std::string path = PathOf(object);
    if (drag_ && drag_->path == path) {
        object.transform().SetLocalPosition(localPosition);
        return true;
    }
    FinishDrag(false);
    const std::string label = "Move " + object.name;
    std::string fault;
    std::string before = Text(fault);
    if (!fault.empty()) {
        Refuse(label + ": the scene cannot be written as it stands: " + fault);
        return false;
    }
    // A move the file cannot say (a template's own child) is refused at the first one.
    const glm::vec3 from = object.transform().localPosition();
    object.transform().SetLocalPosition(localPosition);
    Text(fault);
    if (!fault.empty()) {
        object.transform().SetLocalPosition(from);
        Refuse(label + ": " + fault);
        return false;
    }
    drag_ = std::make_unique<Pending>(Pending{path, label, std::move(before), selectedPath_});
    return true;
}

void LevelEditor::EndDrag() {
    FinishDrag(true);
}

void LevelEditor::FinishDrag(bool reload) {
    if (!drag_) return;
    const std::unique_ptr<Pending> drag = std::move(drag_);
    Commit(drag->label, drag->before, drag->selectedBefore, reload);
}

LevelEditor::GridPoint* LevelEditor::PointNear(glm::vec3 worldPosition,
                                               const engine::SceneObject* object) const {
    std::string gridId;
    bool anyGrid = true;
    if (object)
        if (const GridObject* dragged = object->GetComponent<GridObject>()) {
            gridId = dragged->gridId;
            anyGrid = false;
        }
    GridPoint* nearest = nullptr;
    float best = 0;
    for (engine::SceneObject* candidate : Objects()) {
        GridPointType* point = candidate->GetComponent<GridPointType>();
        if (!point || !candidate->activeInHierarchy()) continue;
        if (!anyGrid && point->gridId != gridId) continue;
        const Grid* grid = nullptr;
        for (engine::Transform* at = candidate->transform().parent(); at && !grid;
             at = at->parent())
            grid = at->gameObject().GetComponent<Grid>();
        const float range = grid ? grid->minimumRangeToPoint : 0.0f;
        glm::vec3 offset = point->point() - worldPosition;
        offset.y = 0;  // on the floor plane
        const float distance = glm::length(offset);
        if (distance < range && (!nearest || distance < best)) {
            nearest = point;
            best = distance;
        }
    }
    return nearest;
}

std::string LevelEditor::SnapToPoint(engine::SceneObject& object, GridPoint& point) {
    lastFault_.clear();
    if (playing()) return Refuse("stop the play before editing");
    GridObject* gridObject = object.GetComponent<GridObject>();
    if (!gridObject) return Refuse("'" + object.name + "' has no GridObject to give a start point");
    const std::string path = PathOf(object);
    const std::string label = "Snap " + object.name + " to " + point.gameObject().name;
    std::string before;
    std::string selectedBefore = selectedPath_;
    if (drag_ && drag_->path == path) {
        before = std::move(drag_->before);  // one step with the drag that brought it here
        selectedBefore = drag_->selectedBefore;
        drag_.reset();
    } else {
        FinishDrag(false);
        std::string fault;
        before = Text(fault);
        if (!fault.empty())
            return Refuse(label + ": the scene cannot be written as it stands: " + fault);
    }
    engine::Transform& t = object.transform();
    const glm::vec3 target = point.point();
    t.SetLocalPosition(t.parent() ? glm::vec3(glm::inverse(t.parent()->localToWorldMatrix()) *
                                              glm::vec4(target, 1))
                                  : target);
    t.SetRotation(point.rotation());
    gridObject->centerOnStart = &point;
    return Commit(label, before, selectedBefore);
}

// --- Hierarchy ---------------------------------------------------------------------------

std::string LevelEditor::Rename(engine::SceneObject& object, const std::string& name) {
    if (name.empty()) return Refuse("a name cannot be empty");
    const bool wasSelected = selected() == &object;
    const std::string fault = Step("Rename " + object.name, [&] {
        object.name = name;
        if (wasSelected) Select(&object);
        return std::string();
    });
    return fault;
}

std::string LevelEditor::Reparent(engine::SceneObject& object, engine::SceneObject* newParent,
                                  int index) {
    if (newParent && IsInside(*newParent, object))
        return Refuse("'" + object.name + "' cannot go under itself or its own child");
    const bool wasSelected = selected() == &object;
    const std::string fault = Step("Reparent " + object.name, [&] {
        object.transform().SetParent(newParent ? &newParent->transform() : nullptr, true);
        if (index >= 0) object.transform().SetSiblingIndex(index);
        if (wasSelected) Select(&object);
        return std::string();
    });
    return fault;
}

std::string LevelEditor::SetActive(engine::SceneObject& object, bool active) {
    return Step((active ? "Activate " : "Deactivate ") + object.name, [&] {
        object.SetActive(active);
        return std::string();
    });
}

std::string LevelEditor::Duplicate(engine::SceneObject& object) {
    return Step("Duplicate " + object.name, [&] {
        engine::SceneObject& copy =
            engine::Instantiate(object, object.transform().parent(), &object.scene());
        CopyPlacements(object, copy);
        copy.transform().SetSiblingIndex(object.transform().GetSiblingIndex() + 1);
        Select(&copy);
        return std::string();
    });
}

std::string LevelEditor::Delete(engine::SceneObject& object) {
    return Step("Delete " + object.name, [&] {
        if (selected() && IsInside(*selected(), object)) Select(nullptr);
        // A grid's saved list loses the deleted points rather than keep empty entries.
        for (engine::SceneObject* each : Objects())
            if (Grid* grid = each->GetComponent<Grid>())
                std::erase_if(grid->gridPoints, [&](const engine::Ref<GridPointType>& point) {
                    return point && IsInside(point->gameObject(), object);
                });
        engine::World::Get().DestroyImmediate(object);
        return std::string();
    });
}

std::string LevelEditor::AddFromTemplate(const std::string& templatePath,
                                         engine::SceneObject* parent) {
    return Step("Add " + templatePath, [&] {
        engine::SceneObject* added =
            engine::Instantiate(templatePath, parent ? &parent->transform() : nullptr, scene());
        if (!added) return "no template '" + templatePath + "'";
        engine::ObjectOrigin::SetTemplate(*added, templatePath);
        Select(added);
        return std::string();
    });
}

std::vector<std::string> LevelEditor::Templates() {
    return FilesUnder(engine::Resources::AssetsRoot() / "Templates", ".json");
}

std::vector<engine::Json> LevelEditor::AssetCandidates(const engine::FieldType& type) const {
    std::vector<engine::Json> values;
    const std::filesystem::path folder = engine::Resources::AssetsRoot() / "Resources";
    for (const std::string& path : FilesUnder(folder, ".json")) {
        const engine::JsonDocument document =
            engine::JsonDocument::Load(folder / (path + ".json"), path);
        const engine::Json& root = document.root();
        if (!document.ok() || !root.is_object() || !root.contains("type") ||
            !root["type"].is_string())
            continue;
        const engine::TypeInfo* info = engine::TypeRegistry::Find(root["type"].get<std::string>());
        if (info && info->kind == engine::TypeKind::Asset && IsA(info, info->type, type.type))
            values.emplace_back(path);
    }
    return values;
}

std::vector<engine::Json> LevelEditor::SoundCandidates() {
    std::vector<engine::Json> values;
    for (const std::string& path :
         FilesUnder(engine::Resources::AssetsRoot() / "Sounds", engine::AudioClip::kExtension))
        values.emplace_back(path);
    return values;
}

// --- Designer operations -----------------------------------------------------------------

std::vector<std::string> LevelEditor::Operations(const engine::Component& component) {
    if (dynamic_cast<const Grid*>(&component)) return {"AddNewPoint", "AddNewPointFromTemplate"};
    if (dynamic_cast<const GridPointType*>(&component)) return {"RemovePoint"};
    if (dynamic_cast<const LevelGenerator*>(&component)) return {"GenerateStart"};
    if (dynamic_cast<const ChildrenPrefixer*>(&component)) return {"AddPrefix", "RemovePrefix"};
    return {};
}

std::string LevelEditor::RunOperation(engine::Component& component, const std::string& operation) {
    const std::vector<std::string> offered = Operations(component);
    if (std::find(offered.begin(), offered.end(), operation) == offered.end())
        return Refuse("the " + component.TypeName() + " offers no operation '" + operation + "'");
    const std::size_t errors = engine::Log::Count(engine::LogLevel::Error);
    return Step(operation + " on " + component.gameObject().name, [&]() -> std::string {
        if (auto* grid = dynamic_cast<Grid*>(&component)) {
            std::set<const engine::SceneObject*> had;
            for (engine::Transform* child : grid->transform().children())
                had.insert(&child->gameObject());
            if (operation == "AddNewPoint")
                grid->AddNewPoint();
            else
                grid->AddNewPointFromTemplate();
            if (engine::Log::Count(engine::LogLevel::Error) != errors)
                return "the grid could not add a point (see the log)";
            // A point copied from the template is saved as a placement of it.
            if (operation == "AddNewPointFromTemplate")
                for (engine::Transform* child : grid->transform().children())
                    if (!had.contains(&child->gameObject()))
                        engine::ObjectOrigin::SetTemplate(child->gameObject(),
                                                          grid->pointCenterTemplate);
        } else if (auto* point = dynamic_cast<GridPointType*>(&component)) {
            Grid* grid = nullptr;
            for (engine::Transform* at = point->transform().parent(); at && !grid;
                 at = at->parent())
                grid = at->gameObject().GetComponent<Grid>();
            if (!grid) return "the point stands under no grid";
            if (selected() && IsInside(*selected(), point->gameObject())) Select(nullptr);
            grid->RemovePoint(point);
        } else if (auto* generator = dynamic_cast<LevelGenerator*>(&component)) {
            generator->GenerateStart();
        } else if (auto* prefixer = dynamic_cast<ChildrenPrefixer*>(&component)) {
            if (operation == "AddPrefix")
                prefixer->AddPrefix();
            else
                prefixer->RemovePrefix();
        }
        return {};
    });
}

// --- Play --------------------------------------------------------------------------------

void LevelEditor::Play() {
    EndDrag();
    // A level cannot run alone: it plays inside its game scene, as the loader leaves it.
    std::string host;
    if (RunSession::IsLevel(sceneName_)) {
        host = LevelList::Read(RunnerOptions::bootScene).gameScene();
        if (!engine::BuildList::Contains(host) || host == sceneName_) host.clear();
    }
    engine::EditMode::Play(host);
}

void LevelEditor::Stop() {
    engine::EditMode::Stop();
}

bool LevelEditor::playing() const {
    return engine::EditMode::playing();
}

// --- Files -------------------------------------------------------------------------------

void LevelEditor::RememberFilePoses() {
    filePoses_.clear();
    for (engine::SceneObject* object : Objects())
        if (object->GetComponent<GridObject>())
            filePoses_[PathOf(*object)] = {object->transform().localPosition(),
                                           object->transform().localRotation()};
}

std::string LevelEditor::Save(const std::filesystem::path& file) {
    lastFault_.clear();
    if (playing()) return Refuse("stop the play before saving");
    EndDrag();
    const engine::Scene* edited = scene();
    if (!edited) return Refuse("no scene is open");
    // A character or object on its start point is put there when the level starts, so it
    // is written with the pose its file gave it: a drag onto another point changes only
    // its start point.
    struct Held {
        engine::SceneObject* object;
        glm::vec3 position;
        glm::quat rotation;
    };
    std::vector<Held> held;
    for (engine::SceneObject* object : Objects()) {
        const GridObject* gridObject = object->GetComponent<GridObject>();
        const auto pose = filePoses_.find(PathOf(*object));
        if (!gridObject || !gridObject->centerOnStart || pose == filePoses_.end()) continue;
        if (glm::length(object->transform().position() - gridObject->centerOnStart->point()) >
            1e-4f)
            continue;
        engine::Transform& t = object->transform();
        held.push_back({object, t.localPosition(), t.localRotation()});
        t.SetLocalPosition(pose->second.position);
        t.SetLocalRotation(pose->second.rotation);
    }
    const std::filesystem::path target = file.empty() ? SceneFile() : file;
    const std::string fault = engine::SceneSaver::Save(
        *edited, target, engine::SceneSaver::LeadingComment(fileText_), fileText_);
    for (const Held& each : held) {
        each.object->transform().SetLocalPosition(each.position);
        each.object->transform().SetLocalRotation(each.rotation);
    }
    if (!fault.empty()) return Refuse(fault);
    history_.MarkSaved();
    std::error_code error;
    if (file.empty() || std::filesystem::equivalent(target, SceneFile(), error)) {
        engine::SafeFile::Read(SceneFile(), kMaxSceneBytes, fileText_);
        if (watcher_) watcher_->Rebase();
    }
    return {};
}

bool LevelEditor::FileChangedOnDisk(double elapsedSeconds) {
    return watcher_ && !playing() && watcher_->Poll(elapsedSeconds);
}

std::string LevelEditor::ReloadFromDisk() {
    lastFault_.clear();
    if (playing()) return Refuse("stop the play before reloading");
    const std::string name = "Scenes/" + sceneName_ + ".json";
    const std::string fault = engine::SceneSaver::CheckLoads(SceneFile(), name);
    if (!fault.empty()) return Refuse(fault);
    std::string text;
    if (engine::SafeFile::Read(SceneFile(), kMaxSceneBytes, text).status !=
        engine::SafeFile::Status::Read)
        return Refuse(name + ": the file cannot be read");
    const std::string refused = Step("Reload " + sceneName_ + " from disk", [&] {
        fileText_ = text;
        Load(text);
        RememberFilePoses();
        return std::string();
    });
    // The scene is now what the file says: nothing left to save (undoing the reload is).
    if (refused.empty()) history_.MarkSaved();
    return refused;
}
