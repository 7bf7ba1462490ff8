/*
 * Draws either a small counter of logged warnings and errors or the full panel, depending on one
 * visibility flag. Frame times are put into a fixed-size ring whether or not the panel shows, so
 * it has a history as soon as it opens. A click on the counter sets the visibility flag and a
 * one-time request to unfold the log; both take effect at the next Draw, because the current one
 * has already taken the hidden path. The statistics are worked out afresh from the ring on each
 * draw of the panel.
 */
#include "app/window/DevOverlay.h"

#include <imgui.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/runner/FrameProfile.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Screen.h"
#include "game/Utils/GameStatesManager.h"

namespace {

constexpr const char* kPanelFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

}  // namespace

DevOverlay::DevOverlay() {
    // Needs a current ImGui context, so the context has to exist before this object is
    // constructed.
    ImGuiIO& io = ImGui::GetIO();
    // Where the font file is missing, FontDefault stays as it was and ImGui uses its own font.
    if (std::filesystem::exists(kPanelFont))
        io.FontDefault = io.Fonts->AddFontFromFileTTF(kPanelFont, 15.0f);
    times_.reserve(kKept);
}

void DevOverlay::AddFrame(double logicMicros, double drawMicros) {
    // While the ring fills, next_ moves along with it. The 240th frame lands at index 239 and
    // next_ wraps to 0, so the 241st replaces index 0, the oldest. From then on next_ always
    // points at the oldest entry.
    if (times_.size() < kKept) {
        times_.push_back({logicMicros, drawMicros});
    } else {
        times_[next_] = {logicMicros, drawMicros};
    }
    next_ = (next_ + 1) % kKept;
}

void DevOverlay::DrawCounter() {
    const std::string label = tally_.Label();
    if (label.empty()) return;
    // In the bottom left corner, clear of the buttons and counters the game's screens keep
    // at the top (the pause button, the coins).
    const ImGuiIO& io = ImGui::GetIO();
    // The pivot (0, 1) places the window's bottom left corner: on a display 720 high its lower
    // edge sits at 712, and the window grows upwards from there.
    ImGui::SetNextWindowPos(ImVec2(8, io.DisplaySize.y - 8), ImGuiCond_Always, ImVec2(0, 1));
    ImGui::SetNextWindowBgAlpha(0.7f);
    ImGui::Begin("##log counter", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                     ImGuiWindowFlags_NoNav);
    // A single error turns the counter red; with warnings alone it is yellow.
    const ImVec4 colour =
        tally_.errors() > 0 ? ImVec4(1.0f, 0.45f, 0.4f, 1.0f) : ImVec4(1.0f, 0.8f, 0.3f, 1.0f);
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    if (ImGui::Button(label.c_str())) {
        visible_ = true;
        logOpen_ = true;
    }
    ImGui::PopStyleColor();
    ImGui::End();
}

void DevOverlay::DrawLog() {
    // Applies to the next item, so nothing may be drawn between this and the header. The request
    // is cleared at once, otherwise the header would be forced open again each frame and could not
    // be folded.
    if (logOpen_) ImGui::SetNextItemOpen(true);
    logOpen_ = false;
    const std::string label = tally_.Label();
    const std::string header = "log: " + (label.empty() ? std::string("nothing warned of") : label);
    // ImGui takes the identity from the part starting at "###", so the header stays open or folded
    // while the counts in its text change.
    if (!ImGui::CollapsingHeader((header + "###log").c_str())) return;
    ImGui::BeginChild("log lines", ImVec2(460, 180), true, ImGuiWindowFlags_HorizontalScrollbar);
    for (const engine::LogLine& line : tally_.lines()) {
        const bool error = line.level == engine::LogLevel::Error;
        ImGui::PushStyleColor(ImGuiCol_Text, error ? ImVec4(1.0f, 0.45f, 0.4f, 1.0f)
                                                   : ImVec4(1.0f, 0.8f, 0.3f, 1.0f));
        // Drawn unformatted, so a percent sign in a log message is not taken for a format.
        ImGui::TextUnformatted(line.text.c_str());
        ImGui::PopStyleColor();
    }
    // Kept at the newest line while it is being read from the bottom.
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
}

void DevOverlay::Draw(int drawCount) {
    if (!visible_) {
        DrawCounter();
        return;
    }
    using com::bramvik::template_::GameStateName;
    using com::bramvik::template_::GameStatesManager;

    FrameProfile logic;
    FrameProfile draw;
    // The order of the ring does not matter to a median, a percentile or a maximum, so it is read
    // from index 0. At 60 frames a second, 240 entries cover four seconds.
    for (const Times& t : times_) {
        logic.Add(t.logic);
        draw.Add(t.draw);
    }
    const FrameProfile::Stats logicStats = logic.Compute();
    const FrameProfile::Stats drawStats = draw.Compute();

    // A starting position only: unlike the counter, the panel stays where it is dragged.
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.82f);
    ImGui::Begin("Moodgrid (F1)", nullptr,
                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing);
    // ImGui's own running average over whole frames, not derived from the times in the ring.
    ImGui::Text("%.0f fps", static_cast<double>(ImGui::GetIO().Framerate));
    // EndTable belongs inside the branch: ImGui allows it only when BeginTable returned true.
    if (ImGui::BeginTable("times", 4, ImGuiTableFlags_SizingFixedFit)) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TextUnformatted("ms");
        ImGui::TableNextColumn();
        ImGui::TextUnformatted("median");
        ImGui::TableNextColumn();
        ImGui::TextUnformatted("p95");
        ImGui::TableNextColumn();
        ImGui::TextUnformatted("max");
        auto row = [](const char* name, const FrameProfile::Stats& stats) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(name);
            for (double value : {stats.median, stats.p95, stats.max}) {
                ImGui::TableNextColumn();
                // Microseconds to milliseconds: 16700 is shown as 16.70.
                ImGui::Text("%.2f", value / 1000.0);
            }
        };
        row("logic", logicStats);
        row("drawing", drawStats);
        ImGui::EndTable();
    }
    ImGui::Text("draws %d   screen %d x %d", drawCount, engine::Screen::width(),
                engine::Screen::height());

    ImGui::Separator();
    // Null while no manager exists, so the panel can be drawn then too.
    const GameStatesManager* manager = GameStatesManager::instance.get().get();
    ImGui::Text("state: %s", manager ? GameStateName(manager->currentState) : "(no manager)");
    std::string scenes;
    for (const auto& scene : engine::World::Get().scenes())
        scenes += (scenes.empty() ? "" : ", ") + scene->name();
    ImGui::Text("scenes: %s", scenes.c_str());

    ImGui::Separator();
    const std::filesystem::path store = engine::Preferences::Path();
    // An empty path means that the preferences have no file behind them.
    ImGui::Text("prefs: %s", store.empty() ? "(in memory)" : store.string().c_str());
    const auto values = engine::Preferences::All();
    if (values.empty()) ImGui::TextDisabled("nothing stored");
    for (const auto& [key, value] : values)
        ImGui::Text("  %s = %d", key.c_str(), value);

    ImGui::Separator();
    DrawLog();
    ImGui::End();
}
