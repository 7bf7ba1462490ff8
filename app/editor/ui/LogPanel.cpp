#include "app/editor/ui/LogPanel.h"

#include <imgui.h>

LogPanel::LogPanel() {
    engine::Log::SetListener([this](const engine::LogLine& line) {
        lines_.push_back(line);
        if (lines_.size() > kept) lines_.pop_front();
    });
}

LogPanel::~LogPanel() {
    engine::Log::SetListener({});
}

void LogPanel::Draw() {
    if (ImGui::SmallButton("Clear")) lines_.clear();
    ImGui::BeginChild("log lines", ImVec2(0, 0), false, ImGuiWindowFlags_HorizontalScrollbar);
    for (const engine::LogLine& line : lines_) {
        const ImVec4 color = line.level == engine::LogLevel::Error ? ImVec4(1, 0.45f, 0.4f, 1)
                             : line.level == engine::LogLevel::Warning
                                 ? ImVec4(1, 0.8f, 0.3f, 1)
                                 : ImVec4(0.85f, 0.85f, 0.85f, 1);
        ImGui::PushStyleColor(ImGuiCol_Text, color);
        ImGui::TextUnformatted(line.text.c_str());
        ImGui::PopStyleColor();
    }
    // A new line scrolls the panel to it.
    if (lines_.size() != drawn_) ImGui::SetScrollHereY(1.0f);
    drawn_ = lines_.size();
    ImGui::EndChild();
}
