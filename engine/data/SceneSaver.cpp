#include "engine/data/SceneSaver.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/JsonDocument.h"
#include "engine/data/ObjectOrigin.h"
#include "engine/data/ReferenceNaming.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/Templates.h"
#include "engine/data/TypeRegistry.h"

namespace engine {
namespace {

using Ordered = nlohmann::ordered_json;

// Rebuilds a value in the type that keeps insertion order, since the entries rely on keys staying
// in the order they were added. Containers are copied item by item; a leaf crosses between the two
// types as its own JSON text.
Ordered ToOrdered(const Json& value) {
    if (value.is_object()) {
        Ordered object = Ordered::object();
        for (const auto& [key, item] : value.items())
            object[key] = ToOrdered(item);
        return object;
    }
    if (value.is_array()) {
        Ordered array = Ordered::array();
        for (const Json& item : value)
            array.push_back(ToOrdered(item));
        return array;
    }
    return Ordered::parse(value.dump());
}

// Numbers as a designer writes them: a float field's 0.22 as "0.22", not as the double
// nearest to the float nearest to 0.22.
std::string NumberText(const Ordered& value) {
    // Integers and other non-float values keep the library's own text.
    if (!value.is_number_float()) return value.dump();
    const double number = value.get<double>();
    char buffer[64];
    const float single = static_cast<float>(number);
    // A double that survives the trip through float came from a float field, or loses nothing by
    // being treated as one, so the shortest float text is enough: 0.22f is held as 0.2199999988
    // and comes out as "0.22". Other doubles get the shortest text that reads back exactly. A
    // whole number such as 5.0 comes out as "5".
    const auto end = static_cast<double>(single) == number
                         ? std::to_chars(buffer, buffer + sizeof buffer, single).ptr
                         : std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
    return std::string(buffer, end);
}

// A number kept as the file typed it, where a parsed value would lose how ("3.0" reads back
// as 3): carried through to the text as a string that starts with this mark.
constexpr std::string_view kTypedNumber = "\x1f#typed ";

std::string Inline(const Ordered& value) {
    if (value.is_object()) {
        std::string text = "{";
        bool first = true;
        for (const auto& [key, item] : value.items()) {
            text += (first ? "" : ", ") + Ordered(key).dump() + ": " + Inline(item);
            first = false;
        }
        return text + "}";
    }
    if (value.is_array()) {
        std::string text = "[";
        for (std::size_t i = 0; i < value.size(); ++i)
            text += (i ? ", " : "") + Inline(value[i]);
        return text + "]";
    }
    if (value.is_string() && value.get_ref<const std::string&>().starts_with(kTypedNumber))
        return value.get<std::string>().substr(kTypedNumber.size());
    return value.is_number() ? NumberText(value) : value.dump();
}

// One object a line, with its components one a line and its children below it.
std::string Block(const Ordered& entry, const std::string& indent) {
    // An entry with neither list fits on one line; this also ends the recursion through children.
    if (!entry.contains("components") && !entry.contains("children")) return indent + Inline(entry);
    std::string text = indent + "{";
    bool first = true;
    for (const auto& [key, item] : entry.items()) {
        if (key == "components" || key == "children") continue;
        text += (first ? "" : ", ") + Ordered(key).dump() + ": " + Inline(item);
        first = false;
    }
    // The two lists come after the plain keys wherever they stand in the entry. Components stay
    // inline while children recurse four spaces deeper: a root at indent 4 has its "children" key
    // at 6 and each child at 8.
    for (const char* list : {"components", "children"}) {
        if (!entry.contains(list)) continue;
        text += std::string(first ? "\n" : ",\n") + indent + "  \"" + list + "\": [\n";
        first = false;
        const Ordered& items = entry[list];
        for (std::size_t i = 0; i < items.size(); ++i)
            text += (list == std::string("children") ? Block(items[i], indent + "    ")
                                                     : indent + "    " + Inline(items[i])) +
                    (i + 1 < items.size() ? ",\n" : "\n");
        text += indent + "  ]";
    }
    return text + "\n" + indent + "}";
}

// Compares each axis with an absolute tolerance, so a position off by 0.0000005 counts as
// unchanged and is not written.
bool Same(glm::vec3 a, glm::vec3 b) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(1e-6f)));
}

// A quaternion and its negation are the same turn, with dot products of 1 and -1, so the sign is
// dropped before comparing with 1. Both must be of unit length for this to hold.
bool Same(glm::quat a, glm::quat b) {
    return std::abs(std::abs(glm::dot(a, b)) - 1.0f) < 1e-7f;
}

