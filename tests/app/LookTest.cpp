// What the game looks like, drawn by the window's own scene renderer into pictures under a
// virtual display: every level at its start and its end (kept under build/screens/ for a
// person to judge), every object kind's own silhouette, a face that shows the mood, and a
// character's pose read from its clip file. A test run without a display runs itself again
// under xvfb-run. And the front ends' sources name no animation state: the poses are data.
#include <SDL.h>
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/window/SceneRenderer.h"
#include "autoplay/Autoplayer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/render/Animator.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBatch.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scenes/SceneManager.h"
#include "game/GameLogic/LevelWinHandler.h"
#include "game/RegisterGame.h"
#include "game/Utils/GameStatesManager.h"
#include "tests/app/Shell.h"
#include "tests/app/TempFolder.h"
#include "tests/testkit/SceneTest.h"

namespace {

namespace fs = std::filesystem;
using com::bramvik::template_::GameStates;
using com::bramvik::template_::GameStatesManager;

// An RGBA picture, rows from the bottom.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;

    // Four bytes a pixel, with y counted from the bottom row. In a picture 540 wide, (2, 1) starts
    // at byte (540 + 2) * 4 = 2168. Nothing is checked, so x and y must lie inside the picture.
    const unsigned char* At(int x, int y) const {
        return &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    }
    // PNG rows run from the top while these run from the bottom, so the rows are reversed into a
    // copy: of 960 rows, row 0 becomes row 959. Missing folders are made first; the result is
    // false if the file could not be written.
    bool Save(const fs::path& file) const {
        std::vector<unsigned char> flipped(pixels.size());
        const std::size_t row = static_cast<std::size_t>(width) * 4;
        for (int y = 0; y < height; ++y)
            std::copy_n(&pixels[static_cast<std::size_t>(y) * row], row,
                        &flipped[static_cast<std::size_t>(height - 1 - y) * row]);
        fs::create_directories(file.parent_path());
        return stbi_write_png(file.string().c_str(), width, height, 4, flipped.data(),
                              static_cast<int>(row)) != 0;
    }
};

// Pixels that differ from `background` (or from the other picture) by more than a little.
std::vector<bool> Mask(const Picture& picture, glm::ivec3 background) {
    std::vector<bool> mask(static_cast<std::size_t>(picture.width * picture.height));
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const unsigned char* p = picture.At(x, y);
            // The three colour differences are added up and alpha is left out. Against a
            // background of (255, 0, 255), a pixel of (250, 10, 250) differs by 20 and counts as
            // background; the sum has to pass 40.
            mask[static_cast<std::size_t>(y * picture.width + x)] =
                std::abs(p[0] - background.x) + std::abs(p[1] - background.y) +
                    std::abs(p[2] - background.z) >
                40;
        }
    return mask;
}

// Walks the bytes of `a` and reads `b` at the same places, so both pictures must have the same
// size. The tolerance is that of the mask above.
int DifferentPixels(const Picture& a, const Picture& b) {
    int count = 0;
    for (std::size_t i = 0; i + 3 < a.pixels.size(); i += 4)
        if (std::abs(a.pixels[i] - b.pixels[i]) + std::abs(a.pixels[i + 1] - b.pixels[i + 1]) +
                std::abs(a.pixels[i + 2] - b.pixels[i + 2]) >
            40)
            ++count;
    return count;
}

