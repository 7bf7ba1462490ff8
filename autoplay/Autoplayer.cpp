/*
 * Plays the game the way a person does, by writing one frame of pointer input at a time.
 * WriteFrame is a small state machine: while Looking it searches the world for a button to press
 * or a drag to make, and Click or Drag then spreads that gesture over the following frames,
 * counted by step_. The free helpers turn world objects into screen points and check them with the
 * game's own rays. Just the first drag of a solved plan is carried out; after it settles, the
 * level is read and solved afresh, so a drop that landed elsewhere is simply planned around.
 */
#include "autoplay/Autoplayer.h"

#include <glm/geometric.hpp>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/LevelPuzzle.h"
#include "autoplay/PuzzleSolver.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/services/LocalAdService.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/GameLogic/CharacterBehaviour.h"
#include "game/GameLogic/GameVariables.h"
#include "game/GameLogic/LevelWinHandler.h"
#include "game/UI/LoseScreen.h"
#include "game/UI/UImanager.h"
#include "game/UI/WinScreen.h"
#include "game/Utils/DragAndDrop/Grid.h"
#include "game/Utils/DragAndDrop/GridFinder.h"
#include "game/Utils/DragAndDrop/GridObject.h"
#include "game/Utils/DragAndDrop/GridPoint.h"
#include "game/Utils/GameStatesManager.h"
#include "game/Utils/InputManager.h"
#include "game/Utils/Loader.h"

using com::bramvik::game::UImanager;
using com::bramvik::game::WinScreen;
using com::bramvik::template_::GameStates;
using com::bramvik::template_::GameStatesManager;
using com::bramvik::tools::GridSystem::Grid;
using com::bramvik::tools::GridSystem::GridFinder;
using com::bramvik::tools::GridSystem::GridObject;
using com::bramvik::tools::GridSystem::GridPoint;

namespace {

std::optional<glm::vec2> ScreenOf(glm::vec3 world) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return std::nullopt;
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    return glm::vec2(screen.x, screen.y);
}

bool InPlay() {
    GameStatesManager* manager = GameStatesManager::instance.get().get();
    return manager && manager->currentState == GameStates::inGame && InputManager::active();
}

// A button a person can press now: shown, interactable, and on top at its centre.
bool Clickable(const engine::Button* button) {
    if (!button || !button->IsInteractable()) return false;
    const auto* rect = button->gameObject().GetComponent<engine::RectTransform>();
    if (!rect) return false;
    return engine::EventSystem::ButtonAt(rect->ScreenRect().center()) == button;
}

// Gives the first button found under the home screen, or null while that screen is hidden.
engine::Button* HomeButton(const UImanager& screens) {
    const engine::SceneObject* home = screens.homeScreen.get();
    if (!home || !home->activeInHierarchy()) return nullptr;
    return home->GetComponentInChildren<engine::Button>();
}

// The button of the screen that shows, if a person would press it now.
engine::Button* ScreenButton() {
    const UImanager* screens = UImanager::instance.get().get();
    if (!screens) return nullptr;
    // Tried before the loader check, so a home button is still pressed in a scene that has no
    // loader.
    if (engine::Button* home = HomeButton(*screens); Clickable(home)) return home;
    // Without a loader, continue and restart lead nowhere: the run ends at the screen.
    if (!Loader::instance.get()) return nullptr;
    if (const WinScreen* win = screens->winScreen.get())
        if (Clickable(win->continueButton.get())) return win->continueButton.get();
    if (const auto* lose = screens->loseScreen.get())
        if (Clickable(lose->restartButton.get())) return lose->restartButton.get();
    return nullptr;
}