Json WriteVec3(glm::vec3 value) {
    return FieldTraits<glm::vec3>::Write(value);
}

// Looks up the component's dynamic type, not the static one. The result is null for an
// unregistered type, and callers check that before they use it or call Fields.
const TypeInfo* InfoOf(const Component& component) {
    return TypeRegistry::Find(std::type_index(typeid(component)));
}

// The components of an object that a file lists (the transform is the object's own).
std::vector<const Component*> Listed(const SceneObject& object) {
    std::vector<const Component*> listed;
    for (const auto& component : object.components())
        if (!dynamic_cast<const Transform*>(component.get())) listed.push_back(component.get());
    return listed;
}

// Writes one scene: first how its objects map onto their templates, then the entries.
class Writer {
  public:
    using Twins = std::unordered_map<const Object*, const Object*>;

    // Keeps a reference only, so the scene must outlive the writer and stay unchanged while Run
    // works.
    explicit Writer(const Scene& scene) : scene_(scene) {}

    // The roots' entries as the last Run wrote them.
    const std::vector<Ordered>& entries() const { return written_; }

    SceneSaver::Text Run(const std::string& leadingComment) {
        for (Transform* root : scene_.roots())
            Classify(root->gameObject());
        if (!fault_.empty()) return {{}, fault_};
        ReferenceNaming naming([this](const Object* object) { return Address(object); });
        // Twice: the first pass finds which objects need a new id, the second writes them.
        for (int pass = 0; pass < 2; ++pass) {
            text_.clear();
            written_.clear();
            std::string body;
            for (std::size_t i = 0; i < scene_.roots().size(); ++i) {
                written_.push_back(Entry(scene_.roots()[i]->gameObject()));
                body +=
                    Block(written_.back(), "    ") + (i + 1 < scene_.roots().size() ? ",\n" : "\n");
            }
            text_ = "{\n  \"objects\": [\n" + body + "  ]\n}\n";
        }
        if (!fault_.empty()) return {{}, fault_};
        std::string comment = leadingComment;
        if (!comment.empty() && comment.back() != '\n') comment += '\n';
        return {comment + text_, {}};
    }

  private:
    // Keeps the first fault and lets the walk go on; Run then returns that fault with no text.
    void Fault(const std::string& text) {
        if (fault_.empty()) fault_ = text;
    }

    // Marks the object as having an entry of its own and goes down the tree. At a placement it
    // hands over to Match, which calls back here only for children added to the placement's root.
    void Classify(const SceneObject& object) {
        entries_.insert(&object);
        Remember(object);
        const ObjectOrigin* origin = ObjectOrigin::Of(object);
        if (origin && !origin->templatePath.empty()) {
            const SceneObject* original = Templates::Get(origin->templatePath);
            if (!original) {
                Fault(fmt::format("'{}': no template '{}'", object.name, origin->templatePath));
                return;
            }
            placements_[&object] = original;
            Match(object, *original, true, object.name, twins_[&object]);
            return;
        }
        for (Transform* child : object.transform().children())
            Classify(child->gameObject());
    }

    // Records ids that came from the file, for the object and its listed components. This has to
    // be finished before NewId runs, or a new id could equal one that a later object already has.
    void Remember(const SceneObject& object) {
        auto keep = [this](const Object& kept) {
            if (const ObjectOrigin* origin = ObjectOrigin::Of(kept);
                origin && !origin->id.empty()) {
                ids_[&kept] = origin->id;
                used_.insert(origin->id);
            }
        };
        keep(object);
        for (const Component* component : Listed(object))
            keep(*component);
    }

