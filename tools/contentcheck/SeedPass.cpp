/*
 * Rebuilds the world under a given seed, turns what the scene shows into a puzzle, has the solver
 * judge it and adds the verdicts up per layout. RunMany deals the seeds out to forked processes,
 * each of which calls Run for its share and writes one text line per set-up into a temporary
 * folder. The parent works on share 0 itself, waits for the others and reads the files back into
 * the tallies that Describe turns into text. Run resets the one world of its process before and
 * after its work, so whatever a caller had loaded there is gone.
 */
#include "tools/contentcheck/SeedPass.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "autoplay/LevelPuzzle.h"
#include "autoplay/PuzzleSolver.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scenes/SceneManager.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/FollowBody.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/GameLogic/Level.h"
#include "game/GameLogic/LevelXRandomizer.h"
#include "game/Utils/DragAndDrop/GridObject.h"

namespace {

// Frames after the load: the grid objects take their points at their first frame.
constexpr int kFramesToSettle = 2;

// The camera the game scene holds, which the randomizer points at the kept layout.
void MakeCameraRig() {
    engine::World& world = engine::World::Get();
    engine::Scene& scene = world.CreateScene("SeedPassRig");
    world.SetActiveScene(scene);
    world.CreateObject("Main Camera").AddComponent<engine::CameraBrain>();
    engine::SceneObject& vcam = world.CreateObject("VCam");
    vcam.AddComponent<engine::VirtualCamera>();
    vcam.AddComponent<engine::FollowBody>();
    world.CreateObject("Stare Target").tag = "CST";
}

// Whether some character can never stand by an object whose status meets its need.
bool ProvenUnwinnable(const LevelPuzzle& puzzle) {
    // The points an item may stand on: those of its own grid, or just its start point when it has
    // no grid (a negative index) and so cannot be dragged.
    const auto placesOf = [&](int item) {
        std::vector<int> places;
        const int grid = puzzle.items()[item].grid;
        if (grid < 0) return std::vector<int>{puzzle.start()[item]};
        for (std::size_t p = 0; p < puzzle.points().size(); ++p)
            if (puzzle.points()[p].grid == grid) places.push_back(static_cast<int>(p));
        return places;
    };
    // Each character is looked at alone: one compatible object and two different points in contact
    // are enough. Points held by other items are ignored, so a false answer does not promise that
    // a plan exists. Without characters the loop has nothing to reject, which is why Run tests for
    // that case itself.
    for (std::size_t c = 0; c < puzzle.characterItems().size(); ++c) {
        const int character = static_cast<int>(c);
        bool reachable = false;
        for (std::size_t o = 0; o < puzzle.objectItems().size() && !reachable; ++o) {
            const int object = static_cast<int>(o);
            if (puzzle.reaction(character, object) != LevelPuzzle::Reaction::Compatible) continue;
            for (int cp : placesOf(puzzle.characterItems()[c]))
                for (int op : placesOf(puzzle.objectItems()[o]))
                    if (cp != op &&
                        puzzle.contact(character, cp, object, op) == LevelPuzzle::Contact::In)
                        reachable = true;
        }
        if (!reachable) return true;
    }
    return false;
}

}  // namespace

// The flags are counted independently, so a set-up won at its start also enters the other figures.
// Seeds are kept for the unwinnable and unsolved ones alone, so that Describe can name them for
// another run.
void SeedPass::Tally::Add(const SetUp& setUp, std::uint64_t seed) {
    setUps++;
    if (setUp.unwinnable) {
        unwinnable++;
        unwinnableSeeds.push_back(seed);
    }
    if (setUp.unsolved) {
        unsolved++;
        unsolvedSeeds.push_back(seed);
    }
    if (setUp.wonAtStart) wonAtStart++;
    // A set-up without a plan carries -1 and stays out of the spread.
    if (setUp.drags >= 0) drags[setUp.drags]++;
    if (setUp.drags == 1) oneDrag++;
}

std::string SeedPass::KeptLayout() {
    std::string kept;
    // Null parents are skipped, and the last active one wins if several are. The parent's own flag
    // counts, not that of its ancestors.
    if (auto* randomizer = engine::Component::FindObjectOfType<LevelXRandomizer>())
        for (const Level& level : randomizer->levelParents)
            if (level.levelParent && level.levelParent->activeSelf())
                kept = level.levelParent->name;
    return kept;
}

