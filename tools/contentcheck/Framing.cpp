/*
 * Tests whether the running game's grid points, grid objects and character labels stay visible on
 * several screen shapes, and returns each problem as a sentence. For every shape the check resizes
 * the screen, runs the world on, and then builds a helper that takes a snapshot of the interface
 * bands and measures against it. Interface rectangles and projected world positions are compared
 * in the same screen pixels, so the camera and bands must be read after the resize. The earlier
 * screen size is put back at the end, but the frames run meanwhile have moved the game on.
 */
#include "tools/contentcheck/Framing.h"

#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "game/GameLogic/CharacterBehaviour.h"
#include "game/GameLogic/GameVariables.h"
#include "game/UI/UImanager.h"
#include "game/Utils/DragAndDrop/GridObject.h"
#include "game/Utils/DragAndDrop/GridPoint.h"

namespace {

using com::bramvik::game::UImanager;
using com::bramvik::tools::GridSystem::GridObject;
using com::bramvik::tools::GridSystem::GridPoint;
using engine::Rect;

// All shapes share this height and differ only in width, so pixels per world unit change between
// them only if the camera's orthographic size does.
constexpr int kHeight = 1920;
// An image this much of the screen is a backdrop, not a band.
constexpr float kBackdropShare = 0.9f;

struct Band {
    std::string name;  // "the home screen's TitleBand"
    Rect rect;
};

// Width over height of a sprite's picture, from its PNG header; 1 when it cannot be read.
float PictureAspect(const std::string& sprite) {
    // Kept for the whole process, failures included: a picture that could not be read stays at 1
    // and is not tried again.
    static std::map<std::string, float> known;
    if (auto found = known.find(sprite); found != known.end()) return found->second;
    const auto file =
        engine::Resources::Inside(engine::Resources::AssetsRoot() / "Sprites", sprite + ".png");
    unsigned char header[24] = {};
    std::ifstream in(file, std::ios::binary);
    float aspect = 1;
    // A PNG starts with an 8-byte signature, then the IHDR chunk's length and type (4 bytes each),
    // so width sits at byte 16 and height at byte 20, and 24 bytes are enough.
    if (!file.empty() && in.read(reinterpret_cast<char*>(header), sizeof header)) {
        // PNG stores numbers with the highest byte first. Widening to 32 bits before the shift
        // keeps a top byte of 128 or more out of the sign bit of an int.
        auto big32 = [&](int at) {
            return std::uint32_t{header[at]} << 24 | std::uint32_t{header[at + 1]} << 16 |
                   std::uint32_t{header[at + 2]} << 8 | header[at + 3];
        };
        const std::uint32_t width = big32(16), height = big32(20);
        if (width > 0 && height > 0) aspect = static_cast<float>(width) / height;
    }
    return known[sprite] = aspect;
}

// Strict comparisons: rectangles that merely share an edge do not overlap.
bool Overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Shared edges count as inside, so a point exactly on the screen's border is still on it, and one
// exactly on a band's border is under that band.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
           inner.max.y <= outer.max.y;
}

// Active under the screen's root as authored (the root itself may be hidden for now).
bool ShownUnder(const engine::SceneObject& object, const engine::SceneObject& root) {
    for (const engine::SceneObject* at = &object; at && at != &root;
         at = at->transform().parent() ? &at->transform().parent()->gameObject() : nullptr)
        if (!at->activeSelf()) return false;
    return true;
}

