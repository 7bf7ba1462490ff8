// The window: the built binary under a virtual display (its picture, its summary, and what it
// says where there is no display at all), and in-process the mouse and finger mapping and the
// layout of text.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/window/InputMapper.h"
#include "app/window/MixerBackend.h"
#include "app/window/UiRenderer.h"
#include "app/window/Window.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scenes/SceneManager.h"
#include "game/GameLogic/CharacterBehaviour.h"
#include "game/GameLogic/GameVariables.h"
#include "game/RegisterGame.h"
#include "tests/app/Shell.h"
#include "tests/app/TempFolder.h"
#include "tests/testkit/SceneTest.h"

namespace {

using Outcome = apptest::ShellOutcome;
using apptest::RunShell;

std::string LastLine(const std::string& text) {
    std::string trimmed = text;
    while (!trimmed.empty() && trimmed.back() == '\n')
        trimmed.pop_back();
    const std::size_t start = trimmed.rfind('\n');
    return start == std::string::npos ? trimmed : trimmed.substr(start + 1);
}

bool HaveXvfb() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

struct Rgb {
    int r = 0, g = 0, b = 0;
};

class Picture {
  public:
    explicit Picture(const std::string& file) {
        pixels_ = stbi_load(file.c_str(), &width_, &height_, &channels_, 3);
    }
    ~Picture() { stbi_image_free(pixels_); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool loaded() const { return pixels_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The mean of the 5 x 5 pixels around a screen point (pixels from the bottom left).
    Rgb Around(glm::vec2 screen) const {
        const int cx = static_cast<int>(screen.x);
        const int cy = height_ - 1 - static_cast<int>(screen.y);
        Rgb sum;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const unsigned char* p = pixels_ + 3 * ((cy + dy) * width_ + (cx + dx));
                sum.r += p[0];
                sum.g += p[1];
                sum.b += p[2];
            }
        return {sum.r / 25, sum.g / 25, sum.b / 25};
    }
    std::size_t DistinctColours() const {
        std::set<int> colours;
        for (int i = 0; i < width_ * height_; ++i)
            colours.insert(pixels_[3 * i] << 16 | pixels_[3 * i + 1] << 8 | pixels_[3 * i + 2]);
        return colours.size();
    }

  private:
    unsigned char* pixels_ = nullptr;
    int width_ = 0, height_ = 0, channels_ = 0;
};

std::string Describe(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ")";
}

class WindowTest : public testkit::SceneTest {
  protected:
    // Where the torso of the fixture's character `name` lands on a screen of `size`, by the
    // main camera's own maths over the level as loaded here.
    static glm::vec2 TorsoOnScreen(const std::string& name, glm::ivec2 size) {
        engine::Screen::SetSize(size.x, size.y);
        for (CharacterBehaviour* character :
             engine::Component::FindObjectsOfType<CharacterBehaviour>()) {
            if (character->gameObject().name != name) continue;
            auto* torso = character->GetComponentInChildren<engine::SkinnedMeshRenderer>();
            engine::Camera* camera = engine::Camera::main();
            if (!torso || !camera) break;
            return glm::vec2(camera->WorldToScreenPoint(torso->transform().position()));
        }
        ADD_FAILURE() << "the fixture level has no character '" << name << "' with a torso";
        return {-1, -1};
    }
};

TEST_F(WindowTest, FixtureLevelShotShowsTheSatisfiedTorsoWhiteAndTheHungryOneTinted) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    apptest::TempFolder folder;
    const std::string shot = (folder.path() / "shot.png").string();
    const std::string prefs = (folder.path() / "prefs.json").string();
    const Outcome run =
        RunShell("xvfb-run -a -s '-screen 0 1080x1920x24' '" + std::string(MOODGRID_BIN) +
                 "' --scene FixtureLevel --frames 60 --seed 7 --profile --screenshot '" + shot +
                 "' --prefs '" + prefs + "' 2>&1");
    ASSERT_EQ(run.code, 0) << run.output;
    // Every picture the level shows is there.
    EXPECT_EQ(run.output.find("no picture at"), std::string::npos) << run.output;

