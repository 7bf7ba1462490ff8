/*
 * Turns each canvas's graphics into ImGui draw commands once per frame. Draw first stores the
 * screen height, scale and offset, which ToPoints needs to turn the UI's pixels (y up from the
 * bottom) into ImGui's points (y down from the top). It then hands images, texts and pops to their
 * own methods, which work in pixels and convert only when they emit. Text passes through Arrange,
 * which knows nothing of ImGui and gets its widths from a callback. Commands paint in the order
 * they are added, so a later one covers an earlier one.
 */
#include "app/window/UiRenderer.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>

#include "app/window/SceneRenderer.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpritePop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

constexpr const char* kTextFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Pixel sizes rasterised into the atlas; text is drawn from the nearest one at or above it.
constexpr float kFontSizes[] = {14, 20, 28, 40, 56, 80};
constexpr float kLineSpacing = 1.2f;

// ImGui carries the GL texture name as an opaque ID, and its OpenGL back end casts it back. Going
// through uintptr_t widens the number to a pointer's size first.
ImTextureID TextureId(unsigned texture) {
    return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture));
}

ImU32 Color(glm::vec4 color) {
    return ImGui::ColorConvertFloat4ToU32(
        ImVec4(std::clamp(color.x, 0.0f, 1.0f), std::clamp(color.y, 0.0f, 1.0f),
               std::clamp(color.z, 0.0f, 1.0f), std::clamp(color.w, 0.0f, 1.0f)));
}

ImVec2 Im(glm::vec2 point) {
    return {point.x, point.y};
}

// Where a ray from the centre of a box of half size `half` along `direction` leaves it.
glm::vec2 OnBoxEdge(glm::vec2 direction, glm::vec2 half) {
    // A direction almost parallel to a pair of sides never meets them, so FLT_MAX lets the other
    // pair decide. With half {50, 20} and direction {0.6, 0.8}, tx is 83.3 and ty is 25, which
    // gives the point {15, 20}.
    const float tx = std::abs(direction.x) > 1e-6f ? half.x / std::abs(direction.x) : FLT_MAX;
    const float ty = std::abs(direction.y) > 1e-6f ? half.y / std::abs(direction.y) : FLT_MAX;
    return direction * std::min(tx, ty);
}

}  // namespace

// Keeps a reference to the scene renderer, which must outlive this object. The font pointers in
// fonts_ belong to ImGui's atlas.
UiRenderer::UiRenderer(SceneRenderer& sprites) : sprites_(sprites) {
    ImGuiIO& io = ImGui::GetIO();
    if (!std::filesystem::exists(kTextFont)) {
        engine::Log::Warning("no font at {}; the game's text uses ImGui's own font", kTextFont);
        fonts_.emplace_back(13.0f, io.Fonts->AddFontDefault());
        return;
    }
    // kFontSizes ascends and so does fonts_, which FontFor's first-match search relies on.
    for (float size : kFontSizes) {
        ImFontConfig config;
        config.OversampleH = 2;
        config.PixelSnapH = false;
        if (ImFont* font = io.Fonts->AddFontFromFileTTF(kTextFont, size, &config))
            fonts_.emplace_back(size, font);
    }
}

std::string UiRenderer::InlineSprite(int index) {
    // The position in this list is the N of "<sprite=N>", so reordering it changes the pictures in
    // existing texts: 2 gives "Emoji/confetti". An index outside it gives an empty path, for which
    // DrawText leaves a gap.
    static const char* const sheet[] = {"coin",  "heart",  "confetti", "fire",
                                        "pizza", "burger", "sleepy",   "cold"};
    if (index < 0 || index >= static_cast<int>(std::size(sheet))) return {};
    return std::string("Emoji/") + sheet[index];
}

ImFont* UiRenderer::FontFor(float pixels) const {
    // Takes the first font no more than 8% too small, so slight enlarging is preferred to a big
    // reduction: 30 needs 27.6 and gets the 28 font, 31 needs 28.5 and gets the 40. Beyond the
    // largest, the last font is stretched.
    for (const auto& [size, font] : fonts_)
        if (size >= pixels * 0.92f) return font;
    return fonts_.back().second;
}

glm::vec2 UiRenderer::ToPoints(glm::vec2 pixels) const {
    // With a height of 960, 2 pixels per point and an offset of {10, 0}, the pixel {100, 900}
    // becomes {60, 30}.
    return glm::vec2(pixels.x, drawableHeight_ - pixels.y) / pixelsPerPoint_ + offset_;
}

