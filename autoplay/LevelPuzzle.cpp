/*
 * Turns a level into numbered points, items and lookup tables, so that an arrangement of items can
 * be judged without moving anything in the world. FromWorld reads the grids first, then the
 * characters, objects and other grid objects, and finally works out the contact of each reacting
 * pair at the points they can occupy. Evaluate combines those contacts with the reactions and
 * priorities for one character, and Won and UnsatisfiedCount apply it to the whole cast. A
 * placement holds one point index per item, in item order. Contacts too close to call are carried
 * through as uncertain rather than rounded either way.
 */
#include "autoplay/LevelPuzzle.h"

#include <algorithm>
#include <map>

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/GameLogic/CharacterBehaviour.h"
#include "game/GameLogic/CharacterStatus.h"
#include "game/GameLogic/GameVariables.h"
#include "game/GameLogic/NegatingStatus.h"
#include "game/GameLogic/ObjectBehaviour.h"
#include "game/Utils/DragAndDrop/Grid.h"
#include "game/Utils/DragAndDrop/GridFinder.h"
#include "game/Utils/DragAndDrop/GridObject.h"
#include "game/Utils/DragAndDrop/GridPoint.h"

using com::bramvik::tools::GridSystem::Grid;
using com::bramvik::tools::GridSystem::GridFinder;
using com::bramvik::tools::GridSystem::GridObject;
using com::bramvik::tools::GridSystem::GridPoint;

