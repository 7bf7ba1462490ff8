// render_emoji: draws the game's pictures into assets/Sprites:
//   Emoji/NAME.png   128 x 128 colour emoji (Noto Color Emoji), one per need, object and effect;
//   Labels/NAME.png  each need's name in white DejaVu Sans Bold on a soft rounded badge.
//
//   render_emoji [SPRITES_FOLDER]     (default: the project's assets/Sprites)
//
// Run it again after changing the tables below, and commit the pictures it writes.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr const char* kEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
constexpr const char* kLabelFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kEmojiSize = 128;
constexpr int kEmojiMargin = 4;  // clear pixels around the face, so that filtering never cuts it

struct EmojiEntry {
    // Also the picture's file name, without the extension.
    const char* name;
    std::vector<char32_t> codepoints;  // the first the font has is drawn
};

// What the content names: the needs' faces, the objects, the effects.
const std::vector<EmojiEntry> kEmoji = {
    {"burger", {0x1F354}},       {"cold", {0x1F976}},     {"hot", {0x1F975}},
    {"sleepy", {0x1F634}},       {"yawn", {0x1F971}},     {"drink", {0x1F964}},
    {"stressed", {0x1F62B}},     {"pizza", {0x1F355}},    {"fire", {0x1F525}},
    {"bed", {0x1F6CF}},          {"radio", {0x1F4FB}},    {"plant", {0x1FAB4, 0x1F33F}},
    {"fan", {0x1FAAD, 0x1F300}}, {"ice", {0x1F9CA}},      {"blanket", {0x1F9E3, 0x1F9F6}},
    {"lamp", {0x1F4A1}},         {"books", {0x1F4DA}},    {"tv", {0x1F4FA}},
    {"trash", {0x1F5D1}},        {"alarm", {0x23F0}},     {"cooler", {0x1F6B0}},
    {"water", {0x1F6B0}},        {"coffee", {0x2615}},    {"coin", {0x1FA99, 0x1F4B0}},
    {"heart", {0x1F60D}},        {"confetti", {0x1F389}}, {"fruit", {0x1F34E}},
    {"tick", {0x2705}},          {"sad", {0x1F61E}},      {"pause", {0x23F8}},
};

struct LabelEntry {
    // Both the text drawn on the badge and the name of its file.
    const char* name;
    std::array<float, 3> badge;  // RGB 0..1
};

const std::vector<LabelEntry> kLabels = {
    {"Hungry", {0.91f, 0.54f, 0.29f}},   {"Cold", {0.33f, 0.62f, 0.82f}},
    {"Hot", {0.89f, 0.42f, 0.33f}},      {"Sleepy", {0.56f, 0.50f, 0.86f}},
    {"Bored", {0.52f, 0.58f, 0.66f}},    {"Thirsty", {0.22f, 0.68f, 0.66f}},
    {"Stressed", {0.86f, 0.42f, 0.60f}},
};

// Premultiplied RGBA, 0..1.
struct Picture {
    // Premultiplied, so that averaging pixels in Sample and FitSquare needs no weighting by alpha:
    // a clear pixel adds no colour, and edges get no dark fringe. Rows follow each other from the
    // top without padding.
    int width = 0;
    int height = 0;
    std::vector<std::array<float, 4>> pixels;

    // The pixels start as zeros, which is fully clear.
    Picture(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h)) {}
    // Unchecked: the caller keeps x and y inside the picture, as Sample and Blend do by testing
    // first.
    std::array<float, 4>& at(int x, int y) {
        return pixels[static_cast<std::size_t>(y * width + x)];
    }
    const std::array<float, 4>& at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y * width + x)];
    }
    // Bilinear, clear outside.
    std::array<float, 4> Sample(float x, float y) const {
        // Pixel centres lie at halves, hence the shift by 0.5. For x = 2.25 this gives x0 = 1 and
        // fx = 0.75, so pixel 1 weighs 0.25 and pixel 2 weighs 0.75. A cast alone would round
        // towards zero and go wrong left of the first centre, where x0 must be -1.
        const int x0 = static_cast<int>(std::floor(x - 0.5f));
        const int y0 = static_cast<int>(std::floor(y - 0.5f));
        const float fx = x - 0.5f - static_cast<float>(x0);
        const float fy = y - 0.5f - static_cast<float>(y0);
        std::array<float, 4> sum{};
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) {
                const int px = x0 + dx;
                const int py = y0 + dy;
                // The weight of a neighbour outside is dropped, not shared out among the rest, so
                // the picture's border fades to clear.
                if (px < 0 || py < 0 || px >= width || py >= height) continue;
                const float weight = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy);
                for (int c = 0; c < 4; ++c)
                    sum[c] += at(px, py)[c] * weight;
            }
        return sum;
    }
    // Paints `color` (straight RGB, alpha) over what is there, by `coverage`.
    void Blend(int x, int y, std::array<float, 3> color, float alpha) {
        // Pixels outside are ignored, so a glyph or its shadow may overhang the badge without
        // harm.
        if (x < 0 || y < 0 || x >= width || y >= height || alpha <= 0) return;
        std::array<float, 4>& p = at(x, y);
        // The colour comes in straight and is multiplied by alpha here, while what lies below is
        // premultiplied already. White at 0.5 over a clear pixel leaves 0.5 in all four channels.
        for (int c = 0; c < 3; ++c)
            p[c] = color[c] * alpha + p[c] * (1 - alpha);
        p[3] = alpha + p[3] * (1 - alpha);
    }
};

