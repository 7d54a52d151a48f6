#pragma once
// Maps the objects and components of a template to their copies while it is being instanced.
#include <unordered_map>

namespace zb {

class Object;
class Component;

class CloneMap {
public:
    void add(const Object* from, Object* to) { objects_[from] = to; }
    void add(const Component* from, Component* to) { components_[from] = to; }
    // The copy of `p` when it lies inside the template, else `p` itself.
    Object* remap(Object* p) const {
        auto it = objects_.find(p);
        return it == objects_.end() ? p : it->second;
    }
    template <class T> T* remap(T* p) const {
        auto it = components_.find(p);
        return it == components_.end() ? p : static_cast<T*>(it->second);
    }

private:
    std::unordered_map<const Object*, Object*> objects_;
    std::unordered_map<const Component*, Component*> components_;
};

} // namespace zb