// A hidden window's GL context and a picture-sized framebuffer that the scene renderer
// draws into.
class Offscreen {
  public:
    // Returns at the first step that fails, which leaves the renderer empty and `ok()` false. The
    // handles start as null or zero, so the destructor can tell how far this got.
    Offscreen(int width, int height) : width_(width), height_(height) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        // SDL applies these attributes when the window is created, so they must be set before it.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        // The window is only there to own the context. Its size does not matter, as the drawing
        // goes to the framebuffer below.
        window_ = SDL_CreateWindow("look", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_) return;
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) return;
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glGenRenderbuffers(2, buffers_);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers_[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  buffers_[0]);
        // The second buffer holds depth, so nearer surfaces can hide farther ones whatever order
        // they are drawn in.
        glBindRenderbuffer(GL_RENDERBUFFER, buffers_[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  buffers_[1]);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return;
        // Made last, when a context is current and the framebuffer is complete. Being optional, it
        // can wait for that point.
        renderer_.emplace();
    }
    // The renderer goes first, while its context still exists, then the GL buffers, the context
    // and the window. Another order would leave GL calls without a context.
    ~Offscreen() {
        renderer_.reset();
        if (framebuffer_) {
            glDeleteRenderbuffers(2, buffers_);
            glDeleteFramebuffers(1, &framebuffer_);
        }
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // The GL handles have one owner; a copy would delete them a second time.
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    bool ok() const { return renderer_.has_value(); }
    const SceneRenderer& renderer() const { return *renderer_; }
    std::string error() const { return SDL_GetError(); }

    // The world as its main camera sees it now.
    Picture Draw() {
        // The screen size is global and a test or a reset may have changed it, so it is set to the
        // picture's size before each drawing.
        engine::Screen::SetSize(width_, height_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        renderer_->Draw({width_, height_});
        glFinish();
        Picture picture{width_, height_, {}};
        picture.pixels.resize(static_cast<std::size_t>(width_ * height_) * 4);
        // Rows are read without padding, which the offset arithmetic of the picture relies on. The
        // read starts at the lower left corner, hence rows from the bottom.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, picture.pixels.data());
        return picture;
    }

  private:
    int width_;
    int height_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    unsigned framebuffer_ = 0;
    unsigned buffers_[2] = {0, 0};
    std::optional<SceneRenderer> renderer_;
};

// The shell's own lookup gives 0 when the program is on the path, and its output is thrown away.
bool HaveXvfb() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

// Without a display, runs the current test again in a process under a virtual display and
// checks that it passed there; returns whether the caller should draw here.
bool DrawHereOrRerun() {
    // This also ends the recursion: the process started below has a display set by xvfb-run, so it
    // draws instead of starting another.
    if (std::getenv("DISPLAY")) return true;
    if (!HaveXvfb()) {
        ADD_FAILURE() << "no display, and xvfb-run is not installed (deps/debian.txt has it)";
        return false;
    }
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The link leads to the running test binary, wherever it was started from.
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    // The -a option picks a free display number, so several tests can do this at the same time.
    // The filter names just the current test.
    const apptest::ShellOutcome run =
        apptest::RunShell("xvfb-run -a -s '-screen 0 640x480x24' '" + self + "' --gtest_filter='" +
                          info->test_suite_name() + "." + info->name() + "' 2>&1");
    EXPECT_EQ(run.code, 0) << run.output;
    // A filter that matches nothing also exits with 0, so the output must say that one test
    // passed.
    EXPECT_NE(run.output.find("[  PASSED  ] 1 test"), std::string::npos) << run.output;
    // False after a pass as well: the other process has done the drawing and the checks, and the
    // caller just returns.
    return false;
}

const glm::ivec3 kBackground{255, 0, 255};  // no content is this colour

class LookTest : public testkit::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        RegisterGame();
    }

    // A camera at the game's slant, aimed at `target`, showing `halfHeight` units above and
    // below it.
    static engine::Camera& AimCamera(glm::vec3 target, float halfHeight) {
        // An existing main camera is aimed again, so one test can call this many times without
        // adding cameras. Only a camera made here gets the background colour that the masks look
        // for.
        engine::Camera* camera = engine::Camera::main();
        if (!camera) {
            engine::SceneObject& object = Create("Main Camera");
            object.tag = "MainCamera";
            camera = &object.AddComponent<engine::Camera>();
            camera->backgroundColor = glm::vec4(glm::vec3(kBackground) / 255.0f, 1.0f);
        }
        camera->orthographic = true;
        camera->orthographicSize = halfHeight;
        // A pitch of 60 degrees looks along (0, -0.866, 0.5). From 15 up and 8.66 back, 17.32
        // units along that line come out at the target, which is therefore the centre of the
        // picture. The offset and the angle must change together.
        camera->transform().SetPosition(target + glm::vec3(0, 15, -8.66f));
        camera->transform().SetEulerAngles({60, 0, 0});
        return *camera;
    }

    // Only the meshes: no labels, no shadows.
    static void MeshesOnly(engine::SceneObject& object) {
        for (auto* sprite : object.GetComponentsInChildren<engine::SpriteRenderer>(true))
            sprite->SetEnabled(false);
        for (auto* shadow : object.GetComponentsInChildren<engine::BlobShadow>(true))
            shadow->SetEnabled(false);
    }
};

