// The room camera on a small fixture: a game scene (main camera with its brain, a virtual
// camera, the rooms handler and the stare target tagged "CST" under a root at (10, 0, 0))
// and level scenes added to it, each with or without a rooms asset of its name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/RegisterEffects.h"
#include "engine/render/Screen.h"
#include "engine/scenes/SceneManager.h"
#include "engine/vcam/FollowBody.h"
#include "engine/vcam/RegisterVcam.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/GameLogic/GameVariables.h"
#include "game/GameLogic/RegisterRooms.h"
#include "game/GameLogic/RoomsHandler.h"
#include "game/GameLogic/RoomsInfo.h"
#include "game/RegisterGame.h"
#include "tests/testkit/Near.h"
#include "tests/testkit/SceneTest.h"

namespace {

using engine::LoadSceneMode;
using engine::LogLevel;
using engine::SceneManager;
using glm::vec3;
using Lines = std::vector<std::string>;

using testkit::Near;

// Count and LinesSince compare these texts whole, so a changed word or full stop in the handler's
// messages fails the tests that use them.
const std::string kActivatedA = "Activated room with the id: A";
const std::string kNoAsset = "Can't find room info matching this scene!";
const std::string kNoRooms = "No rooms were found in the room asset for this scene!";
const std::string kNoTarget = "Can't find stare target!";

// Tests bring scenes in by two stages: LoadGame puts the game scene in place of everything,
// AddScene then puts a level on top. The handler reacts to the added scene during the load itself,
// while the camera is changed by the frames that follow, so most tests check the log and the
// active flag first and call Step before looking at the camera.
class RoomsTest : public testkit::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        RegisterGame();
        RegisterRooms();
        engine::RegisterVcam();
        engine::RegisterEffects();
        // The two literals are joined at compile time, so MOODGRID_TEST_SCENES_DIR has to expand
        // to a string literal. The names given to Resources::Load below are found under this root.
        engine::Resources::SetAssetsRoot(MOODGRID_TEST_SCENES_DIR "/rooms");
        ASSERT_NE(GameVariables::Default(), nullptr);
    }

    // The game scene, as the scene loader brings it in: in place of everything.
    void LoadGame() {
        // A failed fatal assertion returns from this helper alone; the test that called it carries
        // on with its next line.
        ASSERT_NE(SceneManager::LoadNow("RoomsGame", LoadSceneMode::Single), nullptr);
        ASSERT_EQ(Errors(), 0u);
        Step();
    }
    // No frame is stepped here, so a caller can see what the load alone has done before the first
    // refresh.
    void AddScene(const std::string& name) {
        ASSERT_NE(SceneManager::LoadNow(name, LoadSceneMode::Additive), nullptr);
    }
    // The game scene with the fixture level added to it, room A showing.
    void LoadGameAndLevel() {
        LoadGame();
        AddScene("RoomsLevel");
        // The link to the level's rooms is made within the load, so the handler has to be active
        // before the frame that applies room A.
        ASSERT_TRUE(handler().active());
        Step();
    }

    // The handler is searched for on each call because a single-mode load replaces it, and a kept
    // reference would then dangle. The check is an EXPECT since gtest's fatal assertions cannot be
    // used in a function that returns a value.
    static RoomsHandler& handler() {
        RoomsHandler* found = engine::Component::FindObjectOfType<RoomsHandler>();
        EXPECT_NE(found, nullptr);
        return *found;
    }
    static engine::VirtualCamera& vcam() {
        return *engine::Component::FindObjectOfType<engine::VirtualCamera>();
    }
    static engine::Camera& camera() { return *engine::Camera::main(); }
    // The tagged object has to be alive, as the result of the search is dereferenced unchecked.
    // The test that destroys the target calls this for the last time in doing so.
    static engine::Transform& stareTarget() {
        return engine::World::Get().FindWithTag("CST")->transform();
    }

    // Log lines written since `from` (an index into the captured lines).
    static Lines LinesSince(std::size_t from) {
        Lines lines;
        const auto& captured = engine::Log::Captured();
        for (std::size_t i = from; i < captured.size(); ++i)
            lines.push_back(captured[i].text);
        return lines;
    }
    static std::size_t Mark() { return engine::Log::Captured().size(); }
    // Counts over the whole captured log, not from a mark, and a line has to match in both level
    // and full text. The conditional binds more loosely than the two comparisons, so it turns
    // their joint result into 1 or 0.
    static std::size_t Count(const std::string& text, LogLevel level) {
        std::size_t count = 0;
        for (const engine::LogLine& line : engine::Log::Captured())
            count += line.level == level && line.text == text ? 1 : 0;
        return count;
    }
};

