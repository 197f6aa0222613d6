/*
 * Lays out a tree in one forward sweep over a flat list in which a parent's entry comes before
 * those of its children. Run rebuilds that list through Collect when Current reports it stale,
 * then hands each element the rectangle worked out for its parent earlier in the same sweep.
 */
#include "engine/ui/LayoutPass.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool LayoutPass::Current(const Transform& root) const {
    return &root == m_root && m_parenting == Transform::parentingVersion() &&
           m_components == GameObject::componentChangeCount();
}

void LayoutPass::Collect(Transform& root) {
    m_elements.clear();
    m_elements.push_back({root.gameObject().GetComponent<RectTransform>(), 0});
    CollectChildren(root, 0);
    m_rects.assign(m_elements.size(), Rect(0, 0, 0, 0));
    m_root = &root;
    m_parenting = Transform::parentingVersion();
    m_components = GameObject::componentChangeCount();
}

void LayoutPass::CollectChildren(const Transform& parent, std::size_t parentIndex) {
    for (Transform* child : parent.children()) {
        // Taken before the push, the size is the child's own slot. Descending right after it keeps
        // a parent's index below those of its children, so Run finds m_rects[element.parent]
        // already filled.
        const std::size_t index = m_elements.size();
        m_elements.push_back({child->gameObject().GetComponent<RectTransform>(), parentIndex});
        CollectChildren(*child, index);
    }
}

// Below a root canvas no element is a root canvas itself, so each rectangle follows from its
// parent's alone.
void LayoutPass::Run(Transform& root) {
    if (!Current(root)) Collect(root);
    RectTransform* rootRect = m_elements.front().rect;
    if (rootRect) rootRect->Apply();
    m_rects.front() = rootRect ? rootRect->rect() : Rect(0, 0, 0, 0);
    for (std::size_t i = 1; i < m_elements.size(); ++i) {
        const Element& element = m_elements[i];
        if (!element.rect) {
            m_rects[i] = Rect(0, 0, 0, 0);
            continue;
        }
        const Rect& parentRect = m_rects[element.parent];
        element.rect->ApplyWithin(parentRect);
        m_rects[i] = element.rect->RectWithin(parentRect);
    }
}

}  // namespace engine
