/*
 * Describes the user-interface types to TypeRegistry and some of their setters to MethodRegistry,
 * each under a string name. A field is tied to its name by a member pointer, so renaming a member
 * in C++ leaves the registered name as it is. RegisterUi is a friend of Image, Slider and
 * InputField because it binds their private fillAmount_, value_ and text_.
 */
#include "engine/ui/RegisterUi.h"

#include "engine/data/MethodRegistry.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterUi() {
    // Names and values are paired by hand, here and in the enums below, so a new enumerator needs
    // its own entry.
    TypeRegistry::RegisterEnum<ImageType>(
        "ImageType", {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}});
    TypeRegistry::RegisterEnum<FillMethod>("FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                                          {"Vertical", FillMethod::Vertical},
                                                          {"Radial360", FillMethod::Radial360}});
    TypeRegistry::RegisterEnum<TextAlignment>("TextAlignment",
                                              {{"UpperLeft", TextAlignment::UpperLeft},
                                               {"UpperCenter", TextAlignment::UpperCenter},
                                               {"UpperRight", TextAlignment::UpperRight},
                                               {"MiddleLeft", TextAlignment::MiddleLeft},
                                               {"MiddleCenter", TextAlignment::MiddleCenter},
                                               {"MiddleRight", TextAlignment::MiddleRight},
                                               {"LowerLeft", TextAlignment::LowerLeft},
                                               {"LowerCenter", TextAlignment::LowerCenter},
                                               {"LowerRight", TextAlignment::LowerRight}});

    // The five fields are all that the layout reads from the component itself; the resulting rect
    // is computed from them and is not registered.
    TypeRegistry::RegisterComponent<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);

    TypeRegistry::RegisterComponent<Canvas>("Canvas")
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder);

    // The base is a record: its fields are shared, but it is not a component of its own.
    TypeRegistry::RegisterRecord<Graphic>("Graphic")
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget);
    // "type" names the component in a scene file, so the image's type is "imageType" there.
    TypeRegistry::RegisterComponent<Image>("Image")
        .Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("imageType", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount_)
        .Field("keepProportions", &Image::keepProportions);
    // The tint and the raycast flag come in through the Graphic record, so only Text's own members
    // are listed.
    TypeRegistry::RegisterComponent<Text>("Text")
        .Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment);

    TypeRegistry::RegisterComponent<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick);
    // "value" is bound to value_ itself, so a write through the pointer skips Constrain and
    // onValueChanged. The getter constrains on reading, and Refresh stores the constrained value
    // on enabling: with a range of 0 to 1, a value_ of 5 reads as 1.
    TypeRegistry::RegisterComponent<Slider>("Slider")
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("value", &Slider::value_)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("interactable", &Slider::interactable)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::onValueChanged);
    // "text" is bound to text_ directly, which does not update the display; OnEnable does that
    // through ShowText. The code-added listeners have no entry, and only onEndEdit is registered.
    TypeRegistry::RegisterComponent<InputField>("InputField")
        .Field("text", &InputField::text_)
        .Field("interactable", &InputField::interactable)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("onEndEdit", &InputField::onEndEdit);
    // Has no fields, since what is pressed, dragged or selected is state of the running game.
    TypeRegistry::RegisterComponent<EventSystem>("EventSystem");

    // Unlike the bound field, this goes through the setter, so the value is constrained, the fill
    // and handle move, and onValueChanged runs if the value changed.
    MethodRegistry::Add<Slider, float>("Slider", "SetValue", &Slider::SetValue);
    MethodRegistry::Add<Text, const std::string&>("Text", "SetText", &Text::SetText);
    // Also updates the Text and the placeholder, where Text's own SetText only assigns the string.
    // It does not end the edit.
    MethodRegistry::Add<InputField, const std::string&>("InputField", "SetText",
                                                        &InputField::SetText);
}

}  // namespace engine