// Fills lines greedily. At 10 pixels a character and a maxWidth of 50, "aa bb cc" gives "aa bb"
// (exactly 50, which still fits) and "cc" (20).
UiRenderer::Layout UiRenderer::Arrange(std::string_view text, float maxWidth, float spriteWidth,
                                       const std::function<float(std::string_view)>& measure) {
    Layout layout;
    // Empty text has no lines; other text has at least one, from the endLine after the loop.
    if (text.empty()) return layout;
    std::vector<Piece> line;
    float width = 0;
    bool wrapped = false;  // the line began at a wrap, not at a '\n' or the start
    // Closes the line, even an empty one, so that a blank line keeps its height. Spaces at its end
    // are dropped, or they would shift centred and right-aligned lines.
    auto endLine = [&] {
        while (!line.empty() && line.back().space) {
            width -= line.back().width;
            line.pop_back();
        }
        layout.lines.push_back(std::move(line));
        layout.lineWidths.push_back(std::max(width, 0.0f));
        line.clear();
        width = 0;
    };
    // Only a word or sprite can start a new line. A space may run past maxWidth, as endLine
    // removes it again if the next word wraps.
    auto place = [&](Piece piece) {
        if (piece.space) {
            if (line.empty() && wrapped) return;
        } else if (!line.empty() && width + piece.width > maxWidth) {
            endLine();
            wrapped = true;
        }
        width += piece.width;
        line.push_back(std::move(piece));
    };

    for (const engine::TextRun& run : engine::Text::ParseRuns(text)) {
        if (run.IsSprite()) {
            // A sprite wraps like a word, so a line may break between it and the word it touches.
            place({{}, run.sprite, spriteWidth, false});
            continue;
        }
        std::size_t at = 0;
        const std::string& plain = run.text;
        while (at < plain.size()) {
            if (plain[at] == '\n') {
                endLine();
                wrapped = false;
                ++at;
                continue;
            }
            // Cuts the run into stretches of spaces and stretches of anything else. The character
            // at `at` always matches its own kind, so each piece has at least one character and
            // the loop advances.
            const bool space = plain[at] == ' ';
            std::size_t end = at;
            while (end < plain.size() && plain[end] != '\n' && (plain[end] == ' ') == space)
                ++end;
            const std::string_view piece(plain.data() + at, end - at);
            place({std::string(piece), -1, measure(piece), space});
            at = end;
        }
    }
    endLine();
    return layout;
}

void UiRenderer::Draw(glm::ivec2 screenSize, float pixelsPerPoint, glm::vec2 offset) {
    offset_ = offset;
    drawableHeight_ = static_cast<float>(screenSize.y);
    pixelsPerPoint_ = pixelsPerPoint > 0 ? pixelsPerPoint : 1.0f;
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    for (engine::Canvas* canvas : engine::Canvas::Canvases()) {
        const float scale = canvas->scaleFactor();
        for (engine::Graphic* graphic : canvas->Graphics()) {
            engine::RectTransform* rectTransform = graphic->rectTransform();
            if (!rectTransform) continue;
            const engine::Rect rect = rectTransform->ScreenRect();
            if (auto* image = dynamic_cast<engine::Image*>(graphic))
                DrawImage(list, *image, rect);
            else if (auto* text = dynamic_cast<engine::Text*>(graphic))
                DrawText(list, *text, rect, scale);
        }
        // Pops over the canvas's pictures: a heart where a count rises, say.
        for (engine::SpritePop* pop :
             canvas->gameObject().GetComponentsInChildren<engine::SpritePop>(false))
            DrawPop(list, *pop);
    }
}

void UiRenderer::DrawPop(ImDrawList& list, const engine::SpritePop& pop) {
    const auto* rectTransform = pop.GetComponent<engine::RectTransform>();
    if (!pop.visible() || !pop.enabled() || !rectTransform) return;
    const SceneRenderer::SpriteTexture* picture = sprites_.Sprite(pop.sprite);
    if (!picture) return;
    const engine::Rect rect = rectTransform->ScreenRect();
    // The pop grows about the rect's centre. Its top left takes center.y + half.y because y still
    // points up here.
    const glm::vec2 half = rect.size() * (0.5f * pop.scale());
    const glm::vec2 center = rect.center();
    list.AddImage(TextureId(picture->id), Im(ToPoints({center.x - half.x, center.y + half.y})),
                  Im(ToPoints({center.x + half.x, center.y - half.y})), ImVec2(0, 0), ImVec2(1, 1),
                  Color(glm::vec4(glm::vec3(pop.color), pop.alpha())));
}