    // Pairs an object of a placement with the template's, down the tree.
    void Match(const SceneObject& copy, const SceneObject& original, bool root,
               const std::string& path, Twins& twins) {
        twins[&original] = &copy;
        twinOf_[&copy] = &original;
        if (!root) {
            Remember(copy);
            const Transform& a = copy.transform();
            const Transform& b = original.transform();
            if (!Same(a.localPosition(), b.localPosition()) ||
                !Same(a.localRotation(), b.localRotation()) ||
                !Same(a.localScale(), b.localScale()) ||
                copy.activeSelf() != original.activeSelf() || copy.tag != original.tag ||
                copy.layer() != original.layer())
                Fault(
                    fmt::format("'{}' is a template's child and can change only through its "
                                "components, not its transform, activity, tag or layer",
                                path));
        }
        const std::vector<const Component*> ours = Listed(copy);
        const std::vector<const Component*> theirs = Listed(original);
        std::vector<bool> taken(ours.size(), false);
        for (const Component* component : theirs) {
            bool found = false;
            for (std::size_t i = 0; i < ours.size() && !found; ++i)
                if (!taken[i] && typeid(*ours[i]) == typeid(*component)) {
                    taken[i] = found = true;
                    twins[component] = ours[i];
                    twinOf_[ours[i]] = component;
                }
            if (!found)
                Fault(fmt::format("'{}': the template's {} was removed", path,
                                  component->TypeName()));
        }
        for (std::size_t i = 0; i < ours.size(); ++i)
            if (!taken[i]) {
                if (root)
                    added_[&copy].push_back(ours[i]);
                else
                    Fault(fmt::format("'{}' is a template's child: a {} cannot be added to it",
                                      path, ours[i]->TypeName()));
            }
        std::vector<Transform*> children = copy.transform().children();
        std::vector<bool> matched(children.size(), false);
        for (Transform* theirChild : original.transform().children()) {
            bool found = false;
            for (std::size_t i = 0; i < children.size() && !found; ++i)
                if (!matched[i] &&
                    children[i]->gameObject().name == theirChild->gameObject().name) {
                    matched[i] = found = true;
                    Match(children[i]->gameObject(), theirChild->gameObject(), false,
                          path + "/" + theirChild->gameObject().name, twins);
                }
            if (!found)
                Fault(fmt::format("'{}/{}' of the template was removed or renamed", path,
                                  theirChild->gameObject().name));
        }
        for (std::size_t i = 0; i < children.size(); ++i)
            if (!matched[i]) {
                if (root) {
                    extraChildren_[&copy].push_back(&children[i]->gameObject());
                    Classify(children[i]->gameObject());
                } else {
                    Fault(fmt::format("'{}' is a template's child: '{}' cannot be added under it",
                                      path, children[i]->gameObject().name));
                }
            }
    }