TEST_F(LookTest, EveryLevelIsKeptAsAPictureAtItsStartAndItsEnd) {
    if (!DrawHereOrRerun()) return;
    constexpr int kLevels = 10;
    Offscreen screen(540, 960);
    ASSERT_TRUE(screen.ok()) << screen.error();
    const fs::path folder = MOODGRID_SCREENS_DIR;

    engine::SceneManager::LoadNow("Boot", engine::LoadSceneMode::Single);
    // Plays through the same frame interface as recorded input and finishes once the given number
    // of levels is won.
    Autoplayer player(kLevels);
    std::map<int, Picture> starts, ends;
    GameStates last = GameStates::loading;
    // The frame limit turns a player that gets stuck into a failed count of levels below instead
    // of an endless loop.
    for (int frame = 0; frame < 60000 && !player.Finished(); ++frame) {
        engine::Screen::SetSize(540, 960);
        // Input is written before the frame is stepped, so the step sees it.
        player.WriteFrame(frame);
        engine::World::Get().Frame(engine::Time::headlessStep);
        // There may be no states manager yet while the game boots; that counts as loading.
        const GameStatesManager* states = GameStatesManager::instance.get().get();
        const GameStates now = states ? states->currentState : GameStates::loading;
        // Draws only on the frame where the state changes, giving one picture for each entry into
        // play or game over rather than one for each frame.
        if (now != last && (now == GameStates::inGame || now == GameStates::gameOver)) {
            const int level = LevelWinHandler::currentLevelText;
            const bool start = now == GameStates::inGame;
            Picture picture = screen.Draw();
            const fs::path file =
                folder / ("Level_" + std::to_string(level) + (start ? "_start" : "_end") + ".png");
            EXPECT_TRUE(picture.Save(file)) << file;
            (start ? starts : ends)[level] = std::move(picture);
        }
        last = now;
    }
    EXPECT_EQ(player.levelsWon(), kLevels);
    for (int level = 1; level <= kLevels; ++level) {
        // Fatal and checked before the lookups, which would add an empty picture for a missing
        // level.
        ASSERT_TRUE(starts.count(level) && ends.count(level)) << "level " << level;
        const Picture& start = starts[level];
        // Rooms, people and things fill most of the picture; and the end is not the start
        // (people and things have moved, and everyone is happy).
        const std::vector<bool> drawn = Mask(start, {0, 0, 0});
        // The picture has 518400 pixels. More than 129600 of them must differ from black, and more
        // than 2592 must differ between start and end.
        EXPECT_GT(std::count(drawn.begin(), drawn.end(), true), start.width * start.height / 4)
            << "level " << level;
        EXPECT_GT(DifferentPixels(start, ends[level]), start.width * start.height / 200)
            << "level " << level;
    }
}

TEST_F(LookTest, AnyTwoObjectKindsDrawnAloneOverlapByLessThanFourFifthsOfTheirUnion) {
    if (!DrawHereOrRerun()) return;
    Offscreen screen(160, 160);
    ASSERT_TRUE(screen.ok()) << screen.error();
    // The camera stays put for the whole test, so the kinds are compared at the same scale and
    // place. Half a height of 1.1 puts 2.2 units across 160 pixels, about 73 pixels a unit.
    AimCamera({0, 0.6f, 0}, 1.1f);

    std::map<std::string, std::vector<bool>> silhouettes;
    // The kinds are the objects' negating statuses; each has its template of that name.
    const fs::path kinds = engine::Resources::AssetsRoot() / "Resources" / "Objects";
    // Folder order is not fixed, but the map sorts the kinds by name, so pairs are reported in a
    // steady order.
    for (const auto& entry : fs::directory_iterator(kinds)) {
        const std::string kind = entry.path().stem().string();
        engine::SceneObject* object = engine::Instantiate("Objects/" + kind);
        ASSERT_NE(object, nullptr) << kind;
        MeshesOnly(*object);
        silhouettes[kind] = Mask(screen.Draw(), kBackground);
        // Hidden again, or the next kind would be drawn together with this one.
        object->SetActive(false);
    }
    // A new object template changes this number, and its shape then has to differ enough from
    // those already there.
    ASSERT_EQ(silhouettes.size(), 16u) << "one silhouette per object kind";
    for (auto a = silhouettes.begin(); a != silhouettes.end(); ++a) {
        const auto drawn = std::count(a->second.begin(), a->second.end(), true);
        EXPECT_GT(drawn, 500) << a->first << " is hardly drawn";
        // Starts after `a`, so a pair is compared once and no kind with itself: 120 pairs for 16
        // kinds.
        for (auto b = std::next(a); b != silhouettes.end(); ++b) {
            int both = 0, either = 0;
            // `both` counts the pixels drawn in both masks, `either` those drawn in at least one.
            // With 700 and 1000 the overlap is 70 % and passes; 800 of 1000 would fail.
            for (std::size_t i = 0; i < a->second.size(); ++i) {
                both += a->second[i] && b->second[i];
                either += a->second[i] || b->second[i];
            }
            EXPECT_LT(both, either * 0.8) << a->first << " and " << b->first << " overlap by "
                                          << 100.0 * both / std::max(either, 1) << " %";
        }
    }
}

