/*
 * Keeps a scene object's place in the hierarchy, its transform and its components, and tells the
 * engine when something it tracks has changed. Only local position, rotation and scale are stored;
 * world values are worked out on demand by recursing through the parents, and world setters
 * convert to local ones first. Setters store the new state before they notify the engine, so code
 * called from there reads current values. Child lists and parent pointers must agree, and
 * setParent is where both are changed together.
 */
#include "platform/core/object.h"

#include "platform/core/engine.h"

#include <algorithm>

namespace zb {

Object::Object(Engine& engine, std::uint64_t id, std::string name)
    : engine_(&engine), id_(id), name_(std::move(name)) {}

Object::~Object() = default;

void Object::setLayer(int layer) {
    // Clamped before the comparison, so a request for 40 becomes 31, and repeating it counts as no
    // change.
    layer = std::clamp(layer, 0, 31);
    if (layer == layer_)
        return;
    layer_ = layer;
    engine_->requestRedraw(); // cameras choose by layer
}

void Object::setLayerRecursively(int layer) {
    setLayer(layer);
    for (auto* c : children_)
        c->setLayerRecursively(layer);
}

// One inactive object on the way to the root is enough to make this one inactive, whatever its own
// flag says.
bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_)
            return false;
    return true;
}

bool Object::isTemplate() const {
    for (const Object* o = this; o; o = o->parent_)
        if (o->template_)
            return true;
    return false;
}

void Object::setTag(std::string tag) {
    tag_ = std::move(tag);
    engine_->noteLiveSetChanged(); // found by tag, and the main camera by its tag
}

void Object::setTemplate(bool isTemplate) {
    template_ = isTemplate;
    engine_->noteLiveSetChanged();
}

void Object::setActive(bool active) {
    if (active_ == active)
        return;
    // Stored before the engine is told, so activeInHierarchy() already gives the new answer during
    // the notification.
    active_ = active;
    engine_->activationChanged(*this);
    engine_->requestRedraw();
}

void Object::setParent(Object* parent, bool keepWorldTransform) {
    if (parent == parent_ || parent == this)
        return;
    // Walks up from the new parent. If this object is met there, linking would close a loop, and
    // the walks and recursions over parent_ would not end.
    for (Object* p = parent; p; p = p->parent_)
        if (p == this)
            return; // would make a cycle
    // World values are computed through parent_, so they must be taken before the link changes.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    bool wasActive = activeInHierarchy();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    if (keepWorldTransform) {
        setPosition(worldPos);
        setRotation(worldRot);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
        // World scale is the product of the scales along the chain, so a world scale of 6 under a
        // parent scale of 2 needs a local scale of 3. A parent scale near zero can't be divided
        // out, and the world value is then used as it is.
        auto safeDiv = [](float a, float b) { return std::abs(b) > 1e-6f ? a / b : a; };
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
    }
    // Counted here as well because the setters above return early when the local values happen to
    // stay the same, and they don't run at all without keepWorldTransform.
    ++transformVersion_;
    engine_->noteLiveSetChanged(); // a template parent hides what it holds
    // Only a change in the effective state is reported; moving between two active parents is not
    // an activation.
    if (wasActive != activeInHierarchy())
        engine_->activationChanged(*this);
    engine_->requestRedraw();
}

Object* Object::child(int index) const {
    return index >= 0 && index < int(children_.size()) ? children_[std::size_t(index)] : nullptr;
}

// The part before the first slash must name a direct child, and the rest is looked up below it,
// trying later children of the same name if the first leads nowhere. A name without a slash is
// tried on the direct children first, then depth first in their subtrees. So in "Panel/Button" the
// Button may sit at any depth under Panel.
Object* Object::findChild(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto* c : children_) {
        if (c->name_ == head) {
            if (slash == std::string_view::npos)
                return c;
            if (auto* found = c->findChild(path.substr(slash + 1)))
                return found;
        }
    }
    if (slash == std::string_view::npos)
        for (auto* c : children_)
            if (auto* found = c->findChild(path))
                return found;
    return nullptr;
}

int Object::siblingIndex() const {
    if (!parent_)
        return 0;
    auto& s = parent_->children_;
    return int(std::find(s.begin(), s.end(), this) - s.begin());
}

