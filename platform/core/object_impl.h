/*
 * Adds components to an object and looks them up by type. addComponent builds the component while
 * its concrete type is known, pairs it with a copy function and hands both to attach. The lookups
 * build on getComponent and getComponents, going down through the children or up through the
 * parents.
 */
#pragma once
// Template members of Object (included at the end of object.h).
#include <type_traits>

namespace zb {

template <class T, class... Args> T& Object::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from zb::Component");
    // Stays null for a type that can't be copied. Otherwise it remembers T for later, so a copy
    // can be made from a plain Component reference; it must be given only components of that T.
    Cloner cloner = nullptr;
    if constexpr (std::is_copy_constructible_v<T>)
        cloner = [](const Component& c) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(c));
        };
    return static_cast<T&>(attach(std::make_unique<T>(std::forward<Args>(args)...), cloner));
}

// Returns the first match in the order of attachment. The dynamic_cast also accepts components
// derived from T, and destroyed ones are skipped.
template <class T> T* Object::getComponent() const {
    for (auto& c : components_)
        if (!c->isDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
    return nullptr;
}

template <class T> std::vector<T*> Object::getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->isDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
    return out;
}

// Depth first, starting with this object. Without includeInactive an inactive object ends the
// search for its whole branch.
template <class T> T* Object::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy())
        return nullptr;
    if (auto* t = getComponent<T>())
        return t;
    for (auto* child : children_)
        if (auto* t = child->getComponentInChildren<T>(includeInactive))
            return t;
    return nullptr;
}

template <class T> std::vector<T*> Object::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy())
        return out;
    for (auto* t : getComponents<T>())
        out.push_back(t);
    for (auto* child : children_)
        for (auto* t : child->getComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    return out;
}

// Starts at this object, not its parent, and pays no attention to active flags.
template <class T> T* Object::getComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_)
        if (auto* t = o->getComponent<T>())
            return t;
    return nullptr;
}

} // namespace zb