    const nlohmann::json summary = nlohmann::json::parse(LastLine(run.output), nullptr, false);
    ASSERT_TRUE(summary.is_object()) << run.output;
    EXPECT_EQ(summary["frames"], 60);
    EXPECT_EQ(summary["window"], true);
    EXPECT_EQ(summary["state"], "inGame");
    EXPECT_GT(summary["logicMicros"]["median"].get<double>(), 0.0);
    EXPECT_GT(summary["drawMicros"]["median"].get<double>(), 0.0);
    EXPECT_GE(summary["drawMicros"]["p95"].get<double>(),
              summary["drawMicros"]["median"].get<double>());

    const Picture picture(shot);
    ASSERT_TRUE(picture.loaded()) << "no PNG at " << shot;
    EXPECT_EQ(picture.width(), 540);
    EXPECT_EQ(picture.height(), 960);
    // Lit shapes, emoji and text make thousands of colours; a blank frame has one.
    EXPECT_GT(picture.DistinctColours(), 1000u);

    // The same level, loaded here, says where the two torsos are.
    RegisterGame();
    if (GameVariables* settings = GameVariables::Default()) settings->fromLoader = false;
    engine::SceneManager::LoadNow("FixtureLevel", engine::LoadSceneMode::Single);
    Step(2);
    const glm::ivec2 size{picture.width(), picture.height()};
    const glm::vec2 frost = TorsoOnScreen("Frost", size);
    const glm::vec2 chef = TorsoOnScreen("Chef", size);
    for (const auto& [name, point] : {std::pair{"Frost", frost}, std::pair{"Chef", chef}}) {
        ASSERT_TRUE(point.x >= 3 && point.y >= 3 && point.x < size.x - 3 && point.y < size.y - 3)
            << name << "'s torso is off the picture, at " << point.x << ", " << point.y
            << ": the level's camera does not frame it on a portrait screen";
    }