    // Makes camel case from the letters and digits, treating everything else as a word break, then
    // adds a number from 2 upwards until the id is free: a second "Chef" becomes "chef2", a third
    // "chef3". A name with no usable character gives "object".
    std::string NewId(const std::string& name) {
        // "New marker" -> "newMarker".
        std::string base;
        bool wordStart = false;
        for (char c : name) {
            // The cast matters: a byte of non-ASCII text can be a negative char, which isalnum
            // must not be given.
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                wordStart = !base.empty();
                continue;
            }
            base += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            wordStart = false;
        }
        if (base.empty()) base = "object";
        base[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(base[0])));
        std::string id = base;
        for (int n = 2; used_.contains(id); ++n)
            id = base + std::to_string(n);
        used_.insert(id);
        return id;
    }

    // Returns the known id or makes one and stores it, so that further references and the second
    // pass get the same one. Calling this outside a comparison is what makes an id appear in the
    // file.
    std::string IdOf(const Object& object, const std::string& name) {
        auto found = ids_.find(&object);
        if (found != ids_.end()) return found->second;
        // Comparing only: the same object gives the same text, and no id is made for it.
        if (comparing_) return fmt::format("@{}", static_cast<const void*>(&object));
        return ids_[&object] = NewId(name);
    }

    // "#" is the caller's: the id of the entry the object is written in, and the path of
    // names from there down into a placement.
    std::string Address(const Object* object) {
        // A null reference has an empty address, and no fault.
        if (!object) return {};
        if (const auto* transform = dynamic_cast<const Transform*>(object))
            object = &transform->gameObject();  // a transform is named by its object
        // While a placement is compared, a reference inside the template is read as one to the
        // placement's own counterpart. Otherwise an untouched link from the template's root to its
        // "Label" would look like an override. The transform step must come first, as the map
        // holds no transforms.
        if (twinsNow_)
            if (auto twin = twinsNow_->find(object); twin != twinsNow_->end())
                object = twin->second;
        if (const auto* component = dynamic_cast<const Component*>(object)) {
            if (auto found = ids_.find(component); found != ids_.end()) return found->second;
            const SceneObject& holder = component->gameObject();
            // A component of an object written out in full can take an id of its own; one
            // inside a placement is reached through its object (the loader then finds the
            // first component of the wanted type there).
            if (entries_.contains(&holder) && !twinOf_.contains(component))
                return IdOf(*component, holder.name + component->TypeName());
            object = &holder;
        }
        const auto* target = dynamic_cast<const SceneObject*>(object);
        // Also catches objects that are neither a component nor a scene object. The "?" never
        // reaches a file, because the fault discards the text.
        if (!target || &target->scene() != &scene_) {
            Fault(fmt::format("a reference to '{}' leads out of the scene",
                              target ? target->name : std::string("?")));
            return "?";
        }
        std::string path;
        const SceneObject* at = target;
        // Climbs until it meets an object with an entry, putting each name in front: "Label" under
        // a placement with id "chef" gives "chef/Label". Classify made an entry of each root, so
        // the climb stops before it runs out of parents.
        while (!entries_.contains(at)) {
            path = "/" + at->name + path;
            at = &at->transform().parent()->gameObject();
        }
        return IdOf(*at, at->name) + path;
    }

    // The registered fields, in their order; with `only`, just the fields it holds.
    Ordered Fields(const Component& component, const Ordered* only = nullptr) {
        // The component's type must be registered, as the lookup is not checked here. With a
        // filter, the skipped fields are not written at all, so their references create no ids.
        Ordered fields = Ordered::object();
        const TypeInfo* info = InfoOf(component);
        info->ForEachField(info->fromComponent(const_cast<Component&>(component)),
                           [&](const FieldInfo& field, const void* owner) {
                               if (!only || only->contains(field.name))
                                   fields[field.name] = ToOrdered(field.write(owner));
                           });
        return fields;
    }

    // Makes one default component per type, on first use, and keeps it for the writer's life as
    // the baseline that ComponentEntry compares with.
    const Component& Fresh(const TypeInfo& info) {
        auto& made = fresh_[&info];
        if (!made) made = info.createComponent();
        return *made;
    }

    Ordered ComponentEntry(const Component& component) {
        const TypeInfo* info = InfoOf(component);
        // The double braces give an object with one key: the library reads a list of string and
        // value pairs as an object.
        Ordered entry = {{"type", info ? info->name : component.TypeName()}};
        if (!info || info->kind != TypeKind::Component) {
            Fault(fmt::format("'{}': the {} is not a registered component type",
                              component.gameObject().name, component.TypeName()));
            return entry;
        }
        if (auto found = ids_.find(&component); found != ids_.end()) entry["id"] = found->second;
        if (!component.enabled()) entry["enabled"] = false;
        const Ordered defaults = Fields(Fresh(*info));
        const Ordered fields = Fields(component);
        // Fields are compared as JSON, exactly and without tolerance. A field missing from the
        // defaults is written too, and testing for it first keeps at() from throwing.
        for (const auto& [name, value] : fields.items())
            if (!defaults.contains(name) || defaults.at(name) != value) entry[name] = value;
        return entry;
    }

    // Writes only the parts that differ from the baseline passed in: the identity for a plain
    // object, the template root's transform for a placement.
    void TransformKeys(Ordered& entry, const SceneObject& object, glm::vec3 position,
                       glm::quat rotation, glm::vec3 scale) {
        const Transform& t = object.transform();
        if (!Same(t.localPosition(), position))
            entry["position"] = ToOrdered(WriteVec3(t.localPosition()));
        if (!Same(t.localRotation(), rotation)) {
            // Angles as typed: the turn through a quaternion and back leaves 59.99999 of a 60.
            glm::vec3 degrees = Transform::ToEulerDegrees(t.localRotation());
            // Rounds to four decimals: 59.99999 becomes 600000 after scaling and then 60. A tiny
            // negative such as -0.00001 rounds to -0, which adding 0 turns into plain 0.
            for (int i = 0; i < 3; ++i)
                degrees[i] = std::round(degrees[i] * 1e4f) / 1e4f + 0.0f;  // no -0
            entry["rotation"] = ToOrdered(WriteVec3(degrees));
        }
        if (!Same(t.localScale(), scale)) entry["scale"] = ToOrdered(WriteVec3(t.localScale()));
    }

    // Builds the entry of one object and, recursively, of its children. The keys come out in the
    // order they are added here, and a value equal to the default tested beside it is left out.
    Ordered Entry(const SceneObject& object) {
        if (auto placement = placements_.find(&object); placement != placements_.end())
            return PlacementEntry(object, *placement->second);
        Ordered entry = {{"name", object.name}};
        if (auto found = ids_.find(&object); found != ids_.end()) entry["id"] = found->second;
        if (object.tag != "Untagged") entry["tag"] = object.tag;
        if (object.layer() != 0) entry["layer"] = object.layer();
        if (!object.activeSelf()) entry["active"] = false;
        TransformKeys(entry, object, glm::vec3(0), glm::quat(1, 0, 0, 0), glm::vec3(1));
        Ordered components = Ordered::array();
        for (const Component* component : Listed(object))
            components.push_back(ComponentEntry(*component));
        if (!components.empty()) entry["components"] = components;
        Ordered children = Ordered::array();
        for (Transform* child : object.transform().children())
            children.push_back(Entry(child->gameObject()));
        if (!children.empty()) entry["children"] = children;
        return entry;
    }

    // Like Entry, but measured against the template's root instead of fixed defaults. So "active"
    // may be written as true, when the template is inactive and the placement is not.
    Ordered PlacementEntry(const SceneObject& object, const SceneObject& original) {
        Ordered entry = {{"template", ObjectOrigin::Of(object)->templatePath}};
        if (object.name != original.name) entry["name"] = object.name;
        if (auto found = ids_.find(&object); found != ids_.end()) entry["id"] = found->second;
        if (object.tag != original.tag) entry["tag"] = object.tag;
        if (object.layer() != original.layer()) entry["layer"] = object.layer();
        if (object.activeSelf() != original.activeSelf()) entry["active"] = object.activeSelf();
        const Transform& t = original.transform();
        TransformKeys(entry, object, t.localPosition(), t.localRotation(), t.localScale());
        Ordered set = Ordered::object();
        // Set only while the overrides are worked out. It has to be null again before the children
        // below are written, as one of them may be a placement that sets and clears it for itself.
        twinsNow_ = &twins_.at(&object);
        Overrides(object, original, "", set);
        twinsNow_ = nullptr;
        if (!set.empty()) entry["set"] = set;
        Ordered components = Ordered::array();
        for (const Component* component : added_[&object])
            components.push_back(ComponentEntry(*component));
        if (!components.empty()) entry["components"] = components;
        Ordered children = Ordered::array();
        for (const SceneObject* child : extraChildren_[&object])
            children.push_back(Entry(*child));
        if (!children.empty()) entry["children"] = children;
        return entry;
    }

    // The fields of the placement's components that differ from the template's, keyed by
    // "Child/Path/Type" as the loader reads them.
    void Overrides(const SceneObject& copy, const SceneObject& original, const std::string& path,
                   Ordered& set) {
        // Walks the template's components, not the placement's, so added ones are passed over
        // here; PlacementEntry writes those in full.
        for (const Component* theirs : Listed(original)) {
            const auto* ours = static_cast<const Component*>(twinsNow_->at(theirs));
            const TypeInfo* info = InfoOf(*theirs);
            if (!info) continue;
            const std::string key = path + info->name;
            // Both sides are written in comparing mode, where an object without an id is named by
            // its memory address. Equal references give equal text, and unchanged ones leave no
            // new ids behind.
            comparing_ = true;
            const Ordered mine = Fields(*ours);
            const Ordered template_ = Fields(*theirs);
            comparing_ = false;
            Ordered changed = Ordered::object();
            for (const auto& [name, value] : mine.items())
                if (!template_.contains(name) || template_.at(name) != value) changed[name] = value;
            if (!changed.empty()) {
                // Written again for the file: what the changed fields refer to gets its id.
                const Ordered written = Fields(*ours, &changed);
                // Replaces each value, because those from the comparison may hold memory addresses
                // that mean nothing in a file.
                for (auto& [name, value] : changed.items())
                    value = written.at(name);
            }
            if (ours->enabled() != theirs->enabled())
                Fault(
                    fmt::format("'{}{}': a template's component cannot be switched on or off "
                                "in a placement",
                                path, info->name));
            // The switched-on check stands above this line so that it also covers components with
            // no changed field.
            if (changed.empty()) continue;
            // The loader sets the last component of the type on the object.
            const Component* last = nullptr;
            // The search covers components added to the placement as well. Adding a second one of
            // the same type after the template's makes the template's own unreachable, and
            // changing its fields is then a fault.
            for (const Component* candidate : Listed(copy))
                if (typeid(*candidate) == typeid(*ours)) last = candidate;
            if (last != ours)
                Fault(fmt::format("'{}': only the last {} of a template's object can be set",
                                  copy.name, info->name));
            for (const auto& [name, value] : changed.items())
                set[key][name] = value;
        }
        // Goes down by the template's names, so the key grows as "Label/" and then "Label/Icon/"
        // before the type name is added.
        for (Transform* child : original.transform().children()) {
            const SceneObject& theirs = child->gameObject();
            const auto* ours = static_cast<const SceneObject*>(twinsNow_->at(&theirs));
            Overrides(*ours, theirs, path + theirs.name + "/", set);
        }
    }

    const Scene& scene_;
    std::string text_;
    std::vector<Ordered> written_;
    // Empty as long as nothing has gone wrong.
    std::string fault_;
    // True only around the two Fields calls in Overrides that are compared with each other.
    bool comparing_ = false;
    // Objects with an entry of their own, including the roots of placements but not the template
    // children below them.
    std::unordered_set<const SceneObject*> entries_;
    std::unordered_map<const SceneObject*, const SceneObject*> placements_;
    // Per placement, the template's objects and components -> the placement's; while one
    // placement's overrides are worked out, its map names the template's references.
    std::unordered_map<const SceneObject*, Twins> twins_;
    // Null except while Overrides runs; points into twins_.
    const Twins* twinsNow_ = nullptr;
    std::unordered_map<const Object*, const Object*> twinOf_;  // placement's -> template's
    // Both this and the next map are keyed by the placement's root, the one object of a placement
    // that may gain components or children.
    std::unordered_map<const SceneObject*, std::vector<const Component*>> added_;
    std::unordered_map<const SceneObject*, std::vector<const SceneObject*>> extraChildren_;
    // Ids from the file plus those made by IdOf; kept from the first pass to the second.
    std::unordered_map<const Object*, std::string> ids_;
    // Holds each id in the map above, so that NewId can test for a clash.
    std::unordered_set<std::string> used_;
    std::map<const TypeInfo*, std::unique_ptr<Component>> fresh_;
};

