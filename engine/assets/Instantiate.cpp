/*
 * Copies object hierarchies in two passes. CloneTree builds the objects and components as
 * templates and records each original with its copy; RemapTree then redirects references through
 * that map. The map must be complete first, since a field may refer to a part that is cloned
 * later. Placing and waking come last, so hooks see finished values.
 */
#include "engine/assets/Instantiate.h"

#include <stdexcept>

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// Stores the fields instead of acting on them, so that the lists of two components can be walked
// side by side.
class FieldList : public Fields {
public:
    std::vector<FieldRef> fields;

protected:
    void Visit(const FieldRef& field) override { fields.push_back(field); }
};

class RemapVisitor : public Fields {
public:
    explicit RemapVisitor(const RefRemap& remap) : m_remap(remap) {}

protected:
    void Visit(const FieldRef& field) override {
        if (field.codec->remap) field.codec->remap(field.value, m_remap);
    }

private:
    const RefRemap& m_remap;
};

// Pairs fields by position, so both components must list the same fields in the same order: each
// codec casts both addresses to its own type.
void CopyFields(Component& source, Component& destination) {
    FieldList from, to;
    source.Reflect(from);
    destination.Reflect(to);
    for (std::size_t i = 0; i < from.fields.size() && i < to.fields.size(); ++i)
        from.fields[i].codec->copy(to.fields[i].value, from.fields[i].value);
}

GameObject* CloneTree(const GameObject& original, std::unordered_map<const Object*, Object*>& copies) {
    GameObject* copy = World::Get().CreateTemplate(original.name());
    copy->SetTag(original.tag());
    copy->SetLayer(original.layer());
    copy->SetActive(original.activeSelf());
    Transform& t = copy->transform();
    t.SetLocalPosition(original.transform().localPosition());
    t.SetLocalRotation(original.transform().localRotation());
    t.SetLocalScale(original.transform().localScale());
    copies[&original] = copy;
    // The transform is recorded as well, because a reference may name it rather than its object.
    copies[&original.transform()] = &t;

    const auto& components = original.components();
    // Starts at 1 because slot 0 is the transform, which the copy already has and whose values
    // were set above.
    for (std::size_t i = 1; i < components.size(); ++i) {
        Component& source = *components[i];
        std::unique_ptr<Component> made = ComponentRegistry::CreateLike(source);
        if (!made) {
            throw std::logic_error("cannot copy '" + original.name() +
                                   "': a component type was neither registered nor added with AddComponent");
        }
        Component* added = copy->AddComponent(std::move(made));
        CopyFields(source, *added);
        // The enabled state is carried over separately from the reflected fields.
        if (auto* b = dynamic_cast<Behaviour*>(added)) b->SetEnabled(dynamic_cast<const Behaviour&>(source).enabled());
        copies[&source] = added;
    }
    for (const Transform* child : original.transform().children()) {
        GameObject* childCopy = CloneTree(child->gameObject(), copies);
        childCopy->transform().SetParent(&t, false);
    }
    return copy;
}

// Walks the copy, so the original's own references are not touched.
void RemapTree(GameObject& root, const RefRemap& remap) {
    RemapVisitor visitor(remap);
    for (const auto& c : root.components()) c->Reflect(visitor);
    for (const Transform* child : root.transform().children()) RemapTree(child->gameObject(), remap);
}

GameObject* InstantiateWithCopies(const GameObject& original, Transform* parent,
                                  std::unordered_map<const Object*, Object*>& copies) {
    GameObject* copy = CloneAsTemplate(original, copies);
    if (parent) {
        copy->transform().SetParent(parent, false);
    } else if (!original.isTemplate() && original.transform().parent()) {
        copy->transform().SetPosition(original.transform().position());
        copy->transform().SetRotation(original.transform().rotation());
    }
    // A copy placed under a template stays asleep as part of it.
    if (!parent || !parent->gameObject().isTemplate())
        World::Get().Wake(*copy, parent ? parent->gameObject().scene() : nullptr);
    return copy;
}

}  // namespace

GameObject* CloneAsTemplate(const GameObject& original, std::unordered_map<const Object*, Object*>& copies) {
    GameObject* copy = CloneTree(original, copies);
    RemapTree(*copy, RefRemap{copies});
    return copy;
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    std::unordered_map<const Object*, Object*> copies;
    return InstantiateWithCopies(original, parent, copies);
}

GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    std::unordered_map<const Object*, Object*> copies;
    GameObject* copy = CloneAsTemplate(original, copies);
    if (parent) copy->transform().SetParent(parent, false);
    // Set after parenting, so the pose given by the caller replaces the one copied from the
    // original.
    copy->transform().SetPosition(position);
    copy->transform().SetRotation(rotation);
    World::Get().Wake(*copy, parent ? parent->gameObject().scene() : nullptr);
    return copy;
}

Component* InstantiateComponent(const Component& original, Transform* parent) {
    std::unordered_map<const Object*, Object*> copies;
    InstantiateWithCopies(original.gameObject(), parent, copies);
    // The map leads to the exact counterpart, even when the object has several components of the
    // same type.
    return dynamic_cast<Component*>(copies.at(&original));
}

}  // namespace engine
