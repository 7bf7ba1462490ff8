/*
 * Carries one run from set-up to report, with the replay, the recording, the seed and the summary
 * as shared state. The order of calls matters: LoadReplay comes before Seed and OpenStore, which
 * prefer the replay's values, and both come before Prepare, whose recording starts from the seed
 * and the store. During the frames PlayRecorded feeds the replayed input and Record appends to the
 * recording. End collects the results, and SaveDump and Report then write what it collected.
 */
#include "app/runner/RunSession.h"

#include <ostream>
#include <system_error>
#include <utility>

#include "app/runner/LevelList.h"
#include "app/runner/SceneDump.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/data/BuildList.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Screen.h"
#include "engine/scenes/SceneManager.h"
#include "engine/services/LocalAdService.h"
#include "engine/services/LocalAnalyticsService.h"
#include "engine/services/LocalSocialService.h"
#include "game/GameLogic/GameVariables.h"
#include "game/RegisterGame.h"
#include "game/Utils/GameConst.h"

void RunSession::StartEngine() {
    engine::Engine::Start();
    RegisterGame();
}

namespace {

// The resource path of the settings every reader of GameVariables::Default() gets.
constexpr const char* kDefaultSettings = "Settings/DefaultSettings";

// The error_code overload makes a folder that cannot be examined count as having no build list,
// where the other overload would throw.
bool HasBuildList(const std::filesystem::path& folder) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(folder / "Scenes" / "BuildList.json", ignored);
}

}  // namespace

// The two members set by UseAssets limit the undoing to what it got as far as changing, so a
// session that failed early leaves the rest alone. The frame prefix is turned off in either case.
RunSession::~RunSession() {
    engine::Log::PrefixFrames(false);
    if (settingsReplaced_) engine::Resources::ReplaceFile(kDefaultSettings, {});
    if (assetsBefore_) engine::Resources::SetAssetsRoot(*assetsBefore_);
}

std::filesystem::path RunSession::DefaultAssets() {
    std::error_code error;
    // On Linux this link names the running binary. A binary at /opt/bin/moodgrid gives
    // /opt/bin/assets first and /opt/share/moodgrid/assets second; a candidate without a build
    // list is passed over.
    const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        for (const std::filesystem::path& beside :
             {binary.parent_path() / "assets",
              binary.parent_path().parent_path() / "share" / "moodgrid" / "assets"})
            if (HasBuildList(beside)) return beside;
    // This folder is returned unchecked; UseAssets is what tests it for a build list.
    return MOODGRID_ASSETS_DIR;
}

bool RunSession::UseAssets(const RunnerOptions& options, std::ostream& err) {
    engine::Log::PrefixFrames(options.logFrames);
    const std::filesystem::path folder =
        options.assets ? *options.assets : engine::Resources::AssetsRoot();
    if (!HasBuildList(folder)) {
        err << "moodgrid: the assets folder " << folder.string()
            << " has no Scenes/BuildList.json\n";
        return false;
    }
    if (options.assets) {
        // The old root has to be read before SetAssetsRoot replaces it, or the destructor would
        // have nothing to put back.
        assetsBefore_ = engine::Resources::AssetsRoot();
        engine::Resources::SetAssetsRoot(folder);
    }
    if (!options.settings) return true;

    std::error_code error;
    if (!std::filesystem::is_regular_file(*options.settings, error)) {
        err << "moodgrid: no settings file " << options.settings->string() << '\n';
        return false;
    }
    // Made absolute, so a relative path is resolved against the working directory and not the
    // assets folder.
    engine::Resources::ReplaceFile(kDefaultSettings, std::filesystem::absolute(*options.settings));
    // Set before the asset is tried, so that the replacement is also undone when the check below
    // fails.
    settingsReplaced_ = true;
    if (!GameVariables::Default()) {
        err << "moodgrid: " << options.settings->string()
            << " is not a GameVariables settings asset (see the log for why)\n";
        return false;
    }
    return true;
}

bool RunSession::IsLevel(const std::string& scene) {
    // A listed name is a level whatever its file holds; the file is examined only for a name that
    // is not listed. LoadFirstScene applies the same two tests, and Prepare relies on the answers
    // agreeing.
    return LevelList::Read(RunnerOptions::bootScene).Lists(scene) || LevelList::IsLevelScene(scene);
}

void RunSession::LoadFirstScene(const std::string& scene) {
    using engine::LoadSceneMode;
    using engine::SceneManager;
    const LevelList levels = LevelList::Read(RunnerOptions::bootScene);
    const bool listed = levels.Lists(scene);
    if (!listed && !LevelList::IsLevelScene(scene)) {
        SceneManager::LoadNow(scene, LoadSceneMode::Single);
        return;
    }
    // The name tested may be LevelList's default, when the launch scene's loader names no game
    // scene.
    if (!engine::BuildList::Contains(levels.gameScene())) {
        engine::Log::Error(
            "moodgrid: '{}' is a level and cannot run alone, and the game scene '{}' is not in "
            "the build list; it is played alone",
            scene, levels.gameScene());
        SceneManager::LoadNow(scene, LoadSceneMode::Single);
        return;
    }
    if (!listed)
        engine::Log::Warning(
            "moodgrid: '{}' is a level in no loader's list (Scenes/{}.json); it cannot run alone, "
            "so it is played inside the game scene '{}'",
            scene, RunnerOptions::bootScene, levels.gameScene());
    // As the loader leaves it: the game scene active, the level added on top.
    SceneManager::LoadNow(levels.gameScene(), LoadSceneMode::Single);
    SceneManager::LoadNow(scene, LoadSceneMode::Additive);
}