// Where each entry of a scene file's "objects" list stands in its text, so that an entry
// that still reads the same can be written back as the file had it. Comments as the
// parser takes them ("//" to the end of the line, "/* */").
struct Layout {
    std::vector<std::pair<std::size_t, std::size_t>> entries;  // [begin, end) of each
    bool ok = false;
};

std::size_t SkipSpace(const std::string& text, std::size_t at) {
    while (at < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[at]))) {
            at++;
        } else if (text.compare(at, 2, "//") == 0) {
            at = text.find('\n', at);
            if (at == std::string::npos) return text.size();
        } else if (text.compare(at, 2, "/*") == 0) {
            at = text.find("*/", at + 2);
            if (at == std::string::npos) return text.size();
            at += 2;
        } else {
            break;
        }
    }
    return at;
}

std::size_t SkipString(const std::string& text, std::size_t at) {
    for (at++; at < text.size(); at++) {
        if (text[at] == '\\')
            at++;
        else if (text[at] == '"')
            return at + 1;
    }
    return text.size();
}

std::size_t SkipValue(const std::string& text, std::size_t at) {
    if (at >= text.size()) return at;
    if (text[at] == '"') return SkipString(text, at);
    if (text[at] == '{' || text[at] == '[') {
        int depth = 0;
        while (at < text.size()) {
            const char c = text[at];
            if (c == '"') {
                at = SkipString(text, at);
                continue;
            }
            if (c == '/' && (text.compare(at, 2, "//") == 0 || text.compare(at, 2, "/*") == 0)) {
                at = SkipSpace(text, at);
                continue;
            }
            if (c == '{' || c == '[') depth++;
            if (c == '}' || c == ']') depth--;
            at++;
            if (depth == 0) return at;
        }
        return at;
    }
    while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at])) &&
           text[at] != ',' && text[at] != ']' && text[at] != '}' && text[at] != '/')
        at++;
    return at;
}

