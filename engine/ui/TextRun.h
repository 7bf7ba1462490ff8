#pragma once
// A piece of a Text's content: plain text, or an inline sprite (by its index in the text's
// sprite sheet).
#include <string>

namespace engine {

struct TextRun {
    std::string text;  // empty for a sprite
    int sprite = -1;   // the sprite's index, or -1 for text

    bool IsSprite() const { return sprite >= 0; }
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

}  // namespace engine