TEST_F(LookTest, ASatisfiedAndAnUnsatisfiedFaceDifferInTheirPixels) {
    if (!DrawHereOrRerun()) return;
    Offscreen screen(128, 128);
    ASSERT_TRUE(screen.ok()) << screen.error();
    engine::SceneObject* character = engine::Instantiate("Characters/Character");
    ASSERT_NE(character, nullptr);
    MeshesOnly(*character);
    // The head alone: a round skull and the face on it. A sphere looks the same however it
    // turns, so what differs between the moods is the face.
    engine::Transform& head = *character->transform().Find("Body")->Find("Figure")->Find("Head");
    // Switches off each mesh outside the head, and the hair too, because hair is not round and
    // would look different when the head turns.
    for (auto* mesh : character->GetComponentsInChildren<engine::MeshRenderer>(true))
        if (!mesh->transform().IsChildOf(head) || mesh->transform().Find("Hair") ||
            mesh->gameObject().name == "Hair")
            mesh->SetEnabled(false);
    engine::Transform& skull = *head.Find("Skull");
    auto* animator = character->GetComponentInChildren<engine::Animator>();
    ASSERT_NE(animator, nullptr);

    // The state is played first because the pose may move the head; the camera then follows the
    // skull to where it is now. That keeps the head centred, so a shifted body is not counted as a
    // changed face.
    auto face = [&](const std::string& state) {
        animator->Play(state);
        AimCamera(skull.position(), 0.36f);
        return screen.Draw();
    };
    const Picture sad = face("Droop");
    const Picture happy = face("Bounce");
    // Drawn again after the happy face to show that nothing of that pose stays behind. With no
    // difference between equal moods, what differs below comes from the mood.
    const Picture sadAgain = face("Droop");
    const std::vector<bool> skullPixels = Mask(sad, kBackground);
    const auto area = std::count(skullPixels.begin(), skullPixels.end(), true);
    ASSERT_GT(area, 128 * 128 / 4) << "the head fills the picture";
    EXPECT_EQ(DifferentPixels(sad, sadAgain), 0) << "the same mood draws the same face";
    // The head covers more than 4096 pixels by the check above, so at least 164 of them must
    // change, about one in twenty-five.
    EXPECT_GT(DifferentPixels(sad, happy), area / 25)
        << "a smile and raised brows against a frown and half-closed eyes";
    sad.Save(fs::path(MOODGRID_SCREENS_DIR) / "face_unsatisfied.png");
    happy.Save(fs::path(MOODGRID_SCREENS_DIR) / "face_satisfied.png");
}

TEST_F(LookTest, ACharacterIsDrawnByItsTwoBatchesAsItsPartsWouldBeDrawnAlone) {
    if (!DrawHereOrRerun()) return;
    Offscreen screen(160, 160);
    ASSERT_TRUE(screen.ok()) << screen.error();
    engine::SceneObject* character = engine::Instantiate("Characters/Character");
    ASSERT_NE(character, nullptr);
    MeshesOnly(*character);
    AimCamera({0, 0.9f, 0}, 1.6f);
    auto* jumper = character->transform()
                       .Find("Body")
                       ->Find("Figure")
                       ->Find("Torso")
                       ->gameObject()
                       .GetComponent<engine::MeshRenderer>();
    ASSERT_NE(jumper, nullptr);

    const Picture batched = screen.Draw();
    EXPECT_EQ(screen.renderer().drawCount(), 2) << "the figure and the head, each once";
    const int builds = screen.renderer().batchBuilds();
    EXPECT_EQ(DifferentPixels(batched, screen.Draw()), 0);
    EXPECT_EQ(screen.renderer().batchBuilds(), builds) << "nothing changed: nothing rebuilt";

    // A need's tint on the jumper: the figure's batch is built again, the head's is not.
    const glm::vec4 white = jumper->material()->color;
    jumper->material()->color = {0.9f, 0.2f, 0.2f, 1.0f};
    const Picture tinted = screen.Draw();
    EXPECT_EQ(screen.renderer().batchBuilds(), builds + 1);
    EXPECT_GT(DifferentPixels(batched, tinted), 300) << "the jumper shows the tint";
    jumper->material()->color = white;

    // The batches switched off: every renderer draws itself, and the picture is the same.
    const auto batches = character->GetComponentsInChildren<engine::MeshBatch>();
    ASSERT_EQ(batches.size(), 2u);
    for (engine::MeshBatch* batch : batches)
        batch->SetEnabled(false);
    const Picture alone = screen.Draw();
    EXPECT_GT(screen.renderer().drawCount(), 4) << "one draw per part";
    const std::vector<bool> drawn = Mask(alone, kBackground);
    const auto area = std::count(drawn.begin(), drawn.end(), true);
    ASSERT_GT(area, 1000);
    EXPECT_LT(DifferentPixels(batched, alone), area / 50);
}

