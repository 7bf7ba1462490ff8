#include "tools/gridpoints/GridPointsWriter.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string_view>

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

// Where each value of a JSON text stands, so that a change can be written into the text
// and leave the rest of it as typed.
struct Span {
    std::size_t begin = 0, end = 0;                     // the value's text
    std::size_t keyBegin = 0;                           // a member's key
    std::vector<std::pair<std::string, Span>> members;  // an object's, in the text's order
    std::vector<Span> items;                            // an array's
};

class Scanner {
  public:
    explicit Scanner(const std::string& text) : text_(text) {}
    bool Value(Span& span) {
        Skip();
        if (at_ >= text_.size()) return false;
        span.begin = at_;
        const char c = text_[at_];
        if (c == '{' || c == '[') {
            const char close = c == '{' ? '}' : ']';
            at_++;
            Skip();
            if (at_ < text_.size() && text_[at_] == close) return Close(span);
            for (;;) {
                if (c == '{') {
                    Span key;
                    if (!String(key)) return false;
                    Skip();
                    if (at_ >= text_.size() || text_[at_++] != ':') return false;
                    Span value;
                    if (!Value(value)) return false;
                    const engine::Json name =
                        engine::Json::parse(text_.substr(key.begin, key.end - key.begin));
                    value.keyBegin = key.begin;
                    span.members.emplace_back(name.get<std::string>(), value);
                } else {
                    span.items.emplace_back();
                    if (!Value(span.items.back())) return false;
                }
                Skip();
                if (at_ >= text_.size()) return false;
                if (text_[at_] == close) return Close(span);
                if (text_[at_++] != ',') return false;
                Skip();
            }
        }
        if (c == '"') return String(span);
        while (at_ < text_.size() &&
               std::string_view(",]} \t\r\n/").find(text_[at_]) == std::string_view::npos)
            at_++;
        span.end = at_;
        return span.end > span.begin;
    }

  private:
    bool Close(Span& span) {
        span.end = ++at_;
        return true;
    }
    bool String(Span& span) {
        Skip();
        if (at_ >= text_.size() || text_[at_] != '"') return false;
        span.begin = at_++;
        while (at_ < text_.size() && text_[at_] != '"')
            at_ += text_[at_] == '\\' ? 2 : 1;
        if (at_ >= text_.size()) return false;
        span.end = ++at_;
        return true;
    }
    // Spaces and comments.
    void Skip() {
        for (;;) {
            while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_])))
                at_++;
            if (text_.compare(at_, 2, "//") == 0) {
                at_ = text_.find('\n', at_);
                if (at_ == std::string::npos) at_ = text_.size();
            } else if (text_.compare(at_, 2, "/*") == 0) {
                at_ = text_.find("*/", at_);
                at_ = at_ == std::string::npos ? text_.size() : at_ + 2;
            } else {
                return;
            }
        }
    }
    const std::string& text_;
    std::size_t at_ = 0;
};

// A value on one line in the files' own spacing: {"key": value, ...} and [a, b].
std::string Inline(const engine::Json& value) {
    std::string text;
    if (value.is_object()) {
        for (const auto& [key, item] : value.items())
            text += (text.empty() ? "" : ", ") + engine::Json(key).dump() + ": " + Inline(item);
        return "{" + text + "}";
    }
    if (value.is_array()) {
        for (const engine::Json& item : value)
            text += (text.empty() ? "" : ", ") + Inline(item);
        return "[" + text + "]";
    }
    return value.dump();
}