bool RunSession::LoadReplay(const RunnerOptions& options, std::ostream& err) {
    // No replay asked for counts as success and leaves replay_ empty, which the later calls take
    // as a normal run.
    if (!options.replay) return true;
    replay_ = Recording::LoadForReplay(*options.replay, err);
    return replay_.has_value();
}

void RunSession::Seed(const RunnerOptions& options) {
    // A replay's seed wins over --seed, since other random numbers would make the recorded input
    // meet a different game. The value is kept because the recording and the summary line need it
    // too.
    seed_ = replay_ ? replay_->seed : options.seed.value_or(engine::Random::ClockSeed());
    engine::Random::Seed(seed_);
    engine::Log::Info("moodgrid: seed {}", seed_);
}

bool RunSession::OpenStore(const std::optional<std::filesystem::path>& path, std::ostream& err) {
    if (replay_) {
        // Never a player's store: the recorded values in a store that goes with the run.
        engine::Preferences::OpenTemporary();
        // Written before the first scene loads, so the game starts from the values the recorded
        // run started from.
        for (const auto& [key, value] : replay_->prefs)
            engine::Preferences::SetInt(key, value);
    } else if (!path) {
        // This test has to come before the next two, which look inside the optional.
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
    // The option counts from 1 and the stored index from 0, so --level 3 stores 2. A level of 0
    // means the option was not given and leaves the store as it is.
    if (options.level > 0)
        engine::Preferences::SetInt(GameConst::PREFS_CURRENT_LEVEL, options.level - 1);
    dumpTo_ = options.dumpScene;
    if (options.record) record_ = Recording::Begin(seed_, scene);
    // A level opened inside the game scene arrives as the loader brings it, added on top.
    if (scene != RunnerOptions::bootScene && !IsLevel(scene))
        if (GameVariables* settings = GameVariables::Default()) settings->fromLoader = false;
    // The service's count may already include earlier runs in this process, so End reports the
    // difference: 3 here and 5 at the end give adsShown 2.
    adsBefore_ = engine::LocalAdService::Get().shownCount();
}

void RunSession::StartServices(std::optional<std::filesystem::path> analyticsFile,
                               std::string appLink) {
    analyticsBefore_ = engine::LocalAnalyticsService::Get().sentCount();
    engine::LocalAnalyticsService::Get().WriteTo(std::move(analyticsFile));
    engine::LocalSocialService::Get().SetAppLink(std::move(appLink));
}

glm::ivec2 RunSession::FirstScreen(glm::ivec2 screen) const {
    // A replay without frames has no size to offer, so the caller's is used.
    if (!replay_ || replay_->frames.empty()) return screen;
    return {replay_->frames.front().screenWidth, replay_->frames.front().screenHeight};
}

float RunSession::PlayRecorded(int index, glm::ivec2& screen) const {
    // The index is not checked: a replay must be loaded and the index must be at least 0 and below
    // its frame count.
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
    // The dump is only held in memory here, while the scenes stand. SaveDump writes it later, so a
    // failed write cannot keep the scenes from being unloaded or the store from being closed.
    if (dumpTo_) dump_ = SceneDump::Read();
    engine::World::Get().UnloadEverything();
    summary_.ReadStore();
    engine::Preferences::Close();
    // Comes after the unload, so events sent while the scenes go down can still reach the file.
    engine::LocalAnalyticsService::Get().WriteTo(std::nullopt);
}

bool RunSession::SaveDump(std::ostream& err) const {
    if (!dumpTo_) return true;
    // Save answers with the text of what went wrong, and an empty text is success. Before End has
    // run, dump_ holds no scenes.
    const std::string fault = SceneDump::Save(dump_, *dumpTo_);
    if (fault.empty()) return true;
    err << "moodgrid: " << fault << '\n';
    return false;
}

bool RunSession::SaveRecording(const RunnerOptions& options, std::ostream& err) const {
    // record_ exists only if Prepare saw options.record, so the path used below is present as long
    // as the same options are passed to both.
    if (!record_) return true;
    const std::string fault = record_->Save(*options.record);
    if (fault.empty()) return true;
    err << "moodgrid: " << fault << '\n';
    return false;
}

void RunSession::Report(const RunnerOptions& options, const std::string& scene, int frames,
                        glm::ivec2 screen, std::ostream& out) const {
    if (!options.summary && !options.profile) return;
    // dump() without an indent keeps the whole object on one line, which lets a reader take the
    // last line of the output as the summary.
    out << summary_.Json(scene, frames, seed_, screen.x, screen.y).dump() << '\n' << std::flush;
}

nlohmann::json RunSession::StatsJson(const FrameProfile& profile) {
    const FrameProfile::Stats stats = profile.Compute();
    return {{"median", stats.median}, {"p95", stats.p95}, {"max", stats.max}};
}