void UiRenderer::DrawImage(ImDrawList& list, const engine::Image& image, const engine::Rect& rect) {
    // An empty rect must stop here: the proportions and the radial texture coordinates divide by
    // its sides.
    if (image.color.w <= 0.0f || rect.width() <= 0 || rect.height() <= 0) return;
    // Without a sprite name the white pixel times the colour gives a plain rect. A name whose
    // picture is missing draws nothing instead.
    unsigned texture = sprites_.WhiteTexture();
    glm::vec2 low = rect.min;
    glm::vec2 high = rect.max;
    if (!image.sprite.empty()) {
        const SceneRenderer::SpriteTexture* picture = sprites_.Sprite(image.sprite);
        if (!picture) return;
        texture = picture->id;
        if (image.keepProportions) {
            // Shrinks the side that is too long and centres the result: a square picture in a
            // 200x100 rect is drawn 100x100, with 50 free on the left and right.
            const float aspect =
                static_cast<float>(picture->width) / static_cast<float>(picture->height);
            glm::vec2 size = rect.size();
            if (size.x / size.y > aspect)
                size.x = size.y * aspect;
            else
                size.y = size.x / aspect;
            low = rect.center() - size * 0.5f;
            high = rect.center() + size * 0.5f;
        }
    }
    const ImU32 color = Color(image.color);
    const float fill = image.type == engine::ImageType::Filled ? image.fillAmount() : 1.0f;
    if (fill <= 0.0f) return;

    // Pictures are stored top row first: v = 0 is the top edge.
    if (fill >= 1.0f || image.fillMethod == engine::FillMethod::Horizontal) {
        // Keeps the left part and cuts the texture by the same fraction, so the picture is
        // cropped, not squeezed: a fill of 0.25 on x 100 to 300 ends at 150 with u at 0.25. Full
        // images of every fill method also end here.
        const glm::vec2 cut{low.x + (high.x - low.x) * fill, high.y};
        const glm::vec2 topLeft = ToPoints({low.x, high.y});
        const glm::vec2 bottomRight = ToPoints({cut.x, low.y});
        list.AddImage(TextureId(texture), Im(topLeft), Im(bottomRight), ImVec2(0, 0),
                      ImVec2(fill, 1), color);
        return;
    }
    if (image.fillMethod == engine::FillMethod::Vertical) {
        // Keeps the bottom part: a fill of 0.25 shows the lowest quarter, with v from 0.75 to 1.
        const float top = low.y + (high.y - low.y) * fill;
        list.AddImage(TextureId(texture), Im(ToPoints({low.x, top})), Im(ToPoints({high.x, low.y})),
                      ImVec2(0, 1 - fill), ImVec2(1, 1), color);
        return;
    }

    // Radial: a fan from the top, clockwise, over `fill` of a turn, cut to the rect.
    const glm::vec2 center = (low + high) * 0.5f;
    const glm::vec2 half = (high - low) * 0.5f;
    // A full turn takes 96 steps of 3.75 degrees, a half turn 48.
    const int steps = std::max(2, static_cast<int>(std::ceil(96 * fill)));
    list.PushTextureID(TextureId(texture));
    // The counts must match the writes below exactly: three indices per triangle, and a centre
    // plus steps + 1 edge points. The texture is pushed first because the Prim calls take none.
    list.PrimReserve(steps * 3, steps + 2);
    // Read after PrimReserve, which may restart the numbering, and before the first PrimWriteVtx,
    // which advances it.
    const auto first = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
    auto vertex = [&](glm::vec2 pixel) {
        const glm::vec2 uv{(pixel.x - low.x) / (high.x - low.x),
                           1.0f - (pixel.y - low.y) / (high.y - low.y)};
        list.PrimWriteVtx(Im(ToPoints(pixel)), ImVec2(uv.x, uv.y), color);
    };
    vertex(center);
    for (int i = 0; i <= steps; ++i) {
        const float angle = 2.0f * std::numbers::pi_v<float> * fill * static_cast<float>(i) /
                            static_cast<float>(steps);
        // Sine for x and cosine for y put angle 0 at the top, and a quarter turn at the right.
        vertex(center + OnBoxEdge({std::sin(angle), std::cos(angle)}, half));
    }
    for (int i = 0; i < steps; ++i) {
        list.PrimWriteIdx(first);
        list.PrimWriteIdx(static_cast<ImDrawIdx>(first + 1 + i));
        list.PrimWriteIdx(static_cast<ImDrawIdx>(first + 2 + i));
    }
    list.PopTextureID();
}

