#pragma once
// Draws the canvases of engine/ui into ImGui's background draw list, under every ImGui
// window: images as tinted rects or pictures (filled ones cut to their fill amount), text in
// DejaVu Sans Bold with inline "<sprite=N>" runs as small emoji pictures.
//
// Text is laid out here: words wrap at the rect's width, lines break at '\n', and the block is
// placed in the rect by its alignment. Light text gets a soft dark outline, so that it reads
// over a light room as well as over a dark panel.
#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct ImDrawList;
struct ImFont;
class SceneRenderer;

namespace engine {
class Image;
class SpritePop;
class Text;
struct Rect;
}  // namespace engine

class UiRenderer {
  public:
    // Adds the fonts to ImGui's atlas: make it after ImGui's context and before its first frame.
    // Pictures come from the scene renderer's cache.
    explicit UiRenderer(SceneRenderer& sprites);

    // Adds every canvas, back to front; between ImGui::NewFrame and ImGui::Render. The UI
    // is laid out on a screen of `screenSize` pixels, each `pixelsPerPoint` ImGui units
    // the other way (1 unless the display is dense or the screen is not the window's).
    // `offset`: where the game's screen starts in the window, in points.
    void Draw(glm::ivec2 screenSize, float pixelsPerPoint, glm::vec2 offset = glm::vec2(0.0f));

    // The emoji picture "<sprite=N>" shows: the text's sprite sheet, in index order.
    static std::string InlineSprite(int index);

    // Where the lines of a text go. A piece is a word, a space or a sprite, with its width;
    // `lines` holds the pieces of each line in order.
    struct Piece {
        std::string text;  // empty for a sprite
        int sprite = -1;
        float width = 0;
        bool space = false;
    };
    struct Layout {
        std::vector<std::vector<Piece>> lines;
        std::vector<float> lineWidths;
    };
    // Measures with `measure(text)` in pixels; a sprite is `spriteWidth` wide. A line longer
    // than `maxWidth` breaks before the word that overflows (a single long word stays whole).
    static Layout Arrange(std::string_view text, float maxWidth, float spriteWidth,
                          const std::function<float(std::string_view)>& measure);

  private:
    ImFont* FontFor(float pixels) const;
    void DrawImage(ImDrawList& list, const engine::Image& image, const engine::Rect& rect);
    // A pop on a canvas, over its rect scaled by the pop's scale.
    void DrawPop(ImDrawList& list, const engine::SpritePop& pop);
    void DrawText(ImDrawList& list, const engine::Text& text, const engine::Rect& rect,
                  float scale);
    glm::vec2 ToPoints(glm::vec2 pixels) const;

    SceneRenderer& sprites_;
    std::vector<std::pair<float, ImFont*>> fonts_;  // by pixel size, smallest first
    float drawableHeight_ = 1;
    glm::vec2 offset_{0.0f};  // points
    float pixelsPerPoint_ = 1;
};