// Wall feet: what stands on the floor darkens toward it, what lies under it does not.
struct FootCase {
    const char* name;
    const char* wallTemplate;
    glm::vec3 scale;
    float wallLow, wallHigh;  // world heights on the wall's face
    float slabLow, slabHigh;  // on the slab's face under the floor, if it has one
};

class WallFootTest : public LookTest, public ::testing::WithParamInterface<FootCase> {};

TEST_P(WallFootTest, AWallsFootIsDarkerThanItsTopAndTheSlabUnderTheFloorIsUntouched) {
    if (!DrawHereOrRerun()) return;
    const FootCase& c = GetParam();
    constexpr int kSize = 160;
    constexpr float kCentre = 0.3f, kHalf = 0.7f;
    Offscreen screen(kSize, kSize);
    ASSERT_TRUE(screen.ok()) << screen.error();
    engine::SceneObject* wall = engine::Instantiate(c.wallTemplate);
    ASSERT_NE(wall, nullptr);
    wall->transform().SetLocalScale(c.scale);
    // Level with the floor, looking straight at the wall's front.
    engine::Camera& camera = AimCamera({0, kCentre, 0}, kHalf);
    camera.transform().SetPosition({0, kCentre, -5});
    camera.transform().SetEulerAngles({0, 0, 0});
    auto brightness = [&](const Picture& picture, float height) {
        const int row = static_cast<int>((height - (kCentre - kHalf)) / (2 * kHalf) * kSize);
        const unsigned char* p = picture.At(kSize / 2, row);
        EXPECT_NE(glm::ivec3(p[0], p[1], p[2]), kBackground) << c.name << " at " << height;
        return p[0] + p[1] + p[2];
    };
    const Picture shaded = screen.Draw();
    auto* batch = wall->GetComponent<engine::MeshBatch>();
    ASSERT_NE(batch, nullptr);
    batch->footShade = 0;
    const Picture flat = screen.Draw();

    EXPECT_LT(brightness(shaded, c.wallLow) + 30, brightness(shaded, c.wallHigh))
        << c.name << ": the wall's foot is darker than its top";
    EXPECT_LT(brightness(shaded, c.wallLow) + 30, brightness(flat, c.wallLow))
        << c.name << ": the foot is darker than without the shade";
    if (c.slabLow != c.slabHigh) {
        for (float height : {c.slabLow, c.slabHigh})
            EXPECT_NEAR(brightness(shaded, height), brightness(flat, height), 3)
                << c.name << ": the slab under the floor is untouched at " << height;
    }
}