// Where a press picks the object up: a point of its own collider that the pick ray meets first.
std::optional<glm::vec2> PressPointOf(const GridObject& gridObject) {
    const GameVariables* settings = GameVariables::Default();
    engine::Camera* camera = engine::Camera::main();
    if (!settings || !camera) return std::nullopt;
    const engine::Transform& transform = gridObject.transform();
    std::vector<glm::vec3> tries;
    for (auto* box : gridObject.gameObject().GetComponents<engine::BoxCollider>()) {
        // A trigger or disabled box is passed over as a source of points to try.
        if (box->isTrigger() || !box->isActiveAndEnabled()) continue;
        const glm::vec3 centre = transform.TransformPoint(box->center());
        tries.push_back(centre);
        // Offsets are fractions of the box's size, whose faces lie at 0.5, so 0.3 stays inside: a
        // box 2 wide is tried 0.6 either side of its centre. These points help when another
        // draggable covers the centre.
        for (glm::vec3 side :
             {glm::vec3(0.3f, 0, 0), glm::vec3(-0.3f, 0, 0), glm::vec3(0, 0.3f, 0),
              glm::vec3(0, -0.3f, 0), glm::vec3(0, 0, 0.3f), glm::vec3(0, 0, -0.3f)})
            tries.push_back(transform.TransformPoint(box->center() + side * box->size()));
    }
    // The last resort, and the one try when no box qualifies; it must pass the same ray test as
    // the others.
    tries.push_back(transform.position());
    for (glm::vec3 world : tries) {
        const std::optional<glm::vec2> screen = ScreenOf(world);
        if (!screen) continue;
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(camera->ScreenPointToRay(*screen), settings->draggablesMask,
                                     hit) &&
            hit.transform == &transform)
            return screen;
    }
    return std::nullopt;
}

// Where to hold the pointer so that the floor under it is right below the point's drop
// position: the grid measures the distance from there.
std::optional<glm::vec2> AimAt(const GridPoint& point, const Grid& grid) {
    // Seen at an angle, a point above the floor and the floor beneath it project to different
    // screen positions. Each round casts a ray through the current guess, takes the height of the
    // floor it hits and projects the point again at that height, keeping x and z. With the point
    // at y 0.5 over a flat floor at y 0, the first round moves it to y 0 and the second finds no
    // difference and stops.
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return std::nullopt;
    glm::vec3 floor = point.point();
    std::optional<glm::vec2> screen = ScreenOf(floor);
    for (int round = 0; round < 3 && screen; ++round) {
        engine::RaycastHit hit;
        // With no floor under the ray, the last guess stands.
        if (!engine::Physics::Raycast(camera->ScreenPointToRay(*screen), grid.floorMask, hit))
            break;
        if (std::abs(hit.point.y - floor.y) < 1e-4f) break;
        floor.y = hit.point.y;
        screen = ScreenOf(floor);
    }
    return screen;
}

// True once no object is held and no character is frozen, which includes a scene with neither.
// LookForDrag waits for this before it reads the level.
bool Settled() {
    for (const GridObject* gridObject : engine::Component::FindObjectsOfType<GridObject>())
        if (gridObject->dragging()) return false;
    for (const CharacterBehaviour* character :
         engine::Component::FindObjectsOfType<CharacterBehaviour>())
        if (character->frozen()) return false;
    return true;
}

}  // namespace

// Each call sets exactly one input frame, through Press, Hold, Release or Idle. FollowLevel runs
// before the search because LookForDrag relies on level_ and on the counters it resets.
void Autoplayer::WriteFrame(int) {
    CountWins();
    FollowLevel();
    switch (doing_) {
        case Doing::Clicking:
            Click();
            return;
        case Doing::Dragging:
            Drag();
            return;
        case Doing::Looking:
            break;
    }
    if (wait_ > 0) {
        --wait_;
        Idle();
        return;
    }
    // Finished is asked just between gestures, so a press already begun still gets its release.
    // When a search returns true it has already written this frame's input, and an Idle after it
    // would overwrite the press.
    if (!Finished() && (LookForButton() || LookForDrag())) return;
    Idle();
}

