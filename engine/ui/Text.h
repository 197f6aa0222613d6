/*
 * Holds the content and style of a text element: the string, font size, weight and one of nine
 * alignments, centred by default. The setters only store their values, with no range check on the
 * size.
 */
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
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

// A line (or lines) of text laid out inside the element's rectangle.
class Text : public Graphic {
public:
    // Set in the body because an inherited member cannot appear in this constructor's initializer
    // list.
    Text() { m_RaycastTarget = false; }
    const std::string& text() const { return m_Text; }
    void SetText(std::string text) { m_Text = std::move(text); }
    int fontSize() const { return m_FontSize; }
    void SetFontSize(int size) { m_FontSize = size; }
    TextAnchor alignment() const { return m_Alignment; }
    void SetAlignment(TextAnchor a) { m_Alignment = a; }
    bool bold() const { return m_Bold; }
    void SetBold(bool bold) { m_Bold = bold; }

    void Reflect(Fields& f) override;

private:
    std::string m_Text;
    int m_FontSize = 32;
    TextAnchor m_Alignment = TextAnchor::MiddleCenter;
    bool m_Bold = false;
};

}  // namespace engine