const FootCase kFootCases[] = {
    {"RoomWall", "Rooms/Wall", {3, 1, 0.3f}, 0.22f, 0.88f, 0, 0},
    {"TerraceWallOnItsTile", "Generative/Wall", {1, 1, 1}, 0.05f, 0.45f, -0.17f, -0.03f},
};
INSTANTIATE_TEST_SUITE_P(Walls, WallFootTest, ::testing::ValuesIn(kFootCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The centre of what is drawn, in pixels.
glm::vec2 Centroid(const Picture& picture) {
    // Averages the positions of the drawn pixels, with y rising from the bottom. An empty picture
    // gives (-1, -1), which no drawn pixel can produce.
    const std::vector<bool> mask = Mask(picture, kBackground);
    glm::vec2 sum{0.0f};
    float count = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (mask[static_cast<std::size_t>(y * picture.width + x)]) {
                sum += glm::vec2(x, y);
                ++count;
            }
    return count > 0 ? sum / count : glm::vec2(-1.0f);
}

TEST_F(LookTest, AChangedClipFileChangesTheDrawnPoseWithNoCodeChanged) {
    if (!DrawHereOrRerun()) return;
    Offscreen screen(160, 160);
    ASSERT_TRUE(screen.ok()) << screen.error();
    apptest::TempFolder folder;
    const fs::path assets = folder.path() / "assets";
    // The test rewrites a clip, so it works on a copy and leaves the shipped assets alone.
    fs::copy(MOODGRID_ASSETS_DIR, assets, fs::copy_options::recursive);

    auto drawHappy = [&] {
        // The reset comes first because it drops what was loaded, so the second call reads the
        // clip file anew. It also puts the shipped assets back, so the root must be set after it.
        testkit::ResetEverything();
        RegisterGame();
        engine::Resources::SetAssetsRoot(assets);
        engine::SceneObject* character = engine::Instantiate("Characters/Character");
        // A fatal check cannot be used in a lambda that returns a value, so an empty picture
        // reports the failure and the caller tests for it.
        if (!character) return Picture{};
        MeshesOnly(*character);
        character->GetComponentInChildren<engine::Animator>()->Play("Bounce");
        // Half a height of 1.6 puts 3.2 units across 160 pixels, which is 50 pixels a unit; the
        // shift expected below depends on it.
        AimCamera({0, 0.9f, 0}, 1.6f);
        return screen.Draw();
    };
    const Picture before = drawHappy();
    ASSERT_FALSE(before.pixels.empty());

    // The designer moves the whole figure half a unit to its right in the happy clip.
    const fs::path clipFile = assets / "Resources" / "Animations" / "Character" / "Bounce.json";
    std::ifstream in(clipFile);
    // The last argument lets the file contain comments. A malformed clip throws here and fails the
    // test.
    nlohmann::json clip = nlohmann::json::parse(in, nullptr, true, true);
    in.close();
    int moved = 0;
    for (nlohmann::json& track : clip["tracks"])
        if (track["path"] == "Figure" && track["property"] == "Position")
            for (nlohmann::json& key : track["keys"]) {
                // Each key moves by the same amount, so the motion keeps its shape and is only
                // displaced.
                key["value"][0] = key["value"][0].get<float>() + 0.5f;
                ++moved;
            }
    // If no key matched, the file would be written back unmoved and the missing shift would be
    // blamed on the drawing.
    ASSERT_GT(moved, 0) << "the happy clip moves the figure";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // next drawing loads it.
    std::ofstream(clipFile) << clip.dump(2);

    const Picture after = drawHappy();
    ASSERT_FALSE(after.pixels.empty());
    EXPECT_EQ(engine::Log::CapturedCount(engine::LogLevel::Error), 0u);
    // Half a unit at 50 pixels a unit, to the right on the screen.
    const glm::vec2 shift = Centroid(after) - Centroid(before);
    EXPECT_NEAR(shift.x, 25.0f, 6.0f);
    EXPECT_NEAR(shift.y, 0.0f, 3.0f);
}

}  // namespace

namespace {

// The names of the animation states that the needs ask for, from the status assets.
std::set<std::string> AnimationStateNames() {
    std::set<std::string> names;
    const fs::path statuses = fs::path(MOODGRID_ASSETS_DIR) / "Resources" / "Statuses";
    for (const auto& entry : fs::directory_iterator(statuses)) {
        std::ifstream in(entry.path());
        // Parsing accepts comments and does not throw. A file that is not JSON gives a discarded
        // value, which contains no field and adds no name.
        const nlohmann::json status = nlohmann::json::parse(in, nullptr, false, true);
        for (const char* field : {"statusAnimationClip", "statusRemovedAnimationClip"})
            if (status.contains(field)) names.insert(status[field].get<std::string>());
    }
    return names;
}

// Reads source files only, so it uses no fixture and needs no display.
TEST(LookSourcesTest, TheFrontEndsNameNoAnimationState) {
    const std::set<std::string> states = AnimationStateNames();
    // With no names found the loops below would check nothing and pass.
    ASSERT_GE(states.size(), 2u);
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(MOODGRID_SOURCE_DIR) / "app")) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        for (const std::string& state : states) {
            // Matches whole words, so Bounce is found in "Bounce" but not in "Bouncer". The text
            // is searched as it stands, so a name in a comment counts as well.
            const std::regex word("\\b" + state + "\\b");
            EXPECT_FALSE(std::regex_search(text, word))
                << entry.path() << " names the animation state " << state
                << ": poses belong in the clips, the front end only draws";
        }
    }
}

}  // namespace