void Autoplayer::CountWins() {
    if (wins_.Look()) engine::Log::Info("autoplay: level won ({} so far)", wins_.levelsWon());
}

void Autoplayer::FollowLevel() {
    const engine::Ref<LevelWinHandler> level(
        engine::Component::FindObjectOfType<LevelWinHandler>());
    // A different handler, or none, counts as a new level: the give-up flag and the counters start
    // again.
    if (level == level_) return;
    level_ = level;
    gaveUp_ = false;
    levelDrags_ = 0;
    wonLooks_ = 0;
}

// Clicks only after buttonPatience looks in a row have found the same button, or the advert
// showing. With a patience of 3, the first two looks return false and the third presses. Until
// then WriteFrame goes on to LookForDrag.
bool Autoplayer::LookForButton() {
    engine::Button* button = nullptr;
    engine::LocalAdService& ads = engine::LocalAdService::Get();
    if (ads.isShowing()) {
        // The advert's close button is pressed where the service says it is.
        clickAt_ = ads.closeButtonRect().center();
        // Forgetting the candidate means that a button found after the advert fails the comparison
        // below and starts its count from zero.
        candidate_ = nullptr;
        if (++adFrames_ < buttonPatience) return false;
    } else {
        adFrames_ = 0;
        button = ScreenButton();
        if (!button) {
            candidate_ = nullptr;
            candidateFrames_ = 0;
            return false;
        }
        if (!(engine::Ref<engine::Button>(button) == candidate_)) {
            candidate_ = button;
            candidateFrames_ = 0;
        }
        if (++candidateFrames_ < buttonPatience) return false;
        clickAt_ =
            button->gameObject().GetComponent<engine::RectTransform>()->ScreenRect().center();
    }
    // Cleared so that the same button, if it is still there after the click, must wait out its
    // full patience again.
    candidate_ = nullptr;
    candidateFrames_ = 0;
    adFrames_ = 0;
    doing_ = Doing::Clicking;
    step_ = 0;
    Click();
    return true;
}

std::optional<Autoplayer::PlannedDrag> Autoplayer::PlanDrag(const LevelPuzzle& puzzle,
                                                            std::string& whyNot) {
    const PuzzleSolver::Plan plan = PuzzleSolver::Solve(puzzle);
    // A plan that is solved but has no drags is refused too, since front() below needs at least
    // one.
    if (!plan.solved || plan.drags.empty()) {
        whyNot = "no sequence of drags wins this level";
        return std::nullopt;
    }
    const PuzzleSolver::Drag& drag = plan.drags.front();
    GridObject* gridObject = puzzle.items()[drag.item].gridObject.get();
    GridPoint* point = puzzle.points()[drag.point].gridPoint.get();
    const Grid* grid = gridObject ? GridFinder::FindGridWithID(gridObject->gridId) : nullptr;
    const std::optional<glm::vec2> from = gridObject ? PressPointOf(*gridObject) : std::nullopt;
    const std::optional<glm::vec2> to = point && grid ? AimAt(*point, *grid) : std::nullopt;
    if (!from || !to) {
        whyNot = "cannot reach " + puzzle.items()[drag.item].name + " with the pointer";
        return std::nullopt;
    }
    return PlannedDrag{gridObject, point, *from, *to, plan.drags.size()};
}