// Collects the visible images of both screens, whether or not their roots are active now, so the
// playing field is held clear of either one. Without a UI manager the list is empty and only the
// screen's edges are tested.
std::vector<Band> Bands(const Rect& screen) {
    std::vector<Band> bands;
    const UImanager* ui = UImanager::instance.get().get();
    if (!ui) return bands;
    const std::pair<const char*, engine::SceneObject*> screens[] = {
        {"home screen", ui->homeScreen.get()}, {"in-game screen", ui->inGameScreen.get()}};
    for (const auto& [what, root] : screens) {
        if (!root) continue;
        for (const engine::Image* image : root->GetComponentsInChildren<engine::Image>(true)) {
            if (image->color.w <= 0 || !ShownUnder(image->gameObject(), *root)) continue;
            const auto* rectTransform = image->GetComponent<engine::RectTransform>();
            if (!rectTransform) continue;
            const Rect rect = rectTransform->ScreenRect();
            // On a 1080x1920 screen the limit is 1,866,240 square pixels; an image of that area or
            // more is skipped, or everything would count as lying under it.
            if (rect.width() * rect.height() >= kBackdropShare * screen.width() * screen.height())
                continue;
            bands.push_back({std::string("the ") + what + "'s " + image->gameObject().name, rect});
        }
    }
    return bands;
}

// The sprite's picture on screen, drawn facing the camera at its size; also while hidden
// when asked (a tick that shows later).
std::optional<Rect> SpriteRect(const engine::SpriteRenderer& sprite, const engine::Camera& camera,
                               float pixelsPerUnit, bool hiddenToo = false) {
    if (sprite.sprite.empty() || !sprite.enabled()) return std::nullopt;
    if (!hiddenToo && !sprite.isActiveAndEnabled()) return std::nullopt;
    const engine::Transform& t = sprite.transform();
    const glm::vec2 center(camera.WorldToScreenPoint(t.position()));
    // Half the size, as it is laid off both ways from the centre. At 192 pixels per unit, a 2:1
    // picture with size and scale 1 gives (192, 96), so 384x192 pixels on screen.
    const glm::vec2 half =
        0.5f * pixelsPerUnit * sprite.size *
        glm::vec2(PictureAspect(sprite.sprite) * t.lossyScale().x, t.lossyScale().y);
    return Rect{center - half, center + half};
}

// Lives for one shape only: it holds references to the shape, camera and output list, which must
// outlive it, and its bands are not refreshed after construction.
class Look {
  public:
    Look(const Framing::Shape& shape, const engine::Camera& camera, std::vector<std::string>& out)
        : shape_(shape),
          camera_(camera),
          out_(out),
          screen_{glm::vec2(0.0f), glm::vec2(shape.width, shape.height)},
          bands_(Bands(screen_)) {}

    void Point(const std::string& who, glm::vec3 world) {
        const glm::vec2 at(camera_.WorldToScreenPoint(world));
        Area(who, Rect{at, at});
    }

    // Reports at most one fault per rectangle: leaving the screen, even partly, ends the test, and
    // otherwise the first band hit is named.
    void Area(const std::string& who, const Rect& rect) {
        if (!Inside(rect, screen_)) {
            Say(who + " lies off the screen");
            return;
        }
        // A point has no size: it is under a band when inside it.
        for (const Band& band : bands_)
            if (Overlap(rect, band.rect) || Inside(rect, band.rect)) {
                Say(who + " lies under " + band.name);
                return;
            }
    }

    void Say(const std::string& text) { out_.push_back(text + " on a " + shape_.name + " screen"); }

  private:
    const Framing::Shape& shape_;
    const engine::Camera& camera_;
    std::vector<std::string>& out_;
    // Must stay declared before the bands, which are computed from it during construction; members
    // are initialised in declaration order.
    Rect screen_;
    std::vector<Band> bands_;
};

}  // namespace

// With a reference ratio of 9/16 the widths are 1080, 886 (1920 * 9 / 19.5 = 886.15, rounded) and
// 1440. Without settings 9/16 is the fallback.
std::vector<Framing::Shape> Framing::Shapes() {
    const GameVariables* settings = GameVariables::Default();
    const float reference = settings ? settings->aspectRatioReference : 9.0f / 16.0f;
    const int width = static_cast<int>(std::lround(kHeight * reference));
    return {{"reference (" + std::to_string(width) + "x" + std::to_string(kHeight) + ")", width,
             kHeight},
            {"9:19.5", static_cast<int>(std::lround(kHeight * 9 / 19.5)), kHeight},
            {"3:4", kHeight * 3 / 4, kHeight}};
}

