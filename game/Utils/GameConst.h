#pragma once
// Constant texts shared across the game. The key "Coins" is written out where it is used,
// and "PREFS_ADCOUNTER" belongs to the scene loader.
class GameConst {
  public:
    static constexpr const char* SCORE_PREFIX = "SCORE: ";
    static constexpr const char* LEVEL_PREFIX = "LEVEL: ";
    static constexpr const char* GA_CUSTOM_EVENT_LEVEL_PREFIX = "Level_";
    static constexpr const char* PREFS_CURRENT_LEVEL = "CurrentLevel";
    static constexpr const char* PREFS_CURRENT_XP = "CurrentXP";
    // The player's sound switch: 1 on (also when absent), 0 off.
    static constexpr const char* PREFS_SOUND_ON = "SoundOn";
};