Layout ScanLayout(const std::string& text) {
    Layout layout;
    std::size_t at = SkipSpace(text, 0);
    if (at >= text.size() || text[at] != '{') return layout;
    at++;
    while (true) {
        at = SkipSpace(text, at);
        if (at >= text.size() || text[at] != '"') return layout;
        const std::size_t keyEnd = SkipString(text, at);
        const std::string key = text.substr(at + 1, keyEnd - at - 2);
        at = SkipSpace(text, keyEnd);
        if (at >= text.size() || text[at] != ':') return layout;
        at = SkipSpace(text, at + 1);
        if (key == "objects") {
            if (at >= text.size() || text[at] != '[') return layout;
            at = SkipSpace(text, at + 1);
            while (at < text.size() && text[at] != ']') {
                const std::size_t end = SkipValue(text, at);
                layout.entries.emplace_back(at, end);
                at = SkipSpace(text, end);
                if (at < text.size() && text[at] == ',') at = SkipSpace(text, at + 1);
            }
            if (at >= text.size()) return layout;
            layout.ok = true;
            at++;
        } else {
            at = SkipValue(text, at);
        }
        at = SkipSpace(text, at);
        if (at < text.size() && text[at] == ',') {
            at++;
            continue;
        }
        return layout;
    }
}