namespace {

// A pose of an item's root in the world.
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// A collider in world units, relative to its item's root: it moves with the root.
struct Shape {
    // Chooses which measure Gap reads: half for a box, radius for a sphere. The callers of
    // Relative pass zero for the other one.
    bool box = false;
    glm::vec3 centre{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 half{0.0f};  // box
    float radius = 0;      // sphere
};

// Takes the root's position and rotation out of the collider's world pose, so that Placed can put
// the same shape at another point. This holds as long as the collider keeps its pose relative to
// the root. Scale is already multiplied in, so a Pose needs none.
Shape Relative(const engine::Collider& collider, glm::vec3 localSize, float localRadius, bool box,
               const Pose& root) {
    const engine::Transform& t = collider.transform();
    const glm::vec3 scale = glm::abs(t.lossyScale());
    // The signed scale is used here because a mirrored transform also mirrors the collider's
    // offset; the sizes below use the absolute scale, since a negative extent would break the
    // clamp in Gap.
    const glm::vec3 world = t.position() + t.rotation() * (collider.center() * t.lossyScale());
    const glm::quat toRoot = glm::inverse(root.rotation);
    Shape shape;
    shape.box = box;
    shape.centre = toRoot * (world - root.position);
    shape.rotation = toRoot * t.rotation();
    shape.half = glm::abs(localSize) * scale * 0.5f;
    // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 under scale
    // (1, 2, 1) becomes 1.
    shape.radius = std::abs(localRadius) * std::max({scale.x, scale.y, scale.z});
    return shape;
}

// Undoes Relative for a new root pose: the offset is rotated with the root before its position is
// added.
Shape Placed(const Shape& shape, const Pose& at) {
    Shape placed = shape;
    placed.centre = at.position + at.rotation * shape.centre;
    placed.rotation = at.rotation * shape.rotation;
    return placed;
}

// How far the sphere's surface is from the shape: negative when they overlap.
float Gap(const Shape& sphere, const Shape& other) {
    if (!other.box)
        return glm::distance(sphere.centre, other.centre) - other.radius - sphere.radius;
    // In the box's own frame its faces line up with the axes, so clamping the centre to the half
    // extents gives the nearest point of the box. A sphere of radius 2 centred at (3, 0, 0) beside
    // a half width of 0.4 has its nearest point at 0.4 and a gap of 2.6 - 2 = 0.6.
    const glm::vec3 local = glm::inverse(other.rotation) * (sphere.centre - other.centre);
    const glm::vec3 nearest = glm::clamp(local, -other.half, other.half);
    // A centre inside the box clamps to itself, so the gap is then -radius however deep it lies.
    return glm::distance(local, nearest) - sphere.radius;
}

// One pair overlapping by more than the margin settles the answer as In. A pair within the margin
// on either side of touching only raises it to Uncertain, and the search goes on because a later
// pair may still be In. With no volumes or no solids the answer is Out.
LevelPuzzle::Contact ContactOf(const std::vector<Shape>& volumes, const Pose& characterAt,
                               const std::vector<Shape>& solids, const Pose& objectAt) {
    auto result = LevelPuzzle::Contact::Out;
    for (const Shape& volume : volumes) {
        const Shape sphere = Placed(volume, characterAt);
        for (const Shape& solid : solids) {
            const float gap = Gap(sphere, Placed(solid, objectAt));
            if (gap < -LevelPuzzle::touchMargin) return LevelPuzzle::Contact::In;
            if (gap <= LevelPuzzle::touchMargin) result = LevelPuzzle::Contact::Uncertain;
        }
    }
    return result;
}

// The layers a character counts objects on; layer 31 never counts.
bool CountsLayer(std::uint32_t mask, int layer) {
    // The range test comes first because shifting by a negative or too large amount is undefined.
    return layer >= 0 && layer < 31 && (mask & (std::uint32_t{1} << layer)) != 0;
}

// What the item's root is: its grid object's object, else the behaviour's own.
const engine::SceneObject& RootOf(const engine::Component& component) {
    // The climb does not stop at the first match, so the outermost ancestor with a GridObject
    // becomes the root, and nested ones move with it. Without such an ancestor the component's own
    // object is used.
    const engine::SceneObject* root = &component.gameObject();
    for (const engine::Transform* up = root->transform().parent(); up; up = up->parent())
        if (up->gameObject().GetComponent<GridObject>()) root = &up->gameObject();
    return root->GetComponent<GridObject>() ? *root : component.gameObject();
}

// The character's volumes: enabled trigger spheres on its own object.
std::vector<Shape> VolumesOf(const CharacterBehaviour& character, const Pose& root) {
    // Spheres on child objects are not read. A character without a matching sphere gets an empty
    // list, and its contacts then stay Out.
    std::vector<Shape> shapes;
    for (engine::SphereCollider* sphere :
         character.gameObject().GetComponents<engine::SphereCollider>())
        if (sphere->isTrigger() && sphere->isActiveAndEnabled())
            shapes.push_back(Relative(*sphere, glm::vec3(0.0f), sphere->radius(), false, root));
    return shapes;
}

// The solid colliders through which the object is counted: on a counted layer, and finding
// this object's behaviour below them, as a character looks it up.
std::vector<Shape> SolidsOf(const ObjectBehaviour& object, const engine::SceneObject& scope,
                            const Pose& root, std::uint32_t mask) {
    std::vector<Shape> shapes;
    for (engine::Collider* collider : scope.GetComponentsInChildren<engine::Collider>()) {
        if (collider->isTrigger() || !collider->isActiveAndEnabled()) continue;
        const engine::SceneObject& owner = collider->gameObject();
        if (!CountsLayer(mask, owner.layer())) continue;
        // A collider counts for the behaviour found from its own object downwards, so one that
        // sits below the behaviour in the hierarchy, on an object without it, is left out.
        if (owner.GetComponentInChildren<ObjectBehaviour>() != &object) continue;
        // Colliders that are neither boxes nor spheres add no shape. If nothing is left, FromWorld
        // gives the object no reactions.
        if (auto* box = dynamic_cast<engine::BoxCollider*>(collider))
            shapes.push_back(Relative(*box, box->size(), 0, true, root));
        else if (auto* sphere = dynamic_cast<engine::SphereCollider*>(collider))
            shapes.push_back(Relative(*sphere, glm::vec3(0.0f), sphere->radius(), false, root));
    }
    return shapes;
}

Pose PoseOf(const engine::SceneObject& object) {
    return {object.transform().position(), object.transform().rotation()};
}

}  // namespace

// Returns the index by which placements and contacts name the point. The rotation starts as
// identity and the grid point as empty; FromWorld fills them in afterwards. Grid -1 marks a place
// that belongs to no grid.
int LevelPuzzle::AddPoint(int grid, glm::vec3 position) {
    points_.push_back({grid, position, {1.0f, 0.0f, 0.0f, 0.0f}, {}});
    return static_cast<int>(points_.size()) - 1;
}

// Returns the character number, which differs from the item index once objects are mixed in;
// characterItems_ maps one to the other. items_ and start_ must grow together, because both are
// indexed by item.
int LevelPuzzle::AddCharacter(const std::string& name, int grid, int point) {
    Item item{name, grid, static_cast<int>(characterItems_.size()), -1, {}};
    items_.push_back(item);
    characterItems_.push_back(static_cast<int>(items_.size()) - 1);
    start_.push_back(point);
    return item.character;
}

// Objects are numbered apart from characters: after two characters, the first object is object 0
// but item 2. priorities_ runs parallel to objectItems_, so both must be appended in the same
// call.
int LevelPuzzle::AddObject(const std::string& name, int grid, int point, int priority) {
    Item item{name, grid, -1, static_cast<int>(objectItems_.size()), {}};
    items_.push_back(item);
    objectItems_.push_back(static_cast<int>(items_.size()) - 1);
    priorities_.push_back(priority);
    start_.push_back(point);
    return item.object;
}

// Brings the tables up to the present counts and keeps what was set. New reactions start as None
// and new contacts as Out.
void LevelPuzzle::GrowTables() {
    const std::size_t points = points_.size();
    const std::size_t characters = characterItems_.size();
    const std::size_t objects = objectItems_.size();
    if (points == tablePoints_ && characters == tableCharacters_ && objects == tableObjects_)
        return;
    std::vector<Reaction> reactions(characters * objects, Reaction::None);
    // There is one cell for each character, character point, object and object point, so the size
    // grows with the square of the points: 3 characters, 4 objects and 20 points take 3 * 20 * 4 *
    // 20 = 4800 cells.
    std::vector<Contact> contacts(characters * points * objects * points, Contact::Out);
    // Old cells are copied by their indices because a changed count shifts the strides; resizing
    // in place would leave values under the wrong pair. The old counts must stay untouched until
    // this loop is done.
    for (std::size_t c = 0; c < tableCharacters_; ++c)
        for (std::size_t o = 0; o < tableObjects_; ++o) {
            reactions[c * objects + o] = reactions_[c * tableObjects_ + o];
            for (std::size_t cp = 0; cp < tablePoints_; ++cp)
                for (std::size_t op = 0; op < tablePoints_; ++op)
                    contacts[((c * points + cp) * objects + o) * points + op] =
                        contacts_[((c * tablePoints_ + cp) * tableObjects_ + o) * tablePoints_ +
                                  op];
        }
    reactions_ = std::move(reactions);
    contacts_ = std::move(contacts);
    tablePoints_ = points;
    tableCharacters_ = characters;
    tableObjects_ = objects;
}

// Growing first lets reactions be set while items are still being added. The character and object
// must already exist, as the index is not checked.
void LevelPuzzle::SetReaction(int character, int object, Reaction reaction) {
    GrowTables();
    reactions_[static_cast<std::size_t>(character) * tableObjects_ + object] = reaction;
}

void LevelPuzzle::SetContact(int character, int characterPoint, int object, int objectPoint,
                             Contact contact) {
    GrowTables();
    contacts_[ContactIndex(character, characterPoint, object, objectPoint)] = contact;
}

// Must match the order used in GrowTables, with the object's point varying fastest. With 5 points
// and 2 objects, character 1 at point 2 and object 1 at point 3 give ((1 * 5 + 2) * 2 + 1) * 5 + 3
// = 78.
std::size_t LevelPuzzle::ContactIndex(int character, int characterPoint, int object,
                                      int objectPoint) const {
    return ((static_cast<std::size_t>(character) * tablePoints_ + characterPoint) * tableObjects_ +
            object) *
               tablePoints_ +
           objectPoint;
}

// Items added since the tables last grew read as None instead of running past the end. The cast
// turns a negative index into a huge one, so the same test covers it.
LevelPuzzle::Reaction LevelPuzzle::reaction(int character, int object) const {
    if (static_cast<std::size_t>(character) >= tableCharacters_ ||
        static_cast<std::size_t>(object) >= tableObjects_)
        return Reaction::None;
    return reactions_[static_cast<std::size_t>(character) * tableObjects_ + object];
}

// As with reactions, anything outside the tables reads as the default, here Out.
LevelPuzzle::Contact LevelPuzzle::contact(int character, int characterPoint, int object,
                                          int objectPoint) const {
    if (static_cast<std::size_t>(character) >= tableCharacters_ ||
        static_cast<std::size_t>(object) >= tableObjects_ ||
        static_cast<std::size_t>(characterPoint) >= tablePoints_ ||
        static_cast<std::size_t>(objectPoint) >= tablePoints_)
        return Contact::Out;
    return contacts_[ContactIndex(character, characterPoint, object, objectPoint)];
}

int LevelPuzzle::ItemOf(const GridObject* gridObject) const {
    // Items without a grid object store null, so a null argument would otherwise match the first
    // of them.
    if (!gridObject) return -1;
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].gridObject.get() == gridObject) return static_cast<int>(i);
    return -1;
}

