/*
 * Watches the preferences store for a reason that saving fails and shows it for a while in an
 * ImGui window. Once text_ is set, Look returns early, which keeps the notice and its log line to
 * one.
 */
#include "app/window/SaveNotice.h"

#include <imgui.h>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"

void SaveNotice::Look(double now) {
    if (shown()) return;
    std::string reason = engine::Preferences::NotSavingReason();
    if (reason.empty()) reason = engine::Preferences::SaveFault();
    if (reason.empty()) return;
    text_ = "Your progress is not being saved: " + reason;
    // `now` must come from the same clock as ImGui::GetTime(), which Draw compares with this.
    until_ = now + shownSeconds;
    engine::Log::Warning("moodgrid: told the player: {}", text_);
}

void SaveNotice::Draw() const {
    if (!shown() || ImGui::GetTime() > until_) return;
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(viewport->Pos.x + viewport->Size.x * 0.5f, viewport->Pos.y + 8),
                            ImGuiCond_Always, ImVec2(0.5f, 0.0f));
    ImGui::SetNextWindowSize(ImVec2(viewport->Size.x * 0.9f, 0), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.9f);
    ImGui::Begin("##savenotice", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoSavedSettings);
    // Passed as an argument, so that a percent sign in the reason is not read as a format.
    ImGui::TextWrapped("%s", text_.c_str());
    ImGui::End();
}
