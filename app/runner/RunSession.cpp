#include "app/runner/RunSession.h"

#include <ostream>
#include <utility>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Screen.h"
#include "engine/services/LocalAdService.h"
#include "engine/services/LocalAnalyticsService.h"
#include "engine/services/LocalSocialService.h"
#include "game/GameLogic/GameVariables.h"
#include "game/RegisterGame.h"

void RunSession::StartEngine() {
    engine::Engine::Start();
    RegisterGame();
}

bool RunSession::LoadReplay(const RunnerOptions& options, std::ostream& err) {
    if (!options.replay) return true;
    replay_ = Recording::LoadForReplay(*options.replay, err);
    return replay_.has_value();
}

void RunSession::Seed(const RunnerOptions& options) {
    seed_ = replay_ ? replay_->seed : options.seed.value_or(engine::Random::ClockSeed());
    engine::Random::Seed(seed_);
    engine::Log::Info("moodgrid: seed {}", seed_);
}

bool RunSession::OpenStore(const std::optional<std::filesystem::path>& path, std::ostream& err) {
    if (replay_) {
        // Never a player's store: the recorded values in a store that goes with the run.
        engine::Preferences::OpenTemporary();
        for (const auto& [key, value] : replay_->prefs)
            engine::Preferences::SetInt(key, value);
    } else if (!path) {
        engine::Preferences::OpenTemporary();
    } else if (path->empty()) {
        engine::Log::Warning("moodgrid: no home folder; progress is not kept after this run");
        engine::Preferences::OpenTemporary();
    } else if (!engine::Preferences::Open(*path)) {
        err << "moodgrid: cannot open the preferences store " << path->string() << '\n';
        return false;
    }
    return true;
}

void RunSession::Prepare(const RunnerOptions& options, const std::string& scene) {
    if (options.record) record_ = Recording::Begin(seed_, scene);
    if (scene != RunnerOptions::bootScene)
        if (GameVariables* settings = GameVariables::Default()) settings->fromLoader = false;
    adsBefore_ = engine::LocalAdService::Get().shownCount();
}

void RunSession::StartServices(std::optional<std::filesystem::path> analyticsFile,
                               std::string appLink) {
    analyticsBefore_ = engine::LocalAnalyticsService::Get().sentCount();
    engine::LocalAnalyticsService::Get().WriteTo(std::move(analyticsFile));
    engine::LocalSocialService::Get().SetAppLink(std::move(appLink));
}

glm::ivec2 RunSession::FirstScreen(glm::ivec2 screen) const {
    if (!replay_ || replay_->frames.empty()) return screen;
    return {replay_->frames.front().screenWidth, replay_->frames.front().screenHeight};
}

float RunSession::PlayRecorded(int index, glm::ivec2& screen) const {
    const Recording::Frame& recorded = replay_->frames[index];
    screen = {recorded.screenWidth, recorded.screenHeight};
    engine::Screen::SetSize(screen.x, screen.y);
    engine::Input::SetFrame(recorded.input);
    return recorded.delta;
}

void RunSession::Record(float delta) {
    if (record_) record_->AddCurrentFrame(delta);
}

void RunSession::End() {
    summary_.Set("levelsWon", wins_.levelsWon());
    summary_.Set("adsShown", engine::LocalAdService::Get().shownCount() - adsBefore_);
    summary_.Set("analyticsEvents",
                 engine::LocalAnalyticsService::Get().sentCount() - analyticsBefore_);
    summary_.ReadWorld();
    engine::World::Get().UnloadEverything();
    summary_.ReadStore();
    engine::Preferences::Close();
    engine::LocalAnalyticsService::Get().WriteTo(std::nullopt);
}

bool RunSession::SaveRecording(const RunnerOptions& options, std::ostream& err) const {
    if (!record_) return true;
    const std::string fault = record_->Save(*options.record);
    if (fault.empty()) return true;
    err << "moodgrid: " << fault << '\n';
    return false;
}

void RunSession::Report(const RunnerOptions& options, const std::string& scene, int frames,
                        glm::ivec2 screen, std::ostream& out) const {
    if (!options.summary && !options.profile) return;
    out << summary_.Json(scene, frames, seed_, screen.x, screen.y).dump() << '\n' << std::flush;
}

nlohmann::json RunSession::StatsJson(const FrameProfile& profile) {
    const FrameProfile::Stats stats = profile.Compute();
    return {{"median", stats.median}, {"p95", stats.p95}, {"max", stats.max}};
}