// Works in two passes: the first finds the highest priority among objects surely in the volume,
// the second asks which outcomes are still open at or above it. With a sure compatible object of
// priority 2, an uncertain incompatible one of priority 3 makes the result Uncertain, while one of
// priority 1 is outranked and leaves it Satisfied.
LevelPuzzle::Outcome LevelPuzzle::Evaluate(const Placement& placement, int character) const {
    const int characterPoint = placement[characterItems_[character]];
    // The objects surely in the volume decide; those too close to call may or may not join.
    bool anySure = false;
    int top = 0;
    for (std::size_t o = 0; o < objectItems_.size(); ++o) {
        const int object = static_cast<int>(o);
        if (reaction(character, object) == Reaction::None) continue;
        if (contact(character, characterPoint, object, placement[objectItems_[o]]) != Contact::In)
            continue;
        // The first sure object sets the top outright, so the initial 0 does not act as a floor
        // for negative priorities.
        top = anySure ? std::max(top, priorities_[o]) : priorities_[o];
        anySure = true;
    }
    // Satisfied is possible when a compatible object can be on top (a tie may go its way),
    // unsatisfied when nothing is surely there or an incompatible one can be on top.
    bool canSatisfy = false;
    // With nothing surely there the volume may be empty, so a compatible object that is only
    // uncertain cannot give Satisfied by itself.
    bool canDisappoint = !anySure;
    for (std::size_t o = 0; o < objectItems_.size(); ++o) {
        const int object = static_cast<int>(o);
        const Reaction how = reaction(character, object);
        if (how == Reaction::None) continue;
        if (contact(character, characterPoint, object, placement[objectItems_[o]]) == Contact::Out)
            continue;
        // Only a sure object can rule out lower ones. Equal priorities both pass, so a compatible
        // and an incompatible object tied at the top give Uncertain.
        if (anySure && priorities_[o] < top) continue;
        if (how == Reaction::Compatible)
            canSatisfy = true;
        else
            canDisappoint = true;
    }
    if (canSatisfy && canDisappoint) return Outcome::Uncertain;
    // At least one flag is set here: either nothing was sure, or the sure object of top priority
    // passed the second loop.
    return canSatisfy ? Outcome::Satisfied : Outcome::Unsatisfied;
}

