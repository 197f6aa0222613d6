/*
 * Registers the drawable UI components, gives their enums text names and lists the fields each one
 * exposes through Reflect. Image, Text and Icon call Graphic::Reflect first, so the shared colour
 * and raycast flag come before their own fields; Shadow lists only its own effect fields. The
 * strings passed to f are the keys the fields are known by in data, so renaming one cuts it off
 * from data that uses the old key.
 */
#include "engine/ui/Graphic.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Icon.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

// The name tables stand outside the namespace, hence the fully qualified names. Each covers its
// whole enum, so a new enumerator needs an entry here as well.
ENGINE_ENUM_NAMES(engine::Image::Type, {"Simple", engine::Image::Type::Simple},
                  {"Filled", engine::Image::Type::Filled});
ENGINE_ENUM_NAMES(engine::Image::FillMethod, {"Horizontal", engine::Image::FillMethod::Horizontal},
                  {"Vertical", engine::Image::FillMethod::Vertical},
                  {"Radial360", engine::Image::FillMethod::Radial360});
ENGINE_ENUM_NAMES(engine::TextAnchor, {"UpperLeft", engine::TextAnchor::UpperLeft},
                  {"UpperCenter", engine::TextAnchor::UpperCenter}, {"UpperRight", engine::TextAnchor::UpperRight},
                  {"MiddleLeft", engine::TextAnchor::MiddleLeft}, {"MiddleCenter", engine::TextAnchor::MiddleCenter},
                  {"MiddleRight", engine::TextAnchor::MiddleRight}, {"LowerLeft", engine::TextAnchor::LowerLeft},
                  {"LowerCenter", engine::TextAnchor::LowerCenter}, {"LowerRight", engine::TextAnchor::LowerRight});
// Has an entry for each of the 25 enumerators in Icon.h; extend both together.
ENGINE_ENUM_NAMES(engine::IconGlyph, {"Settings", engine::IconGlyph::Settings},
                  {"VolumeUp", engine::IconGlyph::VolumeUp}, {"VolumeOff", engine::IconGlyph::VolumeOff},
                  {"Vibration", engine::IconGlyph::Vibration}, {"VibrationOff", engine::IconGlyph::VibrationOff},
                  {"Key", engine::IconGlyph::Key}, {"People", engine::IconGlyph::People},
                  {"Person", engine::IconGlyph::Person}, {"Flag", engine::IconGlyph::Flag},
                  {"Close", engine::IconGlyph::Close}, {"Play", engine::IconGlyph::Play},
                  {"Replay", engine::IconGlyph::Replay}, {"ArrowForward", engine::IconGlyph::ArrowForward},
                  {"Check", engine::IconGlyph::Check}, {"Star", engine::IconGlyph::Star},
                  {"Trophy", engine::IconGlyph::Trophy}, {"Lock", engine::IconGlyph::Lock},
                  {"LockOpen", engine::IconGlyph::LockOpen}, {"Info", engine::IconGlyph::Info},
                  {"Mail", engine::IconGlyph::Mail}, {"Home", engine::IconGlyph::Home},
                  {"Coin", engine::IconGlyph::Coin}, {"Upgrade", engine::IconGlyph::Upgrade},
                  {"Gift", engine::IconGlyph::Gift}, {"Shirt", engine::IconGlyph::Shirt});

namespace engine {

ENGINE_REGISTER_COMPONENT(Image, "Image");
ENGINE_REGISTER_COMPONENT(Text, "Text");
ENGINE_REGISTER_COMPONENT(Icon, "Icon");
ENGINE_REGISTER_COMPONENT(Shadow, "Shadow");

// Looked up on every call and null without a RectTransform, so callers must check; the pointer hit
// test treats such a graphic as not hit.
RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

// The search goes upwards from this object, so under nested canvases the nearest one is returned,
// not the root.
Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(true); }

void Graphic::Reflect(Fields& f) {
    f("m_Color", m_Color);
    // Icon's constructor turns this flag off, so an icon catches pointer rays only if its data or
    // SetRaycastTarget turns it on.
    f("m_RaycastTarget", m_RaycastTarget);
}

void Image::Reflect(Fields& f) {
    Graphic::Reflect(f);
    // This field and the fill method are enums and rely on the name tables above for their text
    // form.
    f("m_Type", m_Type);
    f("m_FillMethod", m_FillMethod);
    f("m_FillOrigin", m_FillOrigin);
    f("m_FillAmount", m_FillAmount);
    f("m_Sprite", m_Sprite);
    f("m_CornerRadius", m_CornerRadius);
}

void Text::Reflect(Fields& f) {
    Graphic::Reflect(f);
    f("m_Text", m_Text);
    f("m_FontSize", m_FontSize);
    // Uses the TextAnchor names above, such as "MiddleCenter".
    f("m_Alignment", m_Alignment);
    f("m_Bold", m_Bold);
}

}  // namespace engine

namespace engine {

void Icon::Reflect(Fields& f) {
    Graphic::Reflect(f);
    // Without a value in the data the icon stays at its default, Star.
    f("m_Icon", m_Icon);
    f("m_FallbackText", m_FallbackText);
}

void Shadow::Reflect(Fields& f) {
    f("m_EffectColor", m_EffectColor);
    f("m_EffectDistance", m_EffectDistance);
    f("m_Softness", m_Softness);
}

}  // namespace engine
