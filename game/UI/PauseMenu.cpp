/*
 * Saves the time scale and the listener's pause flag, overrides both, and later puts the saved
 * values back. shown_ is shared by all menus and admits one holder at a time; holding_ marks this
 * menu as the holder, so Resume on another menu changes nothing.
 */
#include "game/UI/PauseMenu.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/Utils/Loader.h"
#include "game/Utils/SoundSettings.h"

namespace com::bramvik::game {

void PauseMenu::Awake() {
    if (panel) panel->SetActive(false);
    SoundSettings::Apply();  // also where the game scene is opened without the launch scene
    ShowSoundSwitch();
}

void PauseMenu::Pause() {
    if (showing()) return;
    shown_ = this;
    holding_ = true;
    // The check above matters here: a second pass would save the 0 set below as the scale to
    // restore.
    heldTimeScale_ = engine::Time::timeScale();
    heldAudio_ = engine::AudioListener::pause();
    engine::Time::SetTimeScale(0);
    engine::AudioListener::SetPause(true);
    ShowSoundSwitch();
    panel.Require().SetActive(true);
}

void PauseMenu::Resume() {
    if (!holding_) return;
    holding_ = false;
    shown_ = nullptr;
    engine::Time::SetTimeScale(heldTimeScale_);
    engine::AudioListener::SetPause(heldAudio_);
    if (panel) panel->SetActive(false);
}

void PauseMenu::Restart() {
    // Comes first so that the loader does not start with time stopped and sound held.
    Resume();
    Loader::RestartGame();
}

void PauseMenu::ToggleSound() {
    SoundSettings::SetOn(!SoundSettings::IsOn());
    ShowSoundSwitch();
}

void PauseMenu::OnDestroy() {
    Resume();
}

void PauseMenu::ShowSoundSwitch() {
    if (soundLabel) soundLabel->SetText(SoundSettings::IsOn() ? soundOnText : soundOffText);
}

}  // namespace com::bramvik::game