TEST_F(RoomsTest, AnAddedLevelShowsItsFirstRoomThroughTheCamera) {
    LoadGame();
    const glm::quat rotation = camera().transform().rotation();
    const std::size_t mark = Mark();
    AddScene("RoomsLevel");
    EXPECT_EQ(LinesSince(mark), (Lines{"Attempting to get scene's room info...",
                                       "Scene that we tried to load rooms info for was RoomsLevel",
                                       "Rooms Info asset was found successfully!", kActivatedA}));
    // The same four lines make up the whole Info log, so loading the game scene before the mark
    // wrote none.
    EXPECT_EQ(engine::Log::CapturedCount(LogLevel::Info), 4u);

    RoomsHandler& rooms = handler();
    EXPECT_TRUE(rooms.active());
    // Compared by address: the handler has to hold the very object that Resources hands out for
    // that name, not an equal copy.
    EXPECT_EQ(rooms.currentSceneRoom(), engine::Resources::Load<RoomsInfo>("RoomsLevel"));
    ASSERT_NE(rooms.currentActiveRoom(), nullptr);
    EXPECT_EQ(rooms.currentActiveRoom()->roomId, "A");

    Step();
    // The camera follows A's point from A's offset, through A's zoom (the screen has the
    // reference aspect ratio).
    EXPECT_EQ(vcam().Follow.get(), &stareTarget());
    // This is the local position, equal to the room's point as authored. The root's shift of 10
    // along x shows up only in the camera's world position below.
    EXPECT_EQ(stareTarget().localPosition(), vec3(1, 2, 3));
    ASSERT_NE(vcam().GetBody(), nullptr);
    EXPECT_EQ(vcam().GetBody()->followOffset, vec3(0, 12, -9));
    EXPECT_EQ(vcam().lens.orthographicSize, 6);
    // The stare target stands at (10, 0, 0) + (1, 2, 3); the camera keeps its own slant.
    EXPECT_TRUE(Near(camera().transform().position(), vec3(11, 2, 3) + vec3(0, 12, -9)));
    // The dot product of two unit quaternions is 1 when they are equal, so this shows that
    // following the target did not turn the camera.
    EXPECT_FLOAT_EQ(glm::dot(camera().transform().rotation(), rotation), 1.0f);
    EXPECT_EQ(camera().orthographicSize, 6);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(RoomsTest, TheRoomIsAppliedEveryFrame) {
    LoadGameAndLevel();
    // Moved by something else, the stare target and the offset are put back on the next frame.
    stareTarget().SetLocalPosition({50, 50, 50});
    vcam().GetBody()->followOffset = vec3(0);
    vcam().lens.orthographicSize = 1;
    Step();
    EXPECT_EQ(stareTarget().localPosition(), vec3(1, 2, 3));
    EXPECT_EQ(vcam().GetBody()->followOffset, vec3(0, 12, -9));
    EXPECT_EQ(vcam().lens.orthographicSize, 6);
    // One frame is enough for the camera to be right again, so the room is applied before the
    // camera is placed within that frame. In the other order the camera would have gone to the
    // spoiled target near (60, 50, 50).
    EXPECT_TRUE(Near(camera().transform().position(), {11, 14, -6}));
}

TEST_F(RoomsTest, TheRandomLevelSceneIsLeftToTheRandomizer) {
    LoadGame();
    std::size_t mark = Mark();
    AddScene("Level_X");  // a rooms asset of that name exists, and is not looked at
    Step(2);
    // Not even the "Attempting" line appears, so the scene is passed over before any lookup
    // begins.
    EXPECT_EQ(LinesSince(mark), Lines{});
    EXPECT_FALSE(handler().active());
    EXPECT_EQ(handler().currentSceneRoom(), nullptr);
    EXPECT_EQ(vcam().Follow.get(), nullptr);
    // (0, 0, 5) is where the game scene itself puts the stare target, so this means no room has
    // been applied.
    EXPECT_EQ(stareTarget().localPosition(), vec3(0, 0, 5));

    // Added after an authored level, it leaves that level's room showing.
    AddScene("RoomsLevel");
    Step();
    // The mark is taken again because adding RoomsLevel has written its own lines.
    mark = Mark();
    AddScene("Level_X");
    Step();
    EXPECT_EQ(LinesSince(mark), Lines{});
    EXPECT_TRUE(handler().active());
    EXPECT_EQ(handler().currentSceneRoom(), engine::Resources::Load<RoomsInfo>("RoomsLevel"));
    EXPECT_EQ(handler().currentActiveRoom()->roomId, "A");
    EXPECT_EQ(stareTarget().localPosition(), vec3(1, 2, 3));
}

TEST_F(RoomsTest, ASceneLoadedInPlaceOfTheOthersIsIgnored) {
    // The game scene itself is loaded in single mode, and has a rooms asset of its name.
    LoadGame();
    Step();
    EXPECT_FALSE(handler().active());
    EXPECT_EQ(handler().currentSceneRoom(), nullptr);
    EXPECT_EQ(handler().currentActiveRoom(), nullptr);
    // The next test shows that the game scene's asset does hold a room, G, which logs its
    // activation when linked. Zero Info lines therefore mean that this asset was not used.
    EXPECT_EQ(engine::Log::CapturedCount(LogLevel::Info), 0u);
    EXPECT_EQ(vcam().Follow.get(), nullptr);
    EXPECT_EQ(stareTarget().localPosition(), vec3(0, 0, 5));

    // Loading it again replaces the handler; the old one has left the event.
    EXPECT_EQ(SceneManager::sceneLoaded.count(), 1u);
    LoadGame();
    EXPECT_EQ(SceneManager::sceneLoaded.count(), 1u);
    EXPECT_FALSE(handler().active());
    EXPECT_EQ(Warnings(), 0u);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(RoomsTest, ALevelOpenedOnItsOwnLinksTheActiveScenesRooms) {
    // Set before the load because the handler picks its way while the scene comes in: with the
    // flag off it links the active scene's rooms instead of subscribing to later loads.
    GameVariables::Default()->fromLoader = false;
    LoadGame();  // stands in for a level scene opened on its own: it has a rooms asset
    EXPECT_EQ(Count("Activated room with the id: G", LogLevel::Info), 1u);
    EXPECT_TRUE(handler().active());
    EXPECT_EQ(SceneManager::sceneLoaded.count(), 0u);  // not listening for loads
    EXPECT_EQ(stareTarget().localPosition(), vec3(0, 1, 0));
    EXPECT_EQ(vcam().lens.orthographicSize, 9);

    const std::size_t mark = Mark();
    AddScene("RoomsLevel");
    Step();
    // With no subscription the added level cannot relink the handler, so room G stays although
    // RoomsLevel has rooms of its own.
    EXPECT_EQ(LinesSince(mark), Lines{});
    EXPECT_EQ(handler().currentActiveRoom()->roomId, "G");
}

// --- Zoom rule ------------------------------------------------------------------------------

struct ZoomCase {
    const char* name;
    int width, height;
    // The upper limit on the resulting orthographic size; it is applied after the aspect ratio has
    // been taken into account.
    float maximumZoom;
    float expected;  // room A: zoom 6, at the reference aspect ratio 0.5625
};

// The expected sizes follow 6 * 0.5625 / (width / height), cut off at the maximum. For 720 by 1920
// the ratio is 0.375, giving 6 * 1.5 = 9. For 540 by 1920 it is 0.28125, giving 12, or 10 where
// the maximum is 10. A square screen gives 3.375.
const ZoomCase kZoomCases[] = {
    {"ReferenceAspectGivesTheRoomZoom", 1080, 1920, 20, 6},
    {"HalfAsWideGivesTwice", 540, 1920, 20, 12},
    {"HalfAsWideCappedByTheMaximum", 540, 1920, 10, 10},
    {"SomewhatNarrower", 720, 1920, 20, 9},
    {"SquareIsWiderAndSmaller", 1080, 1080, 20, 3.375f},
    {"LandscapeIsSmallerStill", 1920, 1080, 20, 1.8984375f},
};

class ZoomTest : public RoomsTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(ZoomTest, ZoomFollowsTheScreensAspectRatioUpToTheMaximum) {
    const ZoomCase& c = GetParam();
    LoadGameAndLevel();
    // Changed after the level has been linked, so the capped case passes only if the refresh reads
    // the maximum anew instead of keeping the value from the load.
    GameVariables::Default()->maximumZoom = c.maximumZoom;
    engine::Screen::SetSize(c.width, c.height);  // a turn of the phone is followed at once
    Step();
    EXPECT_FLOAT_EQ(vcam().lens.orthographicSize, c.expected);
    EXPECT_FLOAT_EQ(camera().orthographicSize, c.expected);
    // Cross-multiplying tests for 9:16 in whole numbers: 1080 * 16 and 1920 * 9 are both 17280.
    // There the zoom must be exactly 6, whereas EXPECT_FLOAT_EQ above would let a few units of
    // rounding pass.
    if (c.width * 16 == c.height * 9) {
        EXPECT_EQ(vcam().lens.orthographicSize, 6);  // exactly
    }
}

// The lambda makes each case's name the suffix of its test name, so the names have to be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ZoomTest, ::testing::ValuesIn(kZoomCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Failures -------------------------------------------------------------------------------

TEST_F(RoomsTest, AnAssetNamedOtherwiseThanItsSceneLogsAndLeavesTheCamera) {
    LoadGame();
    Step();
    const vec3 cameraAt = camera().transform().position();
    const std::size_t mark = Mark();
    AddScene("RoomsMismatch");  // its asset is saved as RoomsMismatched
    EXPECT_EQ(LinesSince(mark),
              (Lines{"Attempting to get scene's room info...",
                     "Scene that we tried to load rooms info for was RoomsMismatch", kNoAsset}));
    EXPECT_EQ(Count(kNoAsset, LogLevel::Error), 1u);
    EXPECT_FALSE(handler().active());
    EXPECT_EQ(handler().currentSceneRoom(), nullptr);

    // Several frames are stepped so that an error repeated on each frame would show in the final
    // count, which has to stay at 1.
    Step(3);
    EXPECT_EQ(camera().transform().position(), cameraAt);
    EXPECT_EQ(camera().orthographicSize, 5);
    EXPECT_EQ(vcam().Follow.get(), nullptr);
    EXPECT_EQ(vcam().GetBody()->followOffset, vec3(0));
    EXPECT_EQ(stareTarget().localPosition(), vec3(0, 0, 5));
    EXPECT_EQ(Errors(), 1u);
}

TEST_F(RoomsTest, ALaterFailedLinkStopsTheRefresh) {
    LoadGameAndLevel();
    AddScene("RoomsMismatch");
    EXPECT_FALSE(handler().active());
    // At this width a working refresh would set the zoom to 12, so the 6 below proves that the
    // failed link switched it off.
    engine::Screen::SetSize(540, 1920);
    Step();
    EXPECT_EQ(vcam().lens.orthographicSize, 6);  // no longer refreshed

    // Without a rooms asset there is nothing to apply.
    const std::size_t errors = Errors();
    const std::size_t mark = Mark();
    // A direct call goes past the inactive state and reaches the check for rooms. It logs the "No
    // rooms" error, not the missing-asset one, and leaves the zoom alone.
    handler().RefreshCamera();
    EXPECT_EQ(LinesSince(mark), Lines{kNoRooms});
    EXPECT_EQ(Errors(), errors + 1);
    EXPECT_EQ(vcam().lens.orthographicSize, 6);
}

TEST_F(RoomsTest, AnAssetWithoutRoomsLogsAndStaysInactive) {
    LoadGame();
    AddScene("RoomsEmpty");
    EXPECT_EQ(Count("Rooms Info asset was found successfully!", LogLevel::Info), 1u);
    EXPECT_EQ(Count(kNoRooms, LogLevel::Error), 1u);
    EXPECT_FALSE(handler().active());
    // The empty asset is kept even though the link failed, so a non-null currentSceneRoom does not
    // mean that there is a room to show; currentActiveRoom has to be checked for that.
    EXPECT_EQ(handler().currentSceneRoom(), engine::Resources::Load<RoomsInfo>("RoomsEmpty"));
    EXPECT_EQ(handler().currentActiveRoom(), nullptr);
    Step(2);
    EXPECT_EQ(Errors(), 1u);
    EXPECT_EQ(vcam().Follow.get(), nullptr);
}

TEST_F(RoomsTest, WithoutAStareTargetEveryFrameLogsAndTheCameraStays) {
    LoadGameAndLevel();
    const vec3 cameraAt = camera().transform().position();
    // Destroyed at once, so that the target is already gone for the first of the three frames and
    // each of them logs.
    engine::World::Get().DestroyImmediate(stareTarget().gameObject());
    engine::Screen::SetSize(540, 1920);
    Step(3);
    EXPECT_EQ(Count(kNoTarget, LogLevel::Error), 3u);
    EXPECT_EQ(Errors(), 3u);
    EXPECT_TRUE(handler().active());
    // The narrower screen would have given 12. The zoom is still 6, so the refresh gives up on the
    // missing target before it writes the lens.
    EXPECT_EQ(vcam().lens.orthographicSize, 6);
    EXPECT_EQ(camera().transform().position(), cameraAt);
}

TEST_F(RoomsTest, WithoutAVirtualCameraEachRefreshFailsAndTheGameGoesOn) {
    LoadGameAndLevel();
    // The reference is cleared while the handler is active, so both frames run into it. Each
    // failure is logged as one error naming the field and does not stop the frames or switch the
    // handler off.
    handler().vCam = nullptr;
    Step(2);
    EXPECT_EQ(Errors(), 2u);
    for (const engine::LogLine& line : engine::Log::Captured())
        if (line.level == LogLevel::Error) {
            EXPECT_NE(line.text.find("MissingReference"), std::string::npos) << line.text;
            EXPECT_NE(line.text.find("vCam"), std::string::npos) << line.text;
        }
    EXPECT_TRUE(handler().active());
}

// --- Switches and authored values -----------------------------------------------------------

TEST_F(RoomsTest, SetActiveSwitchesTheRefreshOffAndOn) {
    LoadGameAndLevel();
    handler().SetActive(false);
    EXPECT_FALSE(handler().active());
    engine::Screen::SetSize(540, 1920);
    Step();
    EXPECT_EQ(vcam().lens.orthographicSize, 6);
    // The screen was resized while the refresh was off. The first frame after switching on works
    // from the current size, so the zoom goes straight from 6 to 12.
    handler().SetActive(true);
    Step();
    EXPECT_EQ(vcam().lens.orthographicSize, 12);
}

TEST_F(RoomsTest, AnAuthoredStareTargetIsUsedInsteadOfTheTaggedOne) {
    LoadGame();
    engine::SceneObject& own = Create("Own Target");
    // Assigned before the level is added, so that the first refresh already finds a target and has
    // no need to search by tag.
    handler().cameraStareTarget = &own.transform();
    AddScene("RoomsLevel");
    Step();
    EXPECT_EQ(own.transform().localPosition(), vec3(1, 2, 3));
    EXPECT_EQ(vcam().Follow.get(), &own.transform());
    EXPECT_EQ(stareTarget().localPosition(), vec3(0, 0, 5));
    // The own target is not under the root at (10, 0, 0), so the camera ends at (1, 14, -6)
    // instead of (11, 14, -6).
    EXPECT_TRUE(Near(camera().transform().position(), vec3(1, 2, 3) + vec3(0, 12, -9)));
}

TEST_F(RoomsTest, RoomsAreReadInOrderWithTheirFields) {
    const RoomsInfo* info = engine::Resources::Load<RoomsInfo>("RoomsLevel");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Note, "Asset name must match scene name.");
    ASSERT_EQ(info->roomsInScene.size(), 2u);
    // GetFirstRoom returns a pointer into the vector, not a copy, so it holds only as long as the
    // vector is not changed. For an empty list it returns null, as checked below.
    EXPECT_EQ(info->GetFirstRoom(), &info->roomsInScene[0]);
    const RoomsInfo::Room& b = info->roomsInScene[1];
    EXPECT_EQ(b.roomId, "B");
    EXPECT_EQ(b.roomCameraPoint, vec3(-7, 0, 4));
    EXPECT_EQ(b.roomZoom, 11);
    EXPECT_EQ(b.cameraOffset, vec3(3, 5, -2));
    EXPECT_EQ(engine::Resources::Load<RoomsInfo>("RoomsEmpty")->GetFirstRoom(), nullptr);
    // The default differs from the 6 and 11 of the authored rooms, so those values must have been
    // read from the asset.
    EXPECT_EQ(RoomsInfo::Room{}.roomZoom, 8);
    EXPECT_EQ(Errors(), 0u);
}

}  // namespace
