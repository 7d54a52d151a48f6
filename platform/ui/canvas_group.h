#pragma once
// Settings shared by a whole branch of the interface: its transparency, whether its widgets react, and
// whether it takes touches at all (off lets touches through to what lies below). Groups nest: alphas
// multiply and a "no" anywhere above wins, unless a group ignores the ones above it.
#include "platform/core/component.h"
#include "platform/core/tween.h"

namespace zb {

class Object;

class CanvasGroup : public Component, public AlphaTarget {
public:
    float alpha() const override { return alpha_; }
    void setAlpha(float a) override;
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void setBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
    bool ignoreParentGroups() const { return ignoreParent_; }
    void setIgnoreParentGroups(bool on);

    // The combined effect of every enabled group at or above `object`.
    static float alphaFor(const Object& object);
    static bool interactableFor(const Object& object);
    static bool blocksRaycastsFor(const Object& object);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void markBranchChanged();
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParent_ = false;
};

} // namespace zb