SeedPass::SetUp SeedPass::Run(const std::string& scene, std::uint64_t seed) {
    engine::World& world = engine::World::Get();
    world.Reset();
    // Seeded before the load, so that draws made while the scene starts follow from the seed.
    engine::Random::Seed(seed);
    MakeCameraRig();
    SetUp result;
    // Additive, since a plain load would drop the camera rig just made. A scene that does not load
    // counts as unwinnable, with an empty layout and no plan.
    if (!engine::SceneManager::LoadNow(scene, engine::LoadSceneMode::Additive)) {
        result.unwinnable = true;
        return result;
    }
    for (int i = 0; i < kFramesToSettle; ++i)
        world.Frame(engine::Time::headlessStep);
    result.layout = KeptLayout();

    const LevelPuzzle puzzle = LevelPuzzle::FromWorld();
    for (std::size_t i = 0; i < puzzle.items().size(); ++i) {
        const glm::vec3 at = puzzle.points()[puzzle.start()[i]].position;
        result.positions += fmt::format("{}@{:.2f},{:.2f};", puzzle.items()[i].name, at.x, at.z);
    }
    result.wonAtStart = PuzzleSolver::WonAtStart(puzzle);
    // The solver runs only when the cheap proof finds nothing, so unwinnable and unsolved are
    // never both set.
    result.unwinnable = puzzle.characterItems().empty() || ProvenUnwinnable(puzzle);
    if (!result.unwinnable) {
        const PuzzleSolver::Plan plan = PuzzleSolver::Solve(puzzle);
        result.unsolved = !plan.solved;
        if (plan.solved) result.drags = static_cast<int>(plan.drags.size());
    }
    world.Reset();
    return result;
}

SeedPass::Report SeedPass::RunMany(const std::string& scene, std::uint64_t first, int count,
                                   int jobs) {
    const auto began = std::chrono::steady_clock::now();
    Report report;
    // No more processes than seeds and never fewer than one: 8 jobs for 3 seeds become 3, and a
    // count of 0 gives one job with nothing to do.
    report.jobs = std::max(1, std::min(jobs, count));
    // The process id keeps passes running side by side apart. It is taken before the fork, so
    // parent and workers agree on the folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("moodgrid-seedpass-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto fileOf = [&](int job) { return folder / (std::to_string(job) + ".txt"); };
    auto runShare = [&](int job) {
        std::ofstream out(fileOf(job));
        // Shares are interleaved: with first 100, count 5 and 2 jobs, job 0 takes 100, 102 and
        // 104, job 1 takes 101 and 103.
        for (int i = job; i < count; i += report.jobs) {
            const std::uint64_t seed = first + static_cast<std::uint64_t>(i);
            const SetUp setUp = Run(scene, seed);
            // A tab ends the layout because its name may hold spaces; an empty name becomes "-",
            // under which such set-ups are then tallied.
            out << seed << ' ' << (setUp.layout.empty() ? "-" : setUp.layout) << '\t'
                << setUp.unwinnable << ' ' << setUp.unsolved << ' ' << setUp.wonAtStart << ' '
                << setUp.drags << '\n';
        }
    };
    std::vector<pid_t> workers;
    for (int job = 1; job < report.jobs; ++job) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            runShare(job);
            std::fflush(nullptr);
            ::_exit(0);
        }
        if (pid > 0)
            workers.push_back(pid);
        else
            runShare(job);  // no fork: this process takes the share too
    }
    runShare(0);
    // The files are complete only once their writers have ended.
    for (pid_t pid : workers) {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    // Lines come back job by job, so the seed lists in the tallies are grouped by job, not sorted.
    for (int job = 0; job < report.jobs; ++job) {
        std::ifstream in(fileOf(job));
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::uint64_t seed = 0;
            SetUp setUp;
            fields >> seed;
            // Takes the one space after the seed, which would otherwise start the layout's name.
            fields.get();
            std::getline(fields, setUp.layout, '\t');
            fields >> setUp.unwinnable >> setUp.unsolved >> setUp.wonAtStart >> setUp.drags;
            report.layouts[setUp.layout].Add(setUp, seed);
            report.all.Add(setUp, seed);
        }
    }
    std::filesystem::remove_all(folder);
    report.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return report;
}

std::string SeedPass::Describe(const Report& report) {
    std::string text = fmt::format("seed pass: {} set-ups over {} processes in {:.1f} s\n",
                                   report.all.setUps, report.jobs, report.seconds);
    // An empty tally shows 0 % instead of dividing by zero.
    auto share = [](int part, int whole) { return whole ? 100.0 * part / whole : 0.0; };
    auto line = [&](const std::string& name, const Tally& t) {
        std::string spread;
        for (const auto& [drags, setUps] : t.drags)
            spread += fmt::format(" {}:{}", drags, setUps);
        text += fmt::format(
            "  {:<12} {:>6} set-ups  unwinnable {:.2f} %  unsolved {:.2f} %  won at start "
            "{:.2f} %  one-drag plans {:.2f} %  drags (plan length:set-ups){}\n",
            name, t.setUps, share(t.unwinnable, t.setUps), share(t.unsolved, t.setUps),
            share(t.wonAtStart, t.setUps), share(t.oneDrag, t.setUps), spread);
        for (std::uint64_t seed : t.unwinnableSeeds)
            text += fmt::format("    unwinnable under seed {}\n", seed);
        for (std::uint64_t seed : t.unsolvedSeeds)
            text += fmt::format("    unsolved under seed {}\n", seed);
    };
    for (const auto& [name, tally] : report.layouts)
        line(name, tally);
    line("all", report.all);
    return text;
}
