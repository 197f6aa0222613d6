#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Rect.h"

namespace engine {

class RectTransform;
class Transform;

// The UI layout pass over a root canvas's tree: applies every element, parents first, each in the
// rectangle its parent was just given, so that no element walks up its chain of parents. The tree
// is read into a list in that order once, and read again only after some transform got another
// parent or another place among its siblings, or some component came or went: until then it is the
// same tree with the same elements.
class LayoutPass {
public:
    void Run(Transform& root);

private:
    struct Element {
        RectTransform* rect;  // none on a plain object, whose children lay out in an empty rectangle
        std::size_t parent;   // the parent's place in the list; the root's is its own
    };
    bool Current(const Transform& root) const;
    void Collect(Transform& root);
    void CollectChildren(const Transform& parent, std::size_t parentIndex);

    std::vector<Element> m_elements;
    std::vector<Rect> m_rects;  // each element's rectangle this pass, for its children
    const Transform* m_root = nullptr;
    std::uint64_t m_parenting = 0;
    std::uint64_t m_components = 0;
};

}  // namespace engine
