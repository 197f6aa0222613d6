#include "engine/ui/Graphic.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

ENGINE_ENUM_NAMES(engine::Image::Type, {"Simple", engine::Image::Type::Simple}, {"Filled", engine::Image::Type::Filled});
ENGINE_ENUM_NAMES(engine::Image::FillMethod, {"Horizontal", engine::Image::FillMethod::Horizontal},
                  {"Vertical", engine::Image::FillMethod::Vertical}, {"Radial360", engine::Image::FillMethod::Radial360});
ENGINE_ENUM_NAMES(engine::TextAnchor, {"UpperLeft", engine::TextAnchor::UpperLeft},
                  {"UpperCenter", engine::TextAnchor::UpperCenter}, {"UpperRight", engine::TextAnchor::UpperRight},
                  {"MiddleLeft", engine::TextAnchor::MiddleLeft}, {"MiddleCenter", engine::TextAnchor::MiddleCenter},
                  {"MiddleRight", engine::TextAnchor::MiddleRight}, {"LowerLeft", engine::TextAnchor::LowerLeft},
                  {"LowerCenter", engine::TextAnchor::LowerCenter}, {"LowerRight", engine::TextAnchor::LowerRight});

namespace engine {

ENGINE_REGISTER_COMPONENT(Image, "Image");
ENGINE_REGISTER_COMPONENT(Text, "Text");

RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(true); }

void Graphic::Reflect(Fields& f) {
    f("m_Color", m_Color);
    f("m_RaycastTarget", m_RaycastTarget);
}

void Image::Reflect(Fields& f) {
    Graphic::Reflect(f);
    f("m_Type", m_Type);
    f("m_FillMethod", m_FillMethod);
    f("m_FillOrigin", m_FillOrigin);
    f("m_FillAmount", m_FillAmount);
    f("m_Sprite", m_Sprite);
}

void Text::Reflect(Fields& f) {
    Graphic::Reflect(f);
    f("m_Text", m_Text);
    f("m_FontSize", m_FontSize);
    f("m_Alignment", m_Alignment);
    f("m_Bold", m_Bold);
}

}  // namespace engine