void UiRenderer::DrawText(ImDrawList& list, const engine::Text& text, const engine::Rect& rect,
                          float scale) {
    if (text.text.empty() || text.color.w <= 0.0f) return;
    const float pixels = text.fontSize * scale;
    if (pixels < 1.0f) return;
    ImFont* font = FontFor(pixels / pixelsPerPoint_);
    const float points = pixels / pixelsPerPoint_;

    // Measures with the font and size used for drawing, then converts points to pixels to compare
    // with the rect's width. A sprite is as wide as the text is high.
    const Layout layout = Arrange(text.text, rect.width(), pixels, [&](std::string_view piece) {
        return font->CalcTextSizeA(points, FLT_MAX, 0.0f, piece.data(), piece.data() + piece.size())
                   .x *
               pixelsPerPoint_;
    });
    const float lineHeight = pixels * kLineSpacing;
    const float total = lineHeight * static_cast<float>(layout.lines.size());

    using engine::TextAlignment;
    // Needs the enum's values to run row by row in threes: 5 gives column 2 and row 1, the right
    // of the middle row.
    const int column = static_cast<int>(text.alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(text.alignment) / 3;     // upper, middle, lower
    // Pixels from the bottom: the top of the first line.
    float top = rect.max.y;
    // In a rect from 0 to 100, a block 48 high starts at 74 and ends at 26. A block taller than
    // the rect sticks out equally at both ends.
    if (row == 1) top = rect.max.y - (rect.height() - total) * 0.5f;
    if (row == 2) top = rect.min.y + total;

    const glm::vec4 color = text.color;
    // Weighted by how bright the eye sees each channel: pure green (0.587) gets an outline, pure
    // red (0.299) does not.
    const float luminance = 0.299f * color.x + 0.587f * color.y + 0.114f * color.z;
    const bool outlined = luminance > 0.55f;
    const ImU32 main = Color(color);
    const ImU32 edge = Color({0.22f, 0.16f, 0.13f, 0.55f * color.w});
    const float reach = std::max(1.0f, points * 0.06f);

    // The outlines of every word first, so that no outline lies over a neighbour's letters.
    for (int pass = outlined ? 0 : 1; pass < 2; ++pass) {
        // Pass 0 draws outlines and pass 1 letters and emoji; darker text starts at pass 1. Both
        // work out the same positions.
        for (std::size_t i = 0; i < layout.lines.size(); ++i) {
            const float width = layout.lineWidths[i];
            float x = rect.min.x;
            if (column == 1) x = rect.min.x + (rect.width() - width) * 0.5f;
            if (column == 2) x = rect.max.x - width;
            const float lineTop = top - lineHeight * static_cast<float>(i);
            // Centres the letters in their line: at 40 pixels the line is 48 high and they start 4
            // below its top.
            const float glyphTop = lineTop - (lineHeight - pixels) * 0.5f;
            for (const Piece& piece : layout.lines[i]) {
                const glm::vec2 at = ToPoints({x, glyphTop});
                // Advances before anything is skipped, so spaces, and sprites without a picture,
                // still take up their width.
                x += piece.width;
                if (piece.space) continue;
                if (piece.sprite >= 0) {
                    // Emoji keep their own colours; only the text's fading reaches them.
                    const SceneRenderer::SpriteTexture* picture =
                        pass == 1 ? sprites_.Sprite(InlineSprite(piece.sprite)) : nullptr;
                    if (!picture) continue;
                    const glm::vec2 corner = at + glm::vec2(points);
                    list.AddImage(TextureId(picture->id), Im(at), Im(corner), ImVec2(0, 0),
                                  ImVec2(1, 1), Color({1, 1, 1, color.w}));
                    continue;
                }
                const char* begin = piece.text.data();
                const char* end = begin + piece.text.size();
                if (pass == 1) {
                    list.AddText(font, points, Im(at), main, begin, end);
                    continue;
                }
                for (int k = 0; k < 8; ++k) {
                    const float angle = static_cast<float>(k) * std::numbers::pi_v<float> / 4;
                    // Eight copies, 45 degrees apart, form the outline. The extra half reach moves
                    // them all down, so it is heavier below the letters than above.
                    const ImVec2 offset(std::cos(angle) * reach,
                                        std::sin(angle) * reach + reach * 0.5f);
                    list.AddText(font, points, ImVec2(at.x + offset.x, at.y + offset.y), edge,
                                 begin, end);
                }
            }
        }
    }
}
