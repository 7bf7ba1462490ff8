#pragma once
// Plays the game as a person would, through the input path only: each frame it looks at
// the world and writes that frame's pointer. It closes adverts, presses the home, continue
// and restart buttons once they have shown for a moment, and in play drags one item at a
// time towards a plan read from the level as it stands: press on the item, move over a few
// frames to where its point shows on the screen, release once the phantom stands there,
// then wait until the drop has settled and plan again.
#include <cstddef>
#include <optional>
#include <string>

#include "app/replay/FrameInputSource.h"
#include "autoplay/WinCounter.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"

class LevelPuzzle;
class LevelWinHandler;
namespace engine {
class Button;
}
namespace com::bramvik::tools::GridSystem {
class GridObject;
class GridPoint;
}  // namespace com::bramvik::tools::GridSystem

class Autoplayer : public FrameInputSource {
  public:
    // Frames a button must have been clickable before it is pressed (the win screen pops in).
    static constexpr int buttonPatience = 30;
    // Frames of a drag from the press to the target, and held there before letting go.
    static constexpr int moveFrames = 12;
    static constexpr int holdFrames = 3;
    // Frames after a release (and after every character's freeze) before the next look.
    static constexpr int settleFrames = 12;
    // Drags tried on one level before it is left alone.
    static constexpr int dragsPerLevel = 60;
    // Frames a level may read as won before the game ends it.
    static constexpr int wonPatience = 600;

    // Stops at the win screen of the `levels`-th won level; 0: plays on.
    explicit Autoplayer(int levels = 0) : levels_(levels) {}

    void WriteFrame(int index) override;
    bool Finished() const override { return levels_ > 0 && wins_.levelsWon() >= levels_; }

    // The first drag of a plan that wins the level as it stands: the item and its point, and
    // where on the screen to press and to let go. Empty, with `whyNot` said, when no plan
    // wins it or the pointer cannot reach the item or its point.
    struct PlannedDrag {
        com::bramvik::tools::GridSystem::GridObject* item = nullptr;
        com::bramvik::tools::GridSystem::GridPoint* point = nullptr;
        glm::vec2 from{0.0f};
        glm::vec2 to{0.0f};
        std::size_t dragsPlanned = 0;
    };
    static std::optional<PlannedDrag> PlanDrag(const LevelPuzzle& puzzle, std::string& whyNot);

    int levelsWon() const { return wins_.levelsWon(); }
    int dragsMade() const { return dragsMade_; }

  private:
    enum class Doing { Looking, Clicking, Dragging };

    void CountWins();
    void FollowLevel();
    bool LookForButton();
    bool LookForDrag();
    void Click();
    void Drag();
    void GiveUp(const std::string& why);

    void Press(glm::vec2 at);
    void Hold(glm::vec2 at);
    void Release();
    void Idle();

    int levels_;
    WinCounter wins_;
    int dragsMade_ = 0;

    engine::Ref<LevelWinHandler> level_;  // the level being played
    bool gaveUp_ = false;
    int levelDrags_ = 0;
    int wonLooks_ = 0;  // looks in a row that found the level won

    Doing doing_ = Doing::Looking;
    int step_ = 0;  // frames into the current gesture
    int wait_ = 0;  // frames to idle before the next look
    glm::vec2 pointer_{0.0f};

    engine::Ref<engine::Button> candidate_;  // the button being watched
    int candidateFrames_ = 0;
    int adFrames_ = 0;  // frames the advert has shown
    glm::vec2 clickAt_{0.0f};

    engine::Ref<com::bramvik::tools::GridSystem::GridObject> dragged_;
    engine::Ref<com::bramvik::tools::GridSystem::GridPoint> target_;
    glm::vec2 from_{0.0f};
    glm::vec2 to_{0.0f};
};