// PNG stores straight colour, so the premultiplication is undone here. A colour of 0.25 at alpha
// 0.5 becomes 0.5 and is stored as 128. Missing folders on the way to the file are made first.
bool WritePng(const Picture& picture, const std::filesystem::path& file) {
    std::vector<unsigned char> bytes(picture.pixels.size() * 4);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const auto& p = picture.pixels[i];
        const float alpha = std::clamp(p[3], 0.0f, 1.0f);
        for (int c = 0; c < 3; ++c) {
            // A fully clear pixel has no colour to recover and is written as black with alpha 0.
            const float straight = alpha > 0 ? p[c] / alpha : 0.0f;
            bytes[i * 4 + c] =
                static_cast<unsigned char>(std::lround(std::clamp(straight, 0.0f, 1.0f) * 255));
        }
        bytes[i * 4 + 3] = static_cast<unsigned char>(std::lround(alpha * 255));
    }
    std::filesystem::create_directories(file.parent_path());
    return stbi_write_png(file.string().c_str(), picture.width, picture.height, 4, bytes.data(),
                          picture.width * 4) != 0;
}

// The emoji's bitmap strike, as a premultiplied picture.
bool LoadEmoji(FT_Face face, const EmojiEntry& entry, Picture& out) {
    // Tries the candidates in order and leaves `out` alone unless one succeeds. Glyph index 0
    // means that the font lacks the character; a glyph that fails to load or has no colour bitmap
    // also passes the turn to the next candidate.
    for (char32_t codepoint : entry.codepoints) {
        const FT_UInt glyph = FT_Get_Char_Index(face, codepoint);
        if (!glyph || FT_Load_Glyph(face, glyph, FT_LOAD_COLOR)) continue;
        // A bitmap strike arrives ready to read; another kind of glyph has to be rendered first.
        // If that yields plain grey coverage, the pixel mode test below turns it away.
        if (face->glyph->format != FT_GLYPH_FORMAT_BITMAP &&
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL))
            continue;
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        if (bitmap.pixel_mode != FT_PIXEL_MODE_BGRA) continue;
        Picture picture(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows));
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                // Rows are `pitch` bytes apart, which may be more than width * 4. FreeType's BGRA
                // is premultiplied already, so the channels are only reordered to RGBA and scaled
                // to 0..1.
                const unsigned char* p = bitmap.buffer + y * bitmap.pitch + x * 4;
                picture.at(x, y) = {p[2] / 255.0f, p[1] / 255.0f, p[0] / 255.0f, p[3] / 255.0f};
            }
        out = std::move(picture);
        return true;
    }
    return false;
}

// Fitted into a square of `size`, centred, keeping its proportions; 4 x 4 samples a pixel.
Picture FitSquare(const Picture& source, int size, int margin) {
    Picture out(size, size);
    // The side left for the face: 128 with a margin of 4 on both sides gives 120. A source of 136
    // x 128 is then scaled by 120 / 136, about 0.88, and lands as 120 x 113 with offsets of 4 and
    // about 7.5.
    const float box = static_cast<float>(size - 2 * margin);
    const float scale =
        std::min(box / static_cast<float>(source.width), box / static_cast<float>(source.height));
    const float offsetX = (static_cast<float>(size) - source.width * scale) * 0.5f;
    const float offsetY = (static_cast<float>(size) - source.height * scale) * 0.5f;
    constexpr int kSamples = 4;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Works backwards from each output pixel: its 16 sample points, at 0.125, 0.375, 0.625
            // and 0.875 along both axes, are mapped into the source and averaged. This keeps edges
            // smooth when the source is shrunk. Points in the margin map outside the source, where
            // Sample gives clear.
            std::array<float, 4> sum{};
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float px =
                        (static_cast<float>(x) + (sx + 0.5f) / kSamples - offsetX) / scale;
                    const float py =
                        (static_cast<float>(y) + (sy + 0.5f) / kSamples - offsetY) / scale;
                    const std::array<float, 4> s = source.Sample(px, py);
                    for (int c = 0; c < 4; ++c)
                        sum[c] += s[c];
                }
            for (int c = 0; c < 4; ++c)
                out.at(x, y)[c] = sum[c] / (kSamples * kSamples);
        }
    return out;
}

