#pragma once
// The JSON line a run ends with, built the same way by every front end: what the run was,
// the world as it was left (game state, what holds it, occupied grid points, satisfied
// characters) and the stored values after the scenes were unloaded.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

class RunSummary {
  public:
    // Counts the log's errors and warnings from here on.
    RunSummary();

    // While the scenes still stand: the managers and grids are gone after the unload.
    void ReadWorld();
    // After the unload, so that late saves are in, and before the store is closed.
    void ReadStore();

    // Adds (or overwrites) a field of the line, such as the front end's own timings.
    void Set(const std::string& key, nlohmann::json value) { extra_[key] = std::move(value); }

    // The line: scene, frames, seed, screen, state, held (time scale, the listener's pause
    // and volume), errors, warnings, occupied points, satisfied characters, stored values,
    // stored coins and level index, then the fields set.
    nlohmann::json Json(const std::string& scene, int frames, std::uint64_t seed, int screenWidth,
                        int screenHeight) const;

    const nlohmann::json& prefs() const { return prefs_; }

  private:
    std::size_t errorsBefore_;
    std::size_t warningsBefore_;
    nlohmann::json state_ = nullptr;
    nlohmann::json held_ = nlohmann::json::object();  // game time and the listener
    nlohmann::json occupied_ = nlohmann::json::object();
    nlohmann::json satisfied_ = nlohmann::json::array();
    nlohmann::json prefs_ = nlohmann::json::object();
    int coins_ = 0;         // the stored "Coins", 0 when absent
    int currentLevel_ = 0;  // the stored level index, 0 when absent
    nlohmann::json extra_ = nlohmann::json::object();
};