// The entries the saver writes for the file as it stands, read into a scene of its own
// that nothing wakes.
std::optional<std::vector<Ordered>> EntriesOfFile(const std::string& fileText) {
    const JsonDocument document = JsonDocument::Parse(fileText, "(the scene's file)");
    if (!document.ok()) return std::nullopt;
    DataContext::Collector quiet(false);
    const std::size_t before = Log::Count(LogLevel::Error);
    World& world = World::Get();
    Scene& check = world.CreateScene("(reading the scene's file)");
    world.BeginBatch();
    SceneLoader::Build(document, check);
    world.EndBatch({});
    std::optional<std::vector<Ordered>> entries;
    Writer writer(check);
    if (Log::Count(LogLevel::Error) == before && writer.Run({}).fault.empty())
        entries = writer.entries();
    world.UnloadScene(check);
    return entries;
}

// An entry written anew, in the file's own words wherever they still read the same: `ours` is
// what the saver writes now, `theirs` what it writes for the file's entry, `raw` the file's
// entry as typed. A value equal in both is the file's; a key the file typed at its default
// (which the saver leaves out) stays while it is still the default; lists of one length
// and objects go through item by item; anything else is ours.
// The file's value with its whole numbers typed with a point ("3.0") kept so.
Ordered AsTyped(const Ordered& raw) {
    if (raw.is_number_float()) {
        const double number = raw.get<double>();
        if (std::isfinite(number) && std::floor(number) == number && std::abs(number) < 1e15)
            return std::string(kTypedNumber) + NumberText(raw) + ".0";
        return raw;
    }
    if (!raw.is_structured()) return raw;
    Ordered typed = raw;
    for (auto& item : typed)
        item = AsTyped(item);
    return typed;
}

Ordered InFileWords(const Ordered& ours, const Ordered* theirs, const Ordered& raw) {
    if (theirs && *theirs == ours) return AsTyped(raw);
    if (ours.is_object() && raw.is_object() && (!theirs || theirs->is_object())) {
        Ordered merged = Ordered::object();
        for (const auto& [key, typed] : raw.items()) {
            const Ordered* before = theirs && theirs->contains(key) ? &theirs->at(key) : nullptr;
            if (ours.contains(key))
                merged[key] = InFileWords(ours.at(key), before, typed);
            else if (!before && theirs)
                merged[key] = AsTyped(typed);  // typed at its default, still the default
        }
        for (const auto& [key, value] : ours.items())
            if (!merged.contains(key)) merged[key] = value;
        return merged;
    }
    if (ours.is_array() && raw.is_array() && ours.size() == raw.size() && theirs &&
        theirs->is_array() && theirs->size() == raw.size()) {
        Ordered merged = Ordered::array();
        for (std::size_t i = 0; i < ours.size(); ++i)
            merged.push_back(InFileWords(ours[i], &(*theirs)[i], raw[i]));
        return merged;
    }
    return ours;
}

// Whether two entries stand for the same object: the same id, or else the same name and
// template.
bool SameObject(const Ordered& a, const Ordered& b) {
    if (a.contains("id") || b.contains("id")) return a.value("id", "") == b.value("id", "");
    return a.value("name", "") == b.value("name", "") &&
           a.value("template", "") == b.value("template", "");
}