// How much of the pixel (x, y) a rounded rect covers, from its signed distance.
float PillCoverage(float x, float y, float left, float top, float width, float height,
                   float radius) {
    const float cx = std::clamp(x, left + radius, left + width - radius);
    const float cy = std::clamp(y, top + radius, top + height - radius);
    // Negative inside the shape and positive outside. Half a pixel either side of the edge forms
    // the soft rim: a distance of 0 gives coverage 0.5, 0.25 outside gives 0.25, and -0.5 or
    // deeper gives 1.
    const float distance = std::hypot(x - cx, y - cy) - radius;
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// Whole pixels, at the size the face was set to when it was measured.
struct TextLine {
    int width = 0;
    int ascender = 0;
    int descender = 0;
};

// Walks the text with the same kerning and advances as the drawing loop in RenderLabel, so that
// the badge is as wide as the text needs; a change to one walk belongs in the other too. Each byte
// is looked up as one character, which suits plain ASCII names. The face's pixel size must be set
// beforehand.
TextLine Measure(FT_Face face, const std::string& text) {
    TextLine line;
    FT_UInt previous = 0;
    long pen = 0;
    for (unsigned char ch : text) {
        const FT_UInt glyph = FT_Get_Char_Index(face, ch);
        // Kerning belongs to a pair, so the first glyph has none.
        if (previous && FT_HAS_KERNING(face)) {
            FT_Vector kern{};
            FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kern);
            pen += kern.x;
        }
        if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT)) continue;
        pen += face->glyph->advance.x;
        previous = glyph;
    }
    // FreeType counts in 1/64 pixel; the shift by 6 drops the fraction, so a pen at 6400 means 100
    // pixels.
    line.width = static_cast<int>(pen >> 6);
    line.ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    // Negative, as it lies below the baseline. RenderLabel relies on that sign: with an ascender
    // of 56 and a descender of -14 on a 96 pixel badge the baseline falls at (96 + 56 - 14) / 2 =
    // 69, which leaves 13 pixels above and below the line.
    line.descender = static_cast<int>(face->size->metrics.descender >> 6);
    return line;
}

