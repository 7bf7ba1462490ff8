/*
 * Turns a count of satisfied characters into a slider value, a label, a colour and, at a full
 * count, the win. Update counts when both shouldWatch and shouldUpdate are set, then clears
 * shouldUpdate, so a new count needs a new request. A full count latches won_, and the next Update
 * starts the win effects and ends the level through levelStarter. Start must have set
 * gameVariables before a count with characters reaches the slider.
 */
#include "game/GameLogic/LevelWinHandler.h"

#include "engine/scenes/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameLogic/CharacterBehaviour.h"
#include "game/GameLogic/GameVariables.h"
#include "game/GameLogic/LevelStarter.h"
#include "game/GameLogic/UIFXCaller.h"
#include "game/Utils/LevelManager.h"

void LevelWinHandler::Awake() {
    currentLevelText = com::bramvik::template_::LevelManager::GetCurrentLevel() + 1;
}

void LevelWinHandler::Start() {
    gameVariables = GameVariables::Default();
    slider->SetValue(0);
    // Without the loader the characters are looked up at once; with it the lookup waits for the
    // scene-loaded event. listening_ records the subscription, so that OnDestroy removes just what
    // was added.
    if (!gameVariables->fromLoader) {
        FindAndAssignStatuses();
    } else {
        engine::SceneManager::sceneLoaded.Subscribe(*this, &LevelWinHandler::FindAndAssignStatuses);
        listening_ = true;
    }
}

void LevelWinHandler::OnDestroy() {
    if (listening_)
        engine::SceneManager::sceneLoaded.Unsubscribe(*this,
                                                      &LevelWinHandler::FindAndAssignStatuses);
}

void LevelWinHandler::FindCharacters() {
    characterBehaviours_.clear();
    for (CharacterBehaviour* character : FindObjectsOfType<CharacterBehaviour>())
        characterBehaviours_.emplace_back(character);
}

void LevelWinHandler::FindAndAssignStatuses() {
    SetText(0, 0);
    FindCharacters();
}

void LevelWinHandler::FindAndAssignStatuses(engine::Scene&, engine::LoadSceneMode mode) {
    SetText(0, 0);
    // Other load modes reset the display but keep the list; Update searches by itself when the
    // list is empty.
    if (mode == engine::LoadSceneMode::Additive) FindCharacters();
}

void LevelWinHandler::Update() {
    if (won_) {
        // won_ stays set, so this branch runs at each later Update; the flag keeps the confetti
        // and EndLevel to a single call.
        if (!triggeredWonEffects) {
            triggeredWonEffects = true;
            UIFXCaller::instance.get()->CallEffect(UIFXCaller::Effect::ConfettiShower);
            levelStarter->EndLevel(gameVariables->winScreenDelay);
        }
        return;
    }
    if (!shouldWatch || !shouldUpdate) return;
    // Returning here leaves shouldUpdate set, so the request is tried again next frame. It also
    // keeps an empty level from winning, as 0 of 0 would count as full.
    if (characterBehaviours_.empty()) {
        FindCharacters();
        if (characterBehaviours_.empty()) return;
    }
    const int total = static_cast<int>(characterBehaviours_.size());
    int satisfied = 0;
    for (const auto& character : characterBehaviours_)
        satisfied += character->satisfied() ? 1 : 0;
    SetText(satisfied, total);
    shouldUpdate = false;
    if (satisfied == total) won_ = true;
}

void LevelWinHandler::SetText(int satisfied, int total) {
    // Written first because AdjustSlider returns early for a total of 0 and would leave the label
    // untouched.
    statusField->SetText("Low");
    AdjustSlider(satisfied, total);
}

void LevelWinHandler::PrepSlider() {
    slider->SetValue(0);
}

void LevelWinHandler::AdjustSlider(int satisfied, int total) {
    engine::Slider& bar = slider.Require();
    if (total == 0) {
        bar.SetValue(0);
        return;
    }
    // The scale is the number of characters, so 3 satisfied of 5 moves the bar to 3 on a range
    // ending at 5.
    bar.maxValue = static_cast<float>(total);
    bar.Refresh();
    // The old tween is stopped first, or two tweens would write different values to the same
    // slider.
    if (sliderTween.IsActive()) sliderTween.Kill();
    sliderTween = {};
    const EffectSettingFloat& effect = gameVariables->sliderTweenEffect;
    const engine::Ref<engine::Slider> target(&bar);
    sliderTween = engine::Tweens::To([target] { return target->value(); },
                                     [target](float v) { target->SetValue(v); },
                                     static_cast<float>(satisfied), effect.effectDuration, &bar)
                      .SetEase(effect.effectEase);
    // Integer division rounds down: with 5 characters half is 2, so 2 gives Low, 3 and 4 give Med,
    // and 5 gives High. With one character half is 0, and the label goes from Low straight to
    // High.
    const int half = total / 2;
    if (satisfied == 0 || satisfied <= half) {
        statusField->SetText("Low");
        sliderFillColor->color = gameVariables->lowProductivityColor;
    } else if (satisfied < total) {
        statusField->SetText("Med");
        sliderFillColor->color = gameVariables->medProductivityColor;
    } else if (satisfied == total) {
        statusField->SetText("High");
        sliderFillColor->color = gameVariables->highProductivityColor;
    }
}