// An uncertain character counts as not won, so a plan cannot rest on a borderline contact. With no
// characters the result is true.
bool LevelPuzzle::Won(const Placement& placement) const {
    for (std::size_t c = 0; c < characterItems_.size(); ++c)
        if (Evaluate(placement, static_cast<int>(c)) != Outcome::Satisfied) return false;
    return true;
}

// Counts uncertain characters too, so it is zero exactly when Won is true.
int LevelPuzzle::UnsatisfiedCount(const Placement& placement) const {
    int count = 0;
    for (std::size_t c = 0; c < characterItems_.size(); ++c)
        if (Evaluate(placement, static_cast<int>(c)) != Outcome::Satisfied) ++count;
    return count;
}

LevelPuzzle LevelPuzzle::FromWorld() {
    LevelPuzzle puzzle;
    const GameVariables* settings = GameVariables::Default();
    // Without settings the mask is empty, so no collider counts and no reactions are recorded.
    const std::uint32_t mask = settings ? settings->negatingStatusMask.value : 0;

    // Grids and their points, as the grids list them.
    std::map<const Grid*, int> grids;
    std::map<const GridPoint*, int> pointIndex;
    for (Grid* grid : engine::Component::FindObjectsOfType<Grid>()) {
        if (grids.count(grid)) continue;
        const int index = puzzle.AddGrid();
        grids[grid] = index;
        for (GridPoint* point : grid->points()) {
            // A point listed by two grids belongs to the first one read, which keeps one index per
            // point.
            if (!point || pointIndex.count(point)) continue;
            const int at = puzzle.AddPoint(index, point->point());
            puzzle.points_[at].rotation = point->rotation();
            puzzle.points_[at].gridPoint = point;
            pointIndex[point] = at;
        }
    }

    // Where an item stands: the point of its grid object, else a place of its own.
    struct Read {
        int grid = -1;
        int point = -1;
        Pose root;
        const engine::SceneObject* scope = nullptr;
        const GridObject* gridObject = nullptr;
    };
    // An item counts as standing on a grid only when its grid object is enabled, its grid id finds
    // a grid read above, and its current point belongs to that same grid. Failing any of these, it
    // gets a private point with its present pose.
    auto locate = [&](const engine::Component& component) {
        Read read;
        read.scope = &RootOf(component);
        read.root = PoseOf(*read.scope);
        read.gridObject = read.scope->GetComponent<GridObject>();
        if (read.gridObject && read.gridObject->isActiveAndEnabled()) {
            const GridPoint* point = read.gridObject->currentPoint().get();
            const Grid* grid = GridFinder::FindGridWithID(read.gridObject->gridId);
            auto found = pointIndex.find(point);
            if (grid && grids.count(grid) && found != pointIndex.end() &&
                puzzle.points_[found->second].grid == grids[grid]) {
                read.grid = grids[grid];
                read.point = found->second;
                return read;
            }
        }
        // Clearing this leaves the item without a grid object, and its grid stays -1, which later
        // limits it to its starting place.
        read.gridObject = nullptr;
        read.point = puzzle.AddPoint(-1, read.root.position);
        puzzle.points_[read.point].rotation = read.root.rotation;
        return read;
    };

    struct CharacterRead {
        const CharacterBehaviour* behaviour;
        std::vector<Shape> volumes;
    };
    struct ObjectRead {
        const ObjectBehaviour* behaviour;
        std::vector<Shape> solids;
    };
    std::vector<CharacterRead> characters;
    std::vector<ObjectRead> objects;
    // Must be called in step with the push to characters or objects below, because the contact
    // loops use one index for both the puzzle's numbering and these lists. The filters therefore
    // come before the call.
    auto addItem = [&](const Read& read, const std::string& name, bool character, int priority) {
        const int index = character ? puzzle.AddCharacter(name, read.grid, read.point)
                                    : puzzle.AddObject(name, read.grid, read.point, priority);
        puzzle.items_.back().gridObject = const_cast<GridObject*>(read.gridObject);
        return index;
    };
    for (CharacterBehaviour* character :
         engine::Component::FindObjectsOfType<CharacterBehaviour>()) {
        if (!character->isActiveAndEnabled() || !character->characterStatus) continue;
        const Read read = locate(*character);
        addItem(read, read.scope->name, true, 0);
        characters.push_back({character, VolumesOf(*character, read.root)});
    }
    for (ObjectBehaviour* object : engine::Component::FindObjectsOfType<ObjectBehaviour>()) {
        if (!object->isActiveAndEnabled() || !object->negatingStatus) continue;
        const Read read = locate(*object);
        addItem(read, read.scope->name, false, object->negatingStatus->statusPriority);
        objects.push_back({object, SolidsOf(*object, *read.scope, read.root, mask)});
    }
    // Grid objects that are neither still take up their points.
    for (GridObject* gridObject : engine::Component::FindObjectsOfType<GridObject>()) {
        if (puzzle.ItemOf(gridObject) >= 0) continue;
        auto found = pointIndex.find(gridObject->currentPoint().get());
        const Grid* grid = GridFinder::FindGridWithID(gridObject->gridId);
        if (found == pointIndex.end() || !grid || !grids.count(grid)) continue;
        // Both indices are -1, so Evaluate never considers such an item, though it still has a
        // place in every placement.
        puzzle.items_.push_back({gridObject->gameObject().name, grids[grid], -1, -1, gridObject});
        puzzle.start_.push_back(found->second);
    }

    // Growing once, after the last item and point are in, spares the setters below from rebuilding
    // the tables.
    puzzle.GrowTables();
    auto placesOf = [&](int item) {
        std::vector<int> places;
        const Item& read = puzzle.items_[item];
        // An item off the grids cannot be dragged, so its start is the only place worth testing.
        if (read.grid < 0) return std::vector<int>{puzzle.start_[item]};
        for (std::size_t p = 0; p < puzzle.points_.size(); ++p)
            if (puzzle.points_[p].grid == read.grid) places.push_back(static_cast<int>(p));
        return places;
    };
    for (std::size_t c = 0; c < characters.size(); ++c) {
        const CharacterStatus& status = *characters[c].behaviour->characterStatus;
        const int characterItem = puzzle.characterItems_[c];
        const std::vector<int> characterPlaces = placesOf(characterItem);
        for (std::size_t o = 0; o < objects.size(); ++o) {
            const NegatingStatus* negating = objects[o].behaviour->negatingStatus;
            // Pairs skipped here keep reaction None, which Evaluate passes over, so their contacts
            // need no geometry.
            if (!status.StatusInList(negating) || objects[o].solids.empty()) continue;
            const int character = static_cast<int>(c);
            const int object = static_cast<int>(o);
            puzzle.SetReaction(character, object,
                               status.StatusIsCompatible(negating) ? Reaction::Compatible
                                                                   : Reaction::Incompatible);
            for (int cp : characterPlaces) {
                // The item is assumed to take on the rotation of the point it stands on; for a
                // private point that is the root's own.
                const Pose characterAt{puzzle.points_[cp].position, puzzle.points_[cp].rotation};
                for (int op : placesOf(puzzle.objectItems_[o])) {
                    // The skipped cells stay Out. On a shared grid of 16 points this leaves 16 *
                    // 15 = 240 contacts to work out for each reacting pair.
                    if (op == cp) continue;  // one point holds one item
                    const Pose objectAt{puzzle.points_[op].position, puzzle.points_[op].rotation};
                    puzzle.SetContact(
                        character, cp, object, op,
                        ContactOf(characters[c].volumes, characterAt, objects[o].solids, objectAt));
                }
            }
        }
    }
    return puzzle;
}