// The text changes (by where they start: how much they replace, and with what) that make
// `was` read as `wanted`. A new name or id goes after the template (or first), any other
// new key last. False where the change is not one this can write.
using Edits = std::map<std::size_t, std::pair<std::size_t, std::string>>;
bool Patch(const std::string& text, const Span& span, const engine::Json& was,
           const engine::Json& wanted, Edits& edits) {
    if (was == wanted) return true;
    if (was.is_object() && wanted.is_object() && !span.members.empty()) {
        for (const auto& [key, value] : was.items())
            if (!wanted.contains(key)) return false;
        for (const auto& [key, value] : wanted.items()) {
            const auto member = std::find_if(span.members.begin(), span.members.end(),
                                             [&](const auto& each) { return each.first == key; });
            if (member != span.members.end()) {
                if (!was.contains(key)) return false;  // the text reads otherwise than the document
                if (!Patch(text, member->second, was.at(key), value, edits)) return false;
                continue;
            }
            const std::string typed = engine::Json(key).dump() + ": " + Inline(value);
            // In an object of one member a line, a new last member takes a line of its own.
            const std::size_t lastKey = span.members.back().second.keyBegin;
            const std::size_t lineStart = text.rfind('\n', lastKey);
            const bool ownLines =
                text.find('\n', span.begin) < span.members.front().second.keyBegin;
            const std::string indent = text.substr(lineStart + 1, lastKey - lineStart - 1);
            const std::string after =
                ownLines && indent.find_first_not_of(" \t") == std::string::npos ? ",\n" + indent
                                                                                 : ", ";
            const auto templateMember =
                std::find_if(span.members.begin(), span.members.end(),
                             [](const auto& each) { return each.first == "template"; });
            const bool early = key == "id" || key == "name";
            if (early && templateMember == span.members.end())
                edits[span.begin + 1].second += typed + ", ";
            else
                edits[early ? templateMember->second.end : span.members.back().second.end].second +=
                    (early ? ", " : after) + typed;
        }
        return true;
    }
    if (was.is_array() && wanted.is_array() && was.size() == wanted.size() &&
        span.items.size() == was.size()) {
        for (std::size_t i = 0; i < was.size(); ++i)
            if (!Patch(text, span.items[i], was[i], wanted[i], edits)) return false;
        return true;
    }
    if (edits.contains(span.begin)) return false;
    edits[span.begin] = {span.end - span.begin, Inline(wanted)};
    return true;
}

// The file's text with the document's changes written into it; empty when they cannot be
// written so (then the file is written out whole).
std::string Patched(const std::string& text, const engine::Json& was, const engine::Json& wanted,
                    const std::string& name) {
    Span root;
    Scanner scanner(text);
    Edits edits;
    if (!scanner.Value(root) || !Patch(text, root, was, wanted, edits)) return {};
    std::string patched = text;
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit)
        patched.replace(edit->first, edit->second.first, edit->second.second);
    const engine::JsonDocument check = engine::JsonDocument::Parse(patched, name);
    return check.ok() && check.root() == wanted ? patched : std::string();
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
    if (objects.is_array() && objects.size() == roots.size())
        for (std::size_t i = 0; i < roots.size(); ++i)
            MapEntries(objects[i], *roots[i], entries);
    else
        result.errors.push_back("the scene does not load whole; mend its errors first");
    std::set<std::string> ids;
    CollectIds(result.document, ids);

    for (engine::SceneObject* root : roots)
        for (Grid* grid : root->GetComponentsInChildren<Grid>(true)) {
            std::vector<GridPoint*> saved;
            for (const auto& point : grid->gridPoints)
                saved.push_back(point.get());
            // The grid's own gathering names the points as the editor's first frame does.
            grid->GetChildrenPoints();
            const std::vector<GridPoint*> gathered = grid->points();
            const std::string name =
                "grid '" + grid->gridId + "' on '" + grid->gameObject().name + "'";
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
                    for (int n = 0; id.empty() || ids.contains(id); ++n)
                        id = grid->gridId + "_" + std::to_string(n);
                    ids.insert(id);
                    entry["id"] = id;
                }
                entry["name"] = point->gameObject().name;
                list.push_back("#" + entry["id"].get<std::string>());
            }
            (*fields)["gridPoints"] = list;
        }
    result.changed = result.document != document.root();
    world.Reset();
    return result;
}

std::optional<std::string> GridPointsWriter::Rewrite(const std::string& text,
                                                     const std::string& name,
                                                     std::vector<std::string>& errors) {
    const engine::JsonDocument document = engine::JsonDocument::Parse(text, name);
    if (!document.ok()) {
        errors.push_back(document.error());
        return std::nullopt;
    }
    Result result = Write(document);
    errors.insert(errors.end(), result.errors.begin(), result.errors.end());
    if (!result.errors.empty()) return std::nullopt;
    if (!result.changed) return text;
    std::string written = Patched(text, document.root(), result.document, name);
    if (!written.empty()) return written;
    // Written out whole, keeping the comment lines at the top that say what the level is.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line) && line.rfind("//", 0) == 0;)
        written += line + "\n";
    return written + result.document.dump(1) + "\n";
}

bool GridPointsWriter::WriteFile(const std::filesystem::path& file,
                                 std::vector<std::string>& errors) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::optional<std::string> written = Rewrite(text.str(), file.string(), errors);
    if (!written) return false;
    if (*written == text.str()) return true;
    const std::filesystem::path temporary = file.string() + ".tmp";
    {
        std::ofstream out(temporary);
        out << *written;
        if (!out) {
            errors.push_back("cannot write " + temporary.string());
            return false;
        }
    }
    std::filesystem::rename(temporary, file);
    return true;
}
