#pragma once
// A scene object: name, tag, layer, active flag, a transform in a parent/child hierarchy, and components.
// Objects are made and destroyed through the Engine; destruction happens at the end of the frame.
#include "platform/core/component.h"
#include "platform/core/math.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace zb {

class Engine;

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    Engine& engine() const { return *engine_; }
    std::uint64_t id() const { return id_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);
    void setLayerRecursively(int layer);

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active);
    bool isDestroyed() const { return destroyPending_; }
    // A template is never live: it is not updated, drawn or found; only its copies are.
    bool isTemplate() const;
    void setTemplate(bool isTemplate);

    // Hierarchy.
    Object* parent() const { return parent_; }
    void setParent(Object* parent, bool keepWorldTransform = true);
    const std::vector<Object*>& children() const { return children_; }
    int childCount() const { return int(children_.size()); }
    Object* child(int index) const;
    // A descendant by name, or by a path of names such as "Panel/Button".
    Object* findChild(std::string_view path) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);

    // Transform. Rotation is a quaternion; Euler angles are in degrees.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q);
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);

    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
    Vec3 lossyScale() const;
    void translate(Vec3 delta) { setPosition(position() + delta); }

    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    // Grows whenever this object's or an ancestor's transform is set (physics and renderers watch it).
    std::uint64_t transformVersion() const;

    // Components.
    template <class T, class... Args> T& addComponent(Args&&... args);
    template <class T> T* getComponent() const;
    template <class T> std::vector<T*> getComponents() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Named messages to every component of this object that handles them; none handling it is fine.
    void sendMessage(std::string_view name);
    void sendMessage(std::string_view name, std::any argument);
    // The same, to this object and all its descendants.
    void broadcastMessage(std::string_view name);

private:
    friend class Engine;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);
    Object(Engine& engine, std::uint64_t id, std::string name);
    Component& attach(std::unique_ptr<Component> component, Cloner cloner);
    void collectDescendants(std::vector<Object*>& out) const;

    Engine* engine_;
    std::uint64_t id_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool template_ = false;
    bool destroyPending_ = false;
    int scene_ = 0; // build index of the scene that made it; -1 when kept across loads
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
    std::uint64_t transformVersion_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<Cloner> cloners_;
};

} // namespace zb

#include "platform/core/object_impl.h"