std::vector<std::string> Framing::Check() {
    std::vector<std::string> faults;
    const int widthBefore = engine::Screen::width(), heightBefore = engine::Screen::height();
    for (const Shape& shape : Shapes()) {
        engine::Screen::SetSize(shape.width, shape.height);
        // Run after the resize and before any measuring, so that what follows reads the world as
        // updated for this shape.
        for (int frame = 0; frame < 2; ++frame)
            engine::World::Get().Frame(engine::Time::headlessStep);
        const engine::Camera* camera = engine::Camera::main();
        if (!camera) {
            faults.push_back("no main camera to look through");
            // Leaves the loop rather than the function, so the screen size is still restored
            // below.
            break;
        }
        // An orthographic size is half the visible height in world units: size 5 on 1920 pixels
        // gives 1920 / 10 = 192. For a perspective camera the 0 shrinks each sprite's rectangle to
        // its centre point.
        const float pixelsPerUnit =
            camera->orthographic ? shape.height / (2 * camera->orthographicSize) : 0;
        Look look(shape, *camera, faults);

        for (const GridPoint* point : engine::Component::FindObjectsOfType<GridPoint>())
            look.Point("grid point '" + point->gameObject().name + "'", point->point());
        for (const GridObject* object : engine::Component::FindObjectsOfType<GridObject>()) {
            const std::string who = "'" + object->gameObject().name + "'";
            // The position is tested apart from the pictures, so an object with no visible sprite
            // is still checked.
            look.Point(who, object->transform().position());
            for (const auto* sprite :
                 object->GetComponentsInChildren<engine::SpriteRenderer>(false))
                if (auto rect = SpriteRect(*sprite, *camera, pixelsPerUnit))
                    look.Area("the " + sprite->gameObject().name + " of " + who, *rect);
        }

        // A label with the place of the tick (the character template's "Tick" beside it)
        // that shows while its character is happy.
        std::vector<std::pair<std::string, Rect>> labels;
        for (const CharacterBehaviour* character :
             engine::Component::FindObjectsOfType<CharacterBehaviour>()) {
            const engine::SpriteRenderer* label = character->statusFieldText.get();
            if (!label) continue;
            std::optional<Rect> rect = SpriteRect(*label, *camera, pixelsPerUnit);
            if (!rect) continue;
            const engine::Transform* body = label->transform().parent();
            // The tick is looked up under the label's parent, making it a sibling of the label;
            // without one the label is measured alone.
            const engine::Transform* tick = body ? body->Find("Tick") : nullptr;
            const auto* tickSprite =
                tick ? tick->gameObject().GetComponent<engine::SpriteRenderer>() : nullptr;
            // Grows the label's rectangle to the smallest one holding both, counting a hidden tick
            // too, so a clash that would appear only once the tick shows is found now.
            if (tickSprite)
                if (auto tickRect = SpriteRect(*tickSprite, *camera, pixelsPerUnit, true))
                    rect = Rect{glm::min(rect->min, tickRect->min),
                                glm::max(rect->max, tickRect->max)};
            labels.emplace_back(character->gameObject().name, *rect);
        }
        // Starting the second index after the first compares each pair once and never a label with
        // itself.
        for (std::size_t a = 0; a < labels.size(); ++a)
            for (std::size_t b = a + 1; b < labels.size(); ++b)
                if (Overlap(labels[a].second, labels[b].second))
                    look.Say("the labels of '" + labels[a].first + "' and '" + labels[b].first +
                             "' overlap");
    }
    engine::Screen::SetSize(widthBefore, heightBefore);
    // Lets the world run at the restored size before the caller goes on with it.
    for (int frame = 0; frame < 2; ++frame)
        engine::World::Get().Frame(engine::Time::headlessStep);
    return faults;
}