// White text (with a faint shadow under it) on a pill of the label's colour, with a darker
// lip under the pill.
bool RenderLabel(FT_Face face, const LabelEntry& entry, const std::filesystem::path& file) {
    constexpr int kTextPixels = 60;
    constexpr int kBadgeHeight = 96;
    constexpr int kLip = 5;
    constexpr int kPaddingX = 34;
    // Comes before Measure, whose figures depend on the size; a width of 0 means the same as the
    // height.
    FT_Set_Pixel_Sizes(face, 0, kTextPixels);
    const TextLine line = Measure(face, entry.name);
    // The badge grows with its text: 200 pixels of text make it 268 wide, while the height stays
    // 96 plus the lip of 5.
    const int width = line.width + 2 * kPaddingX;
    Picture picture(width, kBadgeHeight + kLip);

    const std::array<float, 3> body = entry.badge;
    const std::array<float, 3> lip = {body[0] * 0.72f, body[1] * 0.72f, body[2] * 0.72f};
    const float radius = kBadgeHeight * 0.5f;
    // The lip is painted first and the body over it, so that the lip shows only where it reaches
    // below the body.
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            // Coverage is judged at the pixel's centre.
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            picture.Blend(
                x, y, lip,
                PillCoverage(px, py, 0.5f, kLip, width - 1.0f, kBadgeHeight - 0.5f, radius));
            picture.Blend(
                x, y, body,
                PillCoverage(px, py, 0.5f, 0.5f, width - 1.0f, kBadgeHeight - 1.0f, radius));
        }

    // Centred on the pill: the line's ascender and descender balanced about its middle.
    const int baseline = (kBadgeHeight + line.ascender + line.descender) / 2;
    // The shadow goes first, 3 pixels lower and at 28 % strength; in the other order it would
    // darken the white letters.
    for (int pass = 0; pass < 2; ++pass) {
        const std::array<float, 3> color = pass == 0 ? std::array<float, 3>{0.1f, 0.08f, 0.08f}
                                                     : std::array<float, 3>{1.0f, 1.0f, 1.0f};
        const float strength = pass == 0 ? 0.28f : 1.0f;
        const int shift = pass == 0 ? 3 : 0;
        // Both passes start again at the left padding, in 1/64 pixel like the advances.
        long pen = static_cast<long>(kPaddingX) << 6;
        FT_UInt previous = 0;
        for (unsigned char ch : std::string(entry.name)) {
            const FT_UInt glyph = FT_Get_Char_Index(face, ch);
            if (previous && FT_HAS_KERNING(face)) {
                FT_Vector kern{};
                FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kern);
                pen += kern.x;
            }
            previous = glyph;
            if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER)) continue;
            // The face has one glyph slot, which the next load overwrites, so the glyph is painted
            // before the loop moves on.
            const FT_GlyphSlot slot = face->glyph;
            const int left = static_cast<int>(pen >> 6) + slot->bitmap_left;
            // bitmap_top counts upwards from the baseline while rows count downwards, hence the
            // subtraction: baseline 69 and bitmap_top 44 put the first row at 25, or at 28 for the
            // shadow.
            const int top = baseline - slot->bitmap_top + shift;
            for (unsigned row = 0; row < slot->bitmap.rows; ++row)
                for (unsigned col = 0; col < slot->bitmap.width; ++col) {
                    // One byte of grey coverage per pixel, which becomes the alpha of the paint.
                    const float coverage =
                        slot->bitmap.buffer[row * slot->bitmap.pitch + col] / 255.0f;
                    picture.Blend(left + static_cast<int>(col), top + static_cast<int>(row), color,
                                  coverage * strength);
                }
            pen += slot->advance.x;
        }
    }
    return WritePng(picture, file);
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::filesystem::path sprites =
        argc > 1 ? std::filesystem::path(argv[1])
                 : std::filesystem::path(MOODGRID_ASSETS_DIR) / "Sprites";
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library)) {
        std::fprintf(stderr, "render_emoji: FreeType does not start\n");
        return 1;
    }
    // Counts pictures that failed; the others are still drawn, and the exit code is 1 at the end.
    // A missing font stops the run at once instead.
    int failures = 0;

    FT_Face emoji = nullptr;
    // The order matters: the face may be read only once it has opened. Without a fixed size there
    // would be no strike to select below.
    if (FT_New_Face(library, kEmojiFont, 0, &emoji) || !FT_HAS_COLOR(emoji) ||
        emoji->num_fixed_sizes < 1) {
        std::fprintf(stderr, "render_emoji: no colour emoji font at %s\n", kEmojiFont);
        return 1;
    }
    // The strike nearest the pictures' size, from above where there is one.
    int strike = -1;
    for (int i = 0; i < emoji->num_fixed_sizes; ++i) {
        // A strike of at least 128 beats a smaller one, and among those the lowest wins; below 128
        // the highest wins. Heights of 64, 109, 136 and 160 are taken as 64, then 109, then 136,
        // and 160 is refused. Shrinking a larger strike keeps more detail than enlarging a small
        // one.
        const int height = emoji->available_sizes[i].height;
        const int best = strike < 0 ? 0 : emoji->available_sizes[strike].height;
        const bool better = height >= kEmojiSize ? best < kEmojiSize || height < best
                                                 : best < kEmojiSize && height > best;
        if (strike < 0 || better) strike = i;
    }
    // Must precede LoadEmoji, which reads its bitmap from the selected strike.
    FT_Select_Size(emoji, strike);
    for (const EmojiEntry& entry : kEmoji) {
        // An empty picture for LoadEmoji to replace; it is not used when that fails.
        Picture glyph(0, 0);
        const std::filesystem::path file = sprites / "Emoji" / (std::string(entry.name) + ".png");
        if (!LoadEmoji(emoji, entry, glyph)) {
            std::fprintf(stderr, "render_emoji: the font has no picture for '%s'\n", entry.name);
            ++failures;
            continue;
        }
        if (!WritePng(FitSquare(glyph, kEmojiSize, kEmojiMargin), file)) {
            std::fprintf(stderr, "render_emoji: cannot write %s\n", file.string().c_str());
            ++failures;
            continue;
        }
        std::printf("%s\n", file.string().c_str());
    }
    FT_Done_Face(emoji);

    FT_Face label = nullptr;
    if (FT_New_Face(library, kLabelFont, 0, &label)) {
        std::fprintf(stderr, "render_emoji: no label font at %s\n", kLabelFont);
        return 1;
    }
    // RenderLabel sets the pixel size itself, so the face needs no preparation here.
    for (const LabelEntry& entry : kLabels) {
        const std::filesystem::path file = sprites / "Labels" / (std::string(entry.name) + ".png");
        if (!RenderLabel(label, entry, file)) {
            std::fprintf(stderr, "render_emoji: cannot write %s\n", file.string().c_str());
            ++failures;
            continue;
        }
        std::printf("%s\n", file.string().c_str());
    }
    FT_Done_Face(label);
    FT_Done_FreeType(library);
    return failures ? 1 : 0;
}