bool Autoplayer::LookForDrag() {
    if (gaveUp_ || !InPlay() || !Settled()) return false;
    // The handler can report the win while the state is still in play; no further drag is started
    // then.
    if (const LevelWinHandler* handler = level_.get(); handler && handler->won()) return false;
    const LevelPuzzle puzzle = LevelPuzzle::FromWorld();
    if (puzzle.Won(puzzle.start())) {
        // The game sees it too within a frame or two; if it never does, say so once.
        if (++wonLooks_ * settleFrames > wonPatience)
            GiveUp("the level reads as won but the game does not end it");
        wait_ = settleFrames;
        return false;
    }
    // Only looks in a row that read as won count towards wonPatience.
    wonLooks_ = 0;
    std::string whyNot;
    const std::optional<PlannedDrag> planned = PlanDrag(puzzle, whyNot);
    if (!planned) {
        GiveUp(whyNot);
        return false;
    }
    // Counted before the drag starts, so dragsPerLevel drags are allowed and the next attempt
    // gives up.
    if (++levelDrags_ > dragsPerLevel) {
        GiveUp("the level is still not won after " + std::to_string(dragsPerLevel) + " drags");
        return false;
    }
    engine::Log::Info("autoplay: drag {} to {} ({} drags planned)",
                      planned->item->gameObject().name, planned->point->gameObject().name,
                      planned->dragsPlanned);
    dragged_ = planned->item;
    target_ = planned->point;
    from_ = planned->from;
    to_ = planned->to;
    doing_ = Doing::Dragging;
    step_ = 0;
    Drag();
    return true;
}

// Stops the drags but not the button presses: LookForButton never reads gaveUp_. The flag holds
// until FollowLevel sees another level.
void Autoplayer::GiveUp(const std::string& why) {
    gaveUp_ = true;
    engine::Log::Warning("autoplay: {}; leaving it alone", why);
}

void Autoplayer::Click() {
    // Press and release fall in two successive frames, so the game sees the button go down before
    // it comes up.
    if (step_++ == 0) {
        Press(clickAt_);
        return;
    }
    Release();
    doing_ = Doing::Looking;
    wait_ = settleFrames;
}

void Autoplayer::Drag() {
    const int step = step_++;
    // The press has one frame to take effect: from step 1 on, an object that is not being dragged
    // ends the gesture.
    if (step == 0) {
        Press(from_);
        return;
    }
    GridObject* gridObject = dragged_.get();
    // Let go when the pick-up failed, the object went, or the level ended under the finger.
    if (!gridObject || !gridObject->dragging() || !InPlay()) {
        // A failed pick-up still counts in dragsMade_, and the pause before the next look is the
        // same as after a full drag.
        Release();
        doing_ = Doing::Looking;
        wait_ = settleFrames;
        ++dragsMade_;
        return;
    }
    if (step <= moveFrames) {
        // Runs from just above 0 to exactly 1 at the last move step; if moveFrames were 10, step 5
        // would be halfway. The casts matter, as integer division would give 0 until that last
        // step.
        const float t = static_cast<float>(step) / static_cast<float>(moveFrames);
        Hold(from_ + (to_ - from_) * t);
        return;
    }
    const Grid* grid = GridFinder::FindGridWithID(gridObject->gridId);
    // Compares the grid's own latest point with the planned one, so the release waits for what the
    // game will act on, not for the pointer's position.
    const bool onTarget = grid && grid->canDrop() && grid->lastPoint() == target_;
    // The phantom shows where the drop lands; give it a moment if it is elsewhere.
    if (step <= moveFrames + holdFrames || (!onTarget && step <= moveFrames + 4 * holdFrames)) {
        Hold(to_);
        return;
    }
    // Reached on target after holdFrames, or off target once four times that has passed, so a drag
    // always ends.
    Release();
    doing_ = Doing::Looking;
    wait_ = settleFrames;
    ++dragsMade_;
}

// Remembers the position in pointer_, so that Release and Idle report the pointer where it was
// last put and it does not jump.
void Autoplayer::Press(glm::vec2 at) {
    pointer_ = at;
    engine::Input::SetFrame({.pointer = at, .primaryHeld = true, .primaryWentDown = true});
}

void Autoplayer::Hold(glm::vec2 at) {
    pointer_ = at;
    engine::Input::SetFrame({.pointer = at, .primaryHeld = true});
}

void Autoplayer::Release() {
    engine::Input::SetFrame({.pointer = pointer_, .primaryWentUp = true});
}

void Autoplayer::Idle() {
    engine::Input::SetFrame({.pointer = pointer_});
}