    // Frost stands by the heater, satisfied: no tint, a white torso, only shaded.
    const Rgb white = picture.Around(frost);
    EXPECT_GT(std::min({white.r, white.g, white.b}), 190) << Describe(white);
    EXPECT_LT(std::max({white.r, white.g, white.b}) - std::min({white.r, white.g, white.b}), 24)
        << Describe(white);
    // Chef is still hungry: his torso keeps the warm tint of his need.
    const Rgb warm = picture.Around(chef);
    EXPECT_GT(warm.r - warm.b, 70) << Describe(warm);
}

TEST(WindowBinaryTest, WithoutADisplayItNamesAHeadlessCommandThatPlaysTheGame) {
    const Outcome run =
        RunShell("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" +
                 std::string(MOODGRID_BIN) + "' --scene FixtureLevel --frames 5 2>&1 >/dev/null");
    EXPECT_EQ(run.code, 3) << run.output;
    EXPECT_NE(run.output.find("no display"), std::string::npos) << run.output;
    const std::string told = "to play without one: moodgrid ";
    const std::size_t at = run.output.find(told);
    ASSERT_NE(at, std::string::npos) << run.output;
    const std::string arguments = LastLine(run.output.substr(at + told.size()));
    EXPECT_NE(arguments.find("--headless"), std::string::npos) << arguments;

    // The command it names plays the game from its start and ends in a summary.
    const Outcome headless = RunShell("env -u DISPLAY '" + std::string(MOODGRID_BIN) + "' " +
                                      arguments + " --frames 30 2>/dev/null");
    EXPECT_EQ(headless.code, 0) << arguments << "\n" << headless.output;
    const nlohmann::json summary = nlohmann::json::parse(LastLine(headless.output), nullptr, false);
    ASSERT_TRUE(summary.is_object()) << headless.output;
    EXPECT_EQ(summary["scene"], Window::DefaultScene());
    EXPECT_EQ(summary["errors"], 0) << headless.output;
}

TEST(WindowBinaryTest, TheWindowOpensTheGameAtItsBootScene) {
    RegisterGame();
    EXPECT_STREQ(Window::DefaultScene(), "Boot");
}

class MixerBackendTest : public testkit::SceneTest {};

TEST_F(MixerBackendTest, HeldOutputFreezesEverySoundAndKeepsTheGamesOwnPauses) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);  // never heard, wherever the tests run
    std::unique_ptr<MixerBackend> mixer = MixerBackend::Open();
    ASSERT_TRUE(mixer);
    // SDL_mixer marks a paused channel with SDL's clock, which reads 0 in its first
    // millisecond: a pause then would not hold.
    SDL_Delay(5);
    const MixerBackend::Voice music = mixer->Start(engine::AudioClip("happy"), 1, true);
    const MixerBackend::Voice paused = mixer->Start(engine::AudioClip("coin"), 1, true);
    const MixerBackend::Voice resumed = mixer->Start(engine::AudioClip("sad"), 1, true);
    ASSERT_TRUE(music && paused && resumed);
    mixer->Pause(paused);
    mixer->Pause(resumed);
    SDL_Delay(20);

    mixer->HoldOutput(true);
    EXPECT_TRUE(mixer->outputHeld());
    // Held is not paused: the game still hears its music, and its own pauses stay.
    EXPECT_TRUE(mixer->IsSounding(music));
    EXPECT_FALSE(mixer->IsSounding(paused));
    const float musicAt = mixer->Position(music);
    const MixerBackend::Voice startedHeld = mixer->Start(engine::AudioClip("win"), 1, false);
    mixer->Resume(resumed);  // sounds again, once the output is let go
    SDL_Delay(200);
    EXPECT_EQ(mixer->Position(music), musicAt);
    EXPECT_EQ(mixer->Position(startedHeld), 0.0f);

    mixer->HoldOutput(false);
    EXPECT_FALSE(mixer->outputHeld());
    EXPECT_TRUE(mixer->IsSounding(music));
    EXPECT_FALSE(mixer->IsSounding(paused));
    EXPECT_TRUE(mixer->IsSounding(resumed));
    EXPECT_TRUE(mixer->IsSounding(startedHeld));
    // The held fifth of a second does not count: the music goes on from where it was held.
    EXPECT_LT(mixer->Position(music), musicAt + 0.1f);
}

SDL_Event MouseButton(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

TEST(InputMapperTest, MouseCountsFromTheBottomInDrawablePixelsAndAClickSpansTwoFrames) {
    InputMapper mapper;
    mapper.SetSizes({100, 200}, {200, 400});  // a dense display: two pixels a point
    mapper.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 0));
    mapper.Handle(MouseButton(SDL_MOUSEBUTTONUP, 10, 0));

    const engine::InputFrame down = mapper.TakeFrame();
    EXPECT_FLOAT_EQ(down.pointer.x, 21.0f);
    EXPECT_FLOAT_EQ(down.pointer.y, 399.0f);  // the top row is the highest
    EXPECT_TRUE(down.primaryWentDown);
    EXPECT_TRUE(down.primaryHeld);
    EXPECT_FALSE(down.primaryWentUp);

    const engine::InputFrame up = mapper.TakeFrame();
    EXPECT_FALSE(up.primaryWentDown);
    EXPECT_FALSE(up.primaryHeld);
    EXPECT_TRUE(up.primaryWentUp);

    const engine::InputFrame idle = mapper.TakeFrame();
    EXPECT_FALSE(idle.primaryWentDown || idle.primaryWentUp || idle.primaryHeld);
}