void Object::setSiblingIndex(int index) {
    if (!parent_)
        return;
    auto& s = parent_->children_;
    // Taken out before the index is clamped, so the index means the final position. Moving A to 2
    // in A, B, C leaves B, C and then gives B, C, A.
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, int(s.size()));
    s.insert(s.begin() + index, this);
    engine_->requestRedraw();
}

void Object::setLocalPosition(Vec3 p) {
    if (p == localPosition_)
        return; // nothing moved: nothing to draw or sync again
    localPosition_ = p;
    ++transformVersion_;
    engine_->requestRedraw();
}

void Object::setLocalRotation(Quat q) {
    // Normalized before it is compared and stored, because Quat::inverse, used for world to local
    // conversion, is right only for unit quaternions.
    q = q.normalized();
    if (q == localRotation_)
        return;
    localRotation_ = q;
    ++transformVersion_;
    engine_->requestRedraw();
}

void Object::setLocalScale(Vec3 s) {
    if (s == localScale_)
        return; // nothing moved: nothing to draw or sync again
    localScale_ = s;
    ++transformVersion_;
    engine_->requestRedraw();
}

Vec3 Object::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void Object::setPosition(Vec3 p) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

Quat Object::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

// World rotation is parent * local, so the local one is the parent's inverse * world, in that
// order.
void Object::setRotation(Quat q) {
    setLocalRotation(parent_ ? parent_->rotation().inverse() * q : q);
}

Vec3 Object::lossyScale() const {
    return parent_ ? scale(parent_->lossyScale(), localScale_) : localScale_;
}

// Scales, then rotates, then moves. With scale 2, no rotation and position (5, 0, 0), the local
// point (1, 0, 0) lands on (7, 0, 0).
Vec3 Object::transformPoint(Vec3 local) const {
    return position() + rotation() * scale(lossyScale(), local);
}

// Undoes transformPoint in reverse order: (7, 0, 0) minus the position is (2, 0, 0), and divided
// by scale 2 it is (1, 0, 0). An axis with a scale near zero gives 0, as its local coordinate
// can't be recovered.
Vec3 Object::inverseTransformPoint(Vec3 world) const {
    Vec3 v = rotation().inverse() * (world - position());
    Vec3 s = lossyScale();
    auto safeDiv = [](float a, float b) { return std::abs(b) > 1e-6f ? a / b : 0.0f; };
    return {safeDiv(v.x, s.x), safeDiv(v.y, s.y), safeDiv(v.z, s.z)};
}

// Summing the chain lets a moved parent show up in its descendants without visiting them: own
// count 3 and parent count 2 give 5, and moving the parent gives 6.
std::uint64_t Object::transformVersion() const {
    std::uint64_t v = 0;
    for (const Object* o = this; o; o = o->parent_)
        v += o->transformVersion_;
    return v;
}

// The owner is set and the component stored before the engine hears of it. components_ and
// cloners_ are parallel lists, so an entry added to or removed from one needs the same in the
// other.
Component& Object::attach(std::unique_ptr<Component> component, Cloner cloner) {
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    cloners_.push_back(cloner);
    engine_->componentAdded(c);
    return c;
}

// Appends to out without clearing it, each parent before its own children; this object itself is
// not included.
void Object::collectDescendants(std::vector<Object*>& out) const {
    for (auto* c : children_) {
        out.push_back(c);
        c->collectDescendants(out);
    }
}

void Object::sendMessage(std::string_view name) {
    // Copy: a handler may add components.
    std::vector<Component*> targets;
    for (auto& c : components_)
        targets.push_back(c.get());
    for (auto* c : targets)
        c->receiveMessage(name, nullptr);
}

// Every target gets a pointer to the same argument, which lives only until this call returns.
void Object::sendMessage(std::string_view name, std::any argument) {
    std::vector<Component*> targets;
    for (auto& c : components_)
        targets.push_back(c.get());
    for (auto* c : targets)
        c->receiveMessage(name, &argument);
}

void Object::broadcastMessage(std::string_view name) {
    sendMessage(name);
    // Copied because a handler may reparent objects, which would change children_ during the loop.
    auto kids = children_;
    for (auto* c : kids)
        c->broadcastMessage(name);
}

} // namespace zb
