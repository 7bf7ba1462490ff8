#pragma once
// Sets the random level up under many seeds and measures what the set-ups are like: the
// share the solver proves unwinnable (some character can never be reached by an object
// that meets its need), the share it does not solve within its budget, the share won at
// its start, and the drags of the solver's plans, per layout and in all. The seeds are
// spread over worker processes (the world is one per process).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class SeedPass {
  public:
    // One set-up, as the level shows after its first frames.
    struct SetUp {
        std::string layout;  // the kept layout's name
        bool unwinnable = false;
        bool unsolved = false;
        bool wonAtStart = false;
        int drags = -1;         // of the solver's plan; -1 without one
        std::string positions;  // where every active item stands, for comparing set-ups
    };
    struct Tally {
        int setUps = 0, unwinnable = 0, unsolved = 0, wonAtStart = 0, oneDrag = 0;
        std::map<int, int> drags;  // drags of the plans -> set-ups
        std::vector<std::uint64_t> unwinnableSeeds, unsolvedSeeds;
        void Add(const SetUp& setUp, std::uint64_t seed);
    };
    struct Report {
        std::map<std::string, Tally> layouts;
        Tally all;
        double seconds = 0;
        int jobs = 1;
    };

    // The name of the layout the loaded random level's randomizer kept; empty without one.
    static std::string KeptLayout();
    // Sets the scene up once under the seed, in this process (the world is reset first).
    static SetUp Run(const std::string& scene, std::uint64_t seed);
    // Seeds first .. first + count - 1 over `jobs` processes.
    static Report RunMany(const std::string& scene, std::uint64_t first, int count, int jobs);
    // The report as lines of text.
    static std::string Describe(const Report& report);
};
