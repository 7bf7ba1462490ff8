#include "app/window/PageProbe.h"

#include <nlohmann/json.hpp>

#include "autoplay/Autoplayer.h"
#include "autoplay/LevelPuzzle.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

// Adds the frame's offset, flips y to count from the top and divides by the density. With offset
// (100, 0), height 1000 and 2 pixels per CSS pixel, (200, 300) becomes (150, 350).
nlohmann::json Point(const PageProbe::Mapping& mapping, glm::vec2 screen) {
    const glm::vec2 css{
        (mapping.frameOffset.x + screen.x) / mapping.pixelsPerCss,
        (mapping.drawableHeight - mapping.frameOffset.y - screen.y) / mapping.pixelsPerCss};
    return {{"x", css.x}, {"y", css.y}};
}

// The first text under a button: its label.
std::string LabelOf(engine::Button& button) {
    for (engine::Text* text : button.gameObject().GetComponentsInChildren<engine::Text>(false))
        if (!text->text.empty()) return text->text;
    // A button without any text goes by its object's name.
    return button.gameObject().name;
}

}  // namespace

std::string PageProbe::Describe(const Mapping& mapping) {
    nlohmann::json texts = nlohmann::json::array();
    nlohmann::json buttons = nlohmann::json::array();
    for (engine::Canvas* canvas : engine::Canvas::Canvases()) {
        for (engine::Graphic* graphic : canvas->Graphics()) {
            auto* text = dynamic_cast<engine::Text*>(graphic);
            engine::RectTransform* rect = graphic->rectTransform();
            if (!text || !rect || text->text.empty()) continue;
            nlohmann::json entry = Point(mapping, rect->ScreenRect().center());
            entry["text"] = text->text;
            texts.push_back(std::move(entry));
        }
        for (engine::Button* button :
             canvas->gameObject().GetComponentsInChildren<engine::Button>(false)) {
            engine::RectTransform* rect = button->GetComponent<engine::RectTransform>();
            if (!rect || !button->IsInteractable()) continue;
            nlohmann::json entry = Point(mapping, rect->ScreenRect().center());
            entry["label"] = LabelOf(*button);
            buttons.push_back(std::move(entry));
        }
    }
    nlohmann::json drag = nullptr;
    std::string whyNot;
    if (const auto planned = Autoplayer::PlanDrag(LevelPuzzle::FromWorld(), whyNot))
        drag = {{"from", Point(mapping, planned->from)}, {"to", Point(mapping, planned->to)}};
    return nlohmann::json{{"texts", texts},
                          {"buttons", buttons},
                          {"drag", drag},
                          {"stored", engine::Preferences::All()}}
        .dump();
}