TEST(InputMapperTest, FingersGoThroughTheirPhasesWithSmallIds) {
    InputMapper mapper;
    mapper.SetSizes({100, 100}, {100, 100});
    mapper.Handle(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f));
    mapper.Handle(Finger(SDL_FINGERDOWN, 93, 0.5f, 0.5f));
    engine::InputFrame frame = mapper.TakeFrame();
    ASSERT_EQ(frame.touches.size(), 2u);
    EXPECT_EQ(frame.touches[0].fingerId, 0);
    EXPECT_EQ(frame.touches[1].fingerId, 1);
    EXPECT_EQ(frame.touches[0].phase, engine::TouchPhase::Began);
    EXPECT_FLOAT_EQ(frame.touches[0].position.x, 25.0f);
    EXPECT_FLOAT_EQ(frame.touches[0].position.y, 75.0f);

    mapper.Handle(Finger(SDL_FINGERMOTION, 77, 0.3f, 0.25f));
    frame = mapper.TakeFrame();
    ASSERT_EQ(frame.touches.size(), 2u);
    EXPECT_EQ(frame.touches[0].phase, engine::TouchPhase::Moved);
    EXPECT_EQ(frame.touches[1].phase, engine::TouchPhase::Stationary);

    // Lifted, then a new finger in the same frame: the new one takes the free id 0 only
    // once the old one has ended.
    mapper.Handle(Finger(SDL_FINGERUP, 77, 0.3f, 0.25f));
    mapper.Handle(Finger(SDL_FINGERDOWN, 12, 0.9f, 0.9f));
    frame = mapper.TakeFrame();
    ASSERT_EQ(frame.touches.size(), 3u);
    EXPECT_EQ(frame.touches[0].phase, engine::TouchPhase::Ended);
    EXPECT_EQ(frame.touches[2].phase, engine::TouchPhase::Began);
    EXPECT_EQ(frame.touches[2].fingerId, 2);

    // A tap inside one frame still begins before it ends; losing the focus cancels.
    mapper.Handle(Finger(SDL_FINGERDOWN, 40, 0.1f, 0.1f));
    mapper.Handle(Finger(SDL_FINGERUP, 40, 0.1f, 0.1f));
    frame = mapper.TakeFrame();
    ASSERT_EQ(frame.touches.size(), 3u);
    EXPECT_EQ(frame.touches[2].fingerId, 0);
    EXPECT_EQ(frame.touches[2].phase, engine::TouchPhase::Began);
    mapper.ReleaseAll();
    frame = mapper.TakeFrame();
    ASSERT_EQ(frame.touches.size(), 3u);
    EXPECT_EQ(frame.touches[0].phase, engine::TouchPhase::Canceled);
    EXPECT_EQ(frame.touches[2].phase, engine::TouchPhase::Ended);
    EXPECT_TRUE(mapper.TakeFrame().touches.empty());
}

TEST(UiRendererTest, TextWrapsAtWordsBreaksAtNewlinesAndMeasuresSprites) {
    // Ten pixels a character.
    auto measure = [](std::string_view text) { return 10.0f * static_cast<float>(text.size()); };
    const UiRenderer::Layout layout =
        UiRenderer::Arrange("all happy <sprite=1> now\nyes", 120.0f, 30.0f, measure);
    ASSERT_EQ(layout.lines.size(), 3u);
    // "all happy " fits (90 of 120 once the space is dropped); the sprite would make 130.
    EXPECT_FLOAT_EQ(layout.lineWidths[0], 90.0f);
    ASSERT_EQ(layout.lines[1].size(), 3u);
    EXPECT_EQ(layout.lines[1][0].sprite, 1);
    EXPECT_EQ(layout.lines[1][2].text, "now");
    EXPECT_FLOAT_EQ(layout.lineWidths[1], 70.0f);
    EXPECT_EQ(layout.lines[2][0].text, "yes");

    EXPECT_EQ(UiRenderer::InlineSprite(0), "Emoji/coin");
    EXPECT_EQ(UiRenderer::InlineSprite(99), "");
}

}  // namespace
