#pragma once
// A line or block of text in a rect. The text may show sprites inline with "<sprite=N>" (N the
// index in the sprite sheet); a tag that is not exactly that stays as text.
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextRun.h"

namespace engine {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
  public:
    std::string text;
    float fontSize = 36;  // reference units
    TextAlignment alignment = TextAlignment::UpperLeft;

    // For hooks and code.
    void SetText(const std::string& value) { text = value; }

    // The text cut into runs of plain text and sprites, in order; neighbouring text is one run.
    std::vector<TextRun> Runs() const { return ParseRuns(text); }
    static std::vector<TextRun> ParseRuns(std::string_view text);
};

}  // namespace engine