// Writes the scene starting from the file it was loaded from: each entry that the saver
// would write the same for the file keeps the file's text, and so do the text between two
// such entries and everything around the list. Without a usable file, the plain text.
SceneSaver::Text Keep(Writer& writer, const SceneSaver::Text& plain, const std::string& fileText) {
    const Layout layout = ScanLayout(fileText);
    if (!layout.ok || layout.entries.empty() || writer.entries().empty()) return plain;
    const std::optional<std::vector<Ordered>> theirs = EntriesOfFile(fileText);
    if (!theirs || theirs->size() != layout.entries.size()) return plain;
    const std::vector<Ordered>& ours = writer.entries();
    const std::size_t lineStart = fileText.rfind('\n', layout.entries.front().first);
    const std::string indent = fileText.substr(
        lineStart == std::string::npos ? 0 : lineStart + 1,
        layout.entries.front().first - (lineStart == std::string::npos ? 0 : lineStart + 1));
    const bool plainIndent = indent.find_first_not_of(" \t") == std::string::npos;
    const std::string separator = ",\n" + (plainIndent ? indent : std::string("  "));
    // The file's entry each of ours still reads as (kept as typed), in order.
    std::vector<std::optional<std::size_t>> kept(ours.size());
    for (std::size_t i = 0, next = 0; i < ours.size(); ++i)
        for (std::size_t j = next; j < theirs->size() && !kept[i]; ++j)
            if ((*theirs)[j] == ours[i]) {
                kept[i] = j;
                next = j + 1;
            }
    // The file's entry each changed one was, to keep its words: between the same kept
    // neighbours, the one of the same id (or name and template), or else the one in the
    // same place when as many changed as the file had there.
    std::vector<std::optional<std::size_t>> was(ours.size());
    for (std::size_t i = 0; i < ours.size();) {
        if (kept[i]) {
            i++;
            continue;
        }
        std::size_t end = i;
        while (end < ours.size() && !kept[end])
            end++;
        const std::size_t from = i > 0 ? *kept[i - 1] + 1 : 0;
        const std::size_t to = end < ours.size() ? *kept[end] : theirs->size();
        std::vector<bool> taken(to - from, false);
        for (std::size_t k = i; k < end; ++k)
            for (std::size_t j = from; j < to && !was[k]; ++j)
                if (!taken[j - from] && SameObject((*theirs)[j], ours[k])) {
                    was[k] = j;
                    taken[j - from] = true;
                }
        if (to - from == end - i)
            for (std::size_t k = i; k < end; ++k)
                if (!was[k] && !taken[k - i]) was[k] = from + (k - i);
        i = end;
    }
    std::string text = fileText.substr(0, layout.entries.front().first);
    for (std::size_t i = 0; i < ours.size(); ++i) {
        if (i > 0)
            text += kept[i - 1] && kept[i] && *kept[i] == *kept[i - 1] + 1
                        ? fileText.substr(
                              layout.entries[*kept[i - 1]].second,
                              layout.entries[*kept[i]].first - layout.entries[*kept[i - 1]].second)
                        : separator;
        if (kept[i]) {
            const auto [begin, end] = layout.entries[*kept[i]];
            text += fileText.substr(begin, end - begin);
            continue;
        }
        Ordered entry = ours[i];
        if (was[i]) {
            const auto [begin, end] = layout.entries[*was[i]];
            const Ordered raw =
                Ordered::parse(fileText.substr(begin, end - begin), nullptr, false, true);
            if (!raw.is_discarded()) entry = InFileWords(ours[i], &(*theirs)[*was[i]], raw);
        }
        const std::string block = Block(entry, indent);
        text += plainIndent ? block.substr(indent.size()) : block;
    }
    // What follows the file's last entry is the list's end (no comma), whichever entry
    // now comes last.
    text += fileText.substr(layout.entries.back().second);
    return {text, {}};
}

}  // namespace

SceneSaver::Text SceneSaver::Write(const Scene& scene, const std::string& leadingComment,
                                   const std::string& fileText) {
    Writer writer(scene);
    const Text plain = writer.Run(leadingComment);
    if (!plain.fault.empty() || fileText.empty()) return plain;
    return Keep(writer, plain, fileText);
}

std::string SceneSaver::Save(const Scene& scene, const std::filesystem::path& file,
                             const std::string& leadingComment, const std::string& fileText) {
    const Text written = Write(scene, leadingComment, fileText);
    if (!written.fault.empty()) return file.filename().string() + ": " + written.fault;
    return SafeFile::WriteAtomically(
        file, written.text, [&](const std::filesystem::path& temporary) {
            const std::string name = file.filename().string();
            const std::string fault = CheckLoads(temporary, name);
            if (fault.empty()) return fault;
            return name + ": the written scene does not load: " + fault;
        });
}

std::string SceneSaver::CheckLoads(const std::filesystem::path& file, const std::string& name) {
    const JsonDocument document = JsonDocument::Load(file, name);
    if (!document.ok()) return name + ": " + document.error();
    const std::size_t before = Log::Count(LogLevel::Error);
    DataContext::Collector collector(true);
    World& world = World::Get();
    Scene& check = world.CreateScene("(checking " + name + ")");
    world.BeginBatch();
    SceneLoader::Build(document, check);
    world.EndBatch({});
    world.UnloadScene(check);
    const std::size_t errors = Log::Count(LogLevel::Error) - before;
    if (errors == 0) return {};
    if (!collector.lines().empty()) return collector.lines().front();
    return fmt::format("{}: the scene does not load ({} error{} on the log)", name, errors,
                       errors == 1 ? "" : "s");
}

// Collects lines up to the first that is neither blank nor starts with "//" after its indent. "//
// Kitchen", a blank line and "{" give the first two. Each kept line ends in a newline, even if the
// text stopped without one.
std::string SceneSaver::LeadingComment(const std::string& fileText) {
    std::string comment;
    std::size_t at = 0;
    while (at < fileText.size()) {
        const std::size_t end = fileText.find('\n', at);
        const std::string line =
            fileText.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // Counting the carriage return as blank lets an empty line of a file with Windows line
        // ends pass as empty.
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first != std::string::npos && line.compare(first, 2, "//") != 0) break;
        comment += line + "\n";
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return comment;
}

}  // namespace engine
