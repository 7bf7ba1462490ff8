/*
 * Reads the switch from an integer preference, where a missing key or any non-zero value counts as
 * on, and derives the listener's volume from it.
 */
#include "game/Utils/SoundSettings.h"

#include "engine/audio/AudioListener.h"
#include "engine/prefs/Preferences.h"
#include "game/Utils/GameConst.h"

namespace com::bramvik::game {

bool SoundSettings::IsOn() {
    return engine::Preferences::GetInt(GameConst::PREFS_SOUND_ON, 1) != 0;
}

void SoundSettings::SetOn(bool on) {
    engine::Preferences::SetInt(GameConst::PREFS_SOUND_ON, on ? 1 : 0);
    // The value is stored first because Apply reads it back through IsOn.
    Apply();
}

void SoundSettings::Apply() {
    engine::AudioListener::SetVolume(IsOn() ? 1.0f : 0.0f);
}

void SoundSettings::Awake() {
    Apply();
}

}  // namespace com::bramvik::game
